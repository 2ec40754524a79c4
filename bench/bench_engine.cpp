// Prints figures for the engine: import time of scenes against a plain lib3ds
// read of the same files (ratio), and mesh draw throughput in triangles per
// second, smooth and flat, at 640 x 480 in the headless Mesa context.
//   bench_engine [scene.3ds ...]   (default: the demo's five scenes in data/)
#include <GL/glu.h>
#include <lib3ds/file.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "tools/scene/scene_writer.h"

namespace {
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A sphere of about 20,000 triangles with shared vertices, for the draw figures.
Scene sphereScene() {
    Scene scene;
    SceneMaterial smooth, flat;
    smooth.name = "smooth";
    smooth.shading = 2;
    flat.name = "flat";
    flat.shading = 1;
    scene.materials = {smooth, flat};
    // Two balls of the same shape that differ in material alone, so the draw figures can be
    // compared. main() finds them by the names made here, "smoothball" and "flatball".
    for (const char* kind : {"smooth", "flat"}) {
        SceneMesh m;
        m.name = std::string(kind) + "ball";
        const int rings = 70, segments = 140;
        // Both loops include their last value, giving 71 * 141 = 10011 points. The last column
        // repeats the first one's place, so the faces need no wrap-around at the seam.
        for (int r = 0; r <= rings; ++r) {
            for (int s = 0; s <= segments; ++s) {
                float a = 3.14159265f * r / rings, b = 6.2831853f * s / segments;
                m.points.push_back({std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)});
            }
        }
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // The first corner of a quad that is split into two triangles. For r = 1 and s = 2
                // it is 143, its neighbour 144, and the two on the next ring are 284 and 285. In
                // all 70 * 140 * 2 = 19600 triangles.
                unsigned i = r * (segments + 1) + s;
                m.faces.push_back({i, i + segments + 1, i + 1, kind});
                m.faces.push_back({i + 1, i + segments + 1, i + segments + 2, kind});
            }
        }
        scene.meshes.push_back(m);
    }
    return scene;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) files.push_back(argv[i]);
    if (files.empty()) {
        for (const char* name : {"cubes", "pommes", "members", "olives", "font"}) {
            files.push_back(std::string("data/") + name + ".3ds");
        }
    }
    BenchSession session;
    IOvDisplay* display = session.openDisplay(640, 480);

    const int rounds = 20;
    double plain = 0, ours = 0;
    int found = 0;
    for (const std::string& f : files) {
        if (!std::filesystem::exists(f)) {
            std::printf("  %s: missing\n", f.c_str());
            continue;
        }
        ++found;
        double t0 = now();
        for (int r = 0; r < rounds; ++r) {
            Lib3dsFile* file = lib3ds_file_load(f.c_str());
            if (file) lib3ds_file_free(file);
        }
        plain += now() - t0;
        t0 = now();
        for (int r = 0; r < rounds; ++r) {
            // A new engine each round, so no load finds the scene of the one before. Creating and
            // deleting it is part of the measured time.
            IOvEngine* engine = createEngine(display);
            engine->loadScene(f.c_str());
            delete engine;
        }
        ours += now() - t0;
    }
    // With no file found both sums are zero and the ratio would divide by zero.
    if (found) {
        std::printf("scene import, %d files, %d rounds: %.2f ms per round (plain lib3ds read %.2f ms), ratio %.2f\n",
                    found, rounds, ours * 1000 / rounds, plain * 1000 / rounds, ours / plain);
    }

    // loadScene() takes a path, so the ball goes through a temporary file, removed once it is
    // loaded.
    std::string ball = std::filesystem::temp_directory_path() / "olvaren-bench-ball.3ds";
    writeScene(ball, sphereScene());
    IOvEngine* engine = createEngine(display);
    engine->loadScene(ball.c_str());
    std::filesystem::remove(ball);
    IOvLight* light = engine->createLight("key");
    for (const char* kind : {"smoothball", "flatball"}) {
        IOvMesh* mesh = engine->findMesh(kind);
        if (!mesh) continue;
        display->getContextCanvas()->begin();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The ball has radius 1 and its centre 3 away, so it reaches about 19.5 degrees from the
        // axis and fits in the 22.5 degrees on either side.
        gluPerspective(45, 640.0 / 480.0, 0.1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -3);
        light->enable();
        const int frames = 30;
        double t0 = now();
        for (int i = 0; i < frames; ++i) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            mesh->render();
            // Waits for the drawing to end in each frame; without it the loop could time little
            // more than the queuing of commands.
            glFinish();
        }
        double t = now() - t0;
        // 30 frames of 19600 triangles in 0.3 s print as 10.0 ms per frame and 1.96 M triangles/s.
        std::printf("mesh draw %s: %u triangles, %.1f ms per frame, %.2f M triangles/s\n", kind, mesh->getFaceCount(),
                    t * 1000 / frames, mesh->getFaceCount() * frames / t / 1e6);
    }
    // The engine goes before the display it was created with, and both before the session ends.
    delete engine;
    delete display;
    return 0;
}
