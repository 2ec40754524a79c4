// Writes 3DS scenes with lib3ds: materials (colours, shading, two-sided) and
// triangle meshes (points, texels, faces with their material). The generator
// writes the demo's scenes with it; tests build small scenes with it.
#pragma once

#include <array>
#include <string>
#include <vector>

struct SceneMaterial {
    std::string name;
    std::array<float, 3> ambient{0.2f, 0.2f, 0.2f};
    std::array<float, 3> diffuse{0.8f, 0.8f, 0.8f};
    std::array<float, 3> specular{0.0f, 0.0f, 0.0f};
    int shading = 3;  // 1 flat, 2 Gouraud, 3 Phong
    bool twoSided = false;
};

struct SceneFace {
    unsigned a, b, c;  // counter-clockwise seen from the front
    std::string material;
};

struct SceneMesh {
    std::string name;
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 2>> texels;  // empty, or one per point
    std::vector<SceneFace> faces;
};

struct Scene {
    std::vector<SceneMaterial> materials;
    std::vector<SceneMesh> meshes;
};

// False when lib3ds cannot write the file.
bool writeScene(const std::string& path, const Scene& scene);
