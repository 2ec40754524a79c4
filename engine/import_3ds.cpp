// 3DS import: lib3ds reads the file through five adapters over our stream, and
// the conversion turns its materials and triangle meshes into ours. The stream is
// checked first: lib3ds trusts counts and indices it reads.
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/error.h"
#include "engine/engine_local.h"
#include "storage/storage.h"

namespace {
const char* kModule = "Engine";

// lib3ds reads the checked bytes from memory through these adapters, which
// behave as a file stream does (end of file is set by a short read, cleared by
// a seek).
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t position = 0;
    bool ended = false;
};

MemoryFile* fileOf(void* self) { return static_cast<MemoryFile*>(self); }

Lib3dsBool ioError(void* self) { return fileOf(self)->ended ? 1 : 0; }

long ioSeek(void* self, long offset, Lib3dsIoSeek origin) {
    MemoryFile* f = fileOf(self);
    long position;
    switch (origin) {
    case LIB3DS_SEEK_SET:
        if (offset < 0) return -1;
        position = offset;
        break;
    case LIB3DS_SEEK_CUR:
        position = static_cast<long>(f->position) + offset;
        if (position < 0 || position >= static_cast<long>(f->size)) return -1;
        break;
    case LIB3DS_SEEK_END:
        position = static_cast<long>(f->size) - offset - 1;
        if (position < 0) return -1;
        break;
    default:
        return -1;
    }
    f->position = static_cast<size_t>(position);
    f->ended = false;
    return 0;
}

long ioTell(void* self) { return static_cast<long>(fileOf(self)->position); }

size_t ioRead(void* self, void* buffer, size_t size) {
    MemoryFile* f = fileOf(self);
    size_t left = f->position < f->size ? f->size - f->position : 0;
    size_t got = std::min(size, left);
    if (got) std::memcpy(buffer, f->data + f->position, got);
    f->position += got;
    if (got < size) f->ended = true;
    return got;
}

size_t ioWrite(void*, const void*, size_t) { return 0; }

// Materials a 3DS file names that the engine never makes: faces that use them
// stop the conversion.
bool isSkippedMaterial(const char* name) { return strcasecmp(name, "default") == 0 || strcasecmp(name, "_hole_") == 0; }

// Reads the bytes (already checked) into a new lib3ds file; null when lib3ds
// cannot read them. The keyframer is hidden from lib3ds first: the engine uses
// none of it, and lib3ds links its nodes by recursion that a crafted file can
// make endless.
Lib3dsFile* readChecked(unsigned char* data, size_t size) {
    hide3dsKeyframer(data, size);
    MemoryFile memory{data, size};
    Lib3dsIo* io = lib3ds_io_new(&memory, ioError, ioSeek, ioTell, ioRead, ioWrite);
    if (!io) return nullptr;
    Lib3dsFile* file = lib3ds_file_new();
    if (file && !lib3ds_file_read(file, io)) {
        lib3ds_file_free(file);
        file = nullptr;
    }
    lib3ds_io_free(io);
    return file;
}

float length3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void normalise(float* v) {
    float l = length3(v);
    if (l > 0) {
        v[0] /= l;
        v[1] /= l;
        v[2] /= l;
    }
}

struct Usage {
    unsigned hash;
    unsigned count;
};
}  // namespace

bool OvEngine::importScene(IOvStream* stream) {
    // The scene is what the stream holds from its position on: read, checked,
    // then handed to lib3ds from memory.
    unsigned start = stream->getPosition();
    unsigned size = stream->getSize();
    std::vector<unsigned char> bytes(size > start ? size - start : 0);
    unsigned got = bytes.empty() ? 0 : stream->read(bytes.data(), static_cast<unsigned>(bytes.size()));
    bytes.resize(got);
    const char* why = nullptr;
    bool safe = check3dsChunks(bytes.data(), bytes.size(), &why);
    if (!safe && why) {
        if (loadingPath) getError()->log(kModule, "Scene '%s' refused before reading: %s", loadingPath, why);
        else getError()->log(kModule, "Scene refused before reading: %s", why);
    }

    Lib3dsFile* file = safe ? readChecked(bytes.data(), bytes.size()) : nullptr;
    if (file) {
        convertScene(file);
        lib3ds_file_free(file);
    }
    return true;
}

bool OvEngine::checkScene(const char* path, const char** why) { return checkFile(path, why, false); }

bool OvEngine::reloadScene(const char* path, const char** why) { return checkFile(path, why, true); }

bool OvEngine::checkFile(const char* path, const char** why, bool import) {
    const char* unused = nullptr;
    if (!why) why = &unused;
    OvByteBuffer bytes;
    if (!getStorage()->loadFile(path, bytes)) {
        *why = "cannot be read";
        return false;
    }
    const char* refused = nullptr;
    if (bytes.size == 0 || !check3dsChunks(bytes.data, bytes.size, &refused)) {
        *why = refused ? refused : "is no 3DS scene";
        return false;
    }
    Lib3dsFile* file = readChecked(bytes.data, bytes.size);
    bool read = file != nullptr;
    *why = read ? nullptr : "is no 3DS scene lib3ds can read";
    // What the conversion would stop at: texels for some points only, a face
    // outside its points, a material neither in the file nor already loaded.
    for (Lib3dsMesh* m = read ? file->meshes : nullptr; m && !*why; m = m->next) {
        if (m->texels != 0 && m->texels < m->points) *why = "a mesh has texture coordinates for some points only";
        for (unsigned f = 0; f < m->faces && !*why; ++f) {
            const Lib3dsFace& face = m->faceL[f];
            for (int c = 0; c < 3; ++c) {
                if (face.points[c] >= m->points) *why = "a face uses a point its mesh does not have";
            }
            bool inFile = lib3ds_file_material_by_name(file, face.material) && !isSkippedMaterial(face.material);
            if (!inFile && !findMaterial(face.material)) {
                *why = "a face uses a material the scene does not define";
            }
        }
    }
    // The bytes checked are the bytes converted: a file saved again meanwhile
    // cannot slip past the check.
    if (file && !*why && import) convertScene(file);
    if (file) lib3ds_file_free(file);
    return *why == nullptr;
}

bool OvEngine::convertScene(void* opaqueFile) {
    Lib3dsFile* file = static_cast<Lib3dsFile*>(opaqueFile);
    for (Lib3dsMaterial* m = file->materials; m; m = m->next) {
        if (isSkippedMaterial(m->name)) continue;
        IOvMaterial* material = createMaterial(m->name);
        if (!material) {
            getError()->report(kModule, "Unable to create material '%s'.", m->name);
            return false;
        }
        OvMaterialState* s = material->getState();
        for (int i = 0; i < 4; ++i) {
            s->ambient[i] = m->ambient[i];
            s->diffuse[i] = m->diffuse[i];
            s->specular[i] = m->specular[i];
        }
        s->cullingEnabled = !m->two_sided;
        if (s->cullingEnabled) s->cullFace = GL_BACK;
        s->lightingEnabled = true;
        s->depthTestEnabled = true;
        s->depthWriteEnabled = true;
        s->shadeModel = m->shading == 2 ? GL_SMOOTH : GL_FLAT;
    }

    for (Lib3dsMesh* m = file->meshes; m; m = m->next) {
        OvMesh* mesh = static_cast<OvMesh*>(createMesh(m->name));
        if (!mesh) {
            getError()->report(kModule, "Unable to create mesh '%s'.", m->name);
            return false;
        }
        mesh->freeData();
        OvMeshData* d = mesh->getData();
        // Texels are per point: a list that is neither empty nor complete would be
        // read past its end.
        if (m->texels != 0 && m->texels < m->points) {
            getError()->report(kModule, "Unable to create mesh '%s'.", m->name);
            return false;
        }
        d->vertexCount = m->points;
        d->vertices = new OvMeshVertex[d->vertexCount];
        float sum[3] = {0, 0, 0};
        for (unsigned i = 0; i < d->vertexCount; ++i) {
            OvMeshVertex& v = d->vertices[i];
            v.u = m->texels ? m->texelL[i][0] : 0.0f;
            v.v = m->texels ? m->texelL[i][1] : 0.0f;
            v.normal[0] = v.normal[1] = v.normal[2] = 0.0f;
            for (int k = 0; k < 3; ++k) {
                v.position[k] = m->pointL[i].pos[k];
                sum[k] += v.position[k];
            }
        }
        if (d->vertexCount != 0) {
            float inverse = 1.0f / static_cast<float>(d->vertexCount);
            for (int k = 0; k < 3; ++k) d->centre[k] = sum[k] * inverse;
        }

        d->faceCount = m->faces;
        d->faces = new OvMeshFace[d->faceCount];
        std::vector<Usage> usage;  // newest material first
        for (unsigned f = 0; f < d->faceCount; ++f) {
            const Lib3dsFace& source = m->faceL[f];
            OvMeshFace& face = d->faces[f];
            face.material = nullptr;
            for (int k = 0; k < 3; ++k) face.normal[k] = source.normal[k];
            normalise(face.normal);
            face.centre[0] = face.centre[1] = face.centre[2] = 0.0f;
            for (int c = 0; c < 3; ++c) {
                unsigned index = source.points[c];
                if (index >= d->vertexCount) {
                    getError()->report(kModule, "Unable to create mesh '%s'.", m->name);
                    return false;
                }
                face.indices[c] = index;
                OvMeshVertex& v = d->vertices[index];
                for (int k = 0; k < 3; ++k) {
                    face.centre[k] += v.position[k] * 0.33333334f;
                    v.normal[k] += face.normal[k];
                }
            }
            face.material = findMaterial(source.material);
            if (!face.material) {
                getError()->report(kModule, "Polygon in mesh '%s' uses undefined material '%s'.", m->name,
                                   source.material);
                return false;
            }
            unsigned hash = face.material->getNameHash();
            bool known = false;
            for (Usage& u : usage) {
                if (u.hash == hash) {
                    ++u.count;
                    known = true;
                    break;
                }
            }
            if (!known) usage.insert(usage.begin(), Usage{hash, 1});
        }

        float radius = 0.0f;
        for (unsigned i = 0; i < d->vertexCount; ++i) {
            OvMeshVertex& v = d->vertices[i];
            normalise(v.normal);
            float offset[3] = {v.position[0] - d->centre[0], v.position[1] - d->centre[1], v.position[2] - d->centre[2]};
            radius = std::max(radius, length3(offset));
        }
        d->radius = radius;

        d->groupCount = static_cast<unsigned>(usage.size());
        d->groups = new OvMeshGroup[d->groupCount];
        for (unsigned g = 0; g < d->groupCount; ++g) {
            OvMeshGroup& group = d->groups[g];
            group.material = findByNameHash(materials, usage[g].hash);
            group.mode = GL_TRIANGLES;
            group.faceCount = usage[g].count;
            group.indexCount = usage[g].count * 3;
            group.faces = new OvMeshFace*[group.faceCount];
            group.indices = new unsigned[group.indexCount];
            unsigned k = 0;
            for (unsigned f = 0; f < d->faceCount; ++f) {
                if (d->faces[f].material->getNameHash() != usage[g].hash) continue;
                group.faces[k] = &d->faces[f];
                for (int c = 0; c < 3; ++c) group.indices[k * 3 + c] = d->faces[f].indices[c];
                ++k;
            }
        }
    }
    return true;
}
