/*
 * Builds a lib3ds file in memory from a Scene, saves it and frees it. Materials go in first, then
 * each mesh with its points, optional texels and faces. A face refers to its material by name, so
 * both names pass through the same shortening.
 */
#include "tools/scene/scene_writer.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

#include <cstdio>

namespace {
// Cuts a name to 63 characters and ends it with a zero; the target must hold 64 bytes.
void copyName(char* to, const std::string& from) { std::snprintf(to, 64, "%s", from.c_str()); }
}  // namespace

bool writeScene(const std::string& path, const Scene& scene) {
    Lib3dsFile* file = lib3ds_file_new();
    if (!file) return false;
    for (const SceneMaterial& m : scene.materials) {
        Lib3dsMaterial* material = lib3ds_material_new();
        copyName(material->name, m.name);
        for (int i = 0; i < 3; ++i) {
            material->ambient[i] = m.ambient[i];
            material->diffuse[i] = m.diffuse[i];
            material->specular[i] = m.specular[i];
        }
        // The scene's colours have three components; the fourth, alpha, is set to opaque.
        material->ambient[3] = material->diffuse[3] = material->specular[3] = 1.0f;
        material->shading = m.shading;
        material->two_sided = m.twoSided;
        lib3ds_file_insert_material(file, material);
    }
    for (const SceneMesh& m : scene.meshes) {
        Lib3dsMesh* mesh = lib3ds_mesh_new(m.name.c_str());
        lib3ds_matrix_identity(mesh->matrix);
        lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(m.points.size()));
        for (size_t i = 0; i < m.points.size(); ++i) {
            for (int k = 0; k < 3; ++k) mesh->pointL[i].pos[k] = m.points[i][k];
        }
        // Without texels no texel list is made.
        if (!m.texels.empty()) {
            lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(m.texels.size()));
            for (size_t i = 0; i < m.texels.size(); ++i) {
                mesh->texelL[i][0] = m.texels[i][0];
                mesh->texelL[i][1] = m.texels[i][1];
            }
        }
        lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(m.faces.size()));
        for (size_t i = 0; i < m.faces.size(); ++i) {
            Lib3dsFace& f = mesh->faceL[i];
            // Lib3dsWord has 16 bits, so point indices must stay below 65536.
            f.points[0] = static_cast<Lib3dsWord>(m.faces[i].a);
            f.points[1] = static_cast<Lib3dsWord>(m.faces[i].b);
            f.points[2] = static_cast<Lib3dsWord>(m.faces[i].c);
            f.flags = 7;  // all three edges visible
            f.smoothing = 1;
            copyName(f.material, m.faces[i].material);
        }
        // From here the file owns the mesh, and lib3ds_file_free releases it.
        lib3ds_file_insert_mesh(file, mesh);
    }
    bool saved = lib3ds_file_save(file, path.c_str());
    lib3ds_file_free(file);
    return saved;
}
