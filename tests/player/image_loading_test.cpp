// The demo's images loaded for the screen on several threads: the same textures
// in the same order as one thread makes them, and a damaged file refused with the
// report a single load gives.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo/data.h"
#include "display/display.h"
#include "player/image_loading.h"
#include "system/system.h"
#include "tests/support/demo_support.h"

namespace fs = std::filesystem;

namespace {
// The system and a 640 x 480 display, no demo: the images are loaded by hand.
class ImageLoadingTest : public DemoTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startSystem());
        OvDisplaySettings settings = windowedSettings(640, 480);
        ASSERT_TRUE(getSystem()->openDisplay(&settings));
    }
};

const std::vector<OvImageSet>& saltglassImages() {
    static const std::vector<OvImageSet> sets = {kBlobImageSet, kMemberImageSet, kFaceImageSet, kGreetsImageSet,
                                                 kSymbolImageSet};
    return sets;
}

struct Loaded {
    std::vector<unsigned long long> progress;  // the bytes done after each file
    std::vector<std::string> textures;         // each: its size, levels and texels
    bool operator==(const Loaded& o) const { return progress == o.progress && textures == o.textures; }
};

// Loads the sets with that many workers for a screen of that size, reads every
// texture back and deletes it again.
Loaded load(const std::vector<OvImageSet>& sets, unsigned workers, unsigned width, unsigned height) {
    Loaded loaded;
    // Progress is also told while a file is on its way: only the moves are kept
    // (how often it is told meanwhile depends on the machine's speed).
    bool ok = ovLoadImages(sets, width, height, [&](unsigned long long done) {
        if (done > (loaded.progress.empty() ? 0 : loaded.progress.back())) loaded.progress.push_back(done);
        return true;
    }, workers);
    EXPECT_TRUE(ok);
    IOvDisplay* display = getSystem()->getDisplay();
    for (const OvImageSet& set : sets) {
        for (unsigned i = 0; i < set.count; ++i) {
            IOvTexture* texture = display->findTexture(set.path(i).c_str());
            if (!texture) {
                loaded.textures.push_back("missing " + set.path(i));
                continue;
            }
            texture->bind();
            std::string record = set.path(i);
            for (GLint level = 0;; ++level) {
                GLint w = 0, h = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
                if (w == 0 || h == 0) break;
                std::string texels(static_cast<size_t>(w) * h * 4, '\0');
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, &texels[0]);
                record += " " + std::to_string(w) + "x" + std::to_string(h) + ":" + texels;
            }
            loaded.textures.push_back(record);
            delete texture;
        }
    }
    return loaded;
}
}  // namespace

TEST_F(ImageLoadingTest, ManyThreadsMakeWhatOneThreadMakesInTheSameOrder) {
    Loaded one = load(saltglassImages(), 1, 1920, 1080);
    Loaded three = load(saltglassImages(), 3, 1920, 1080);
    EXPECT_EQ(one.progress.size(), 45u) << "each file once, in order";
    EXPECT_TRUE(one == three);
    // What the screen needs: the faces half their files' size each way at full HD.
    ASSERT_EQ(one.textures.size(), 45u);
    const std::string& face = one.textures[13 + 7];
    EXPECT_EQ(face.rfind("data/face0.png 1024x1024:", 0), 0u) << face.substr(0, 40);
    EXPECT_EQ(errors.logText(), "");
}

// A file damaged in the middle of the sets: the load stops there with the
// report loading that file alone gives, however many threads decode.
TEST_F(ImageLoadingTest, ADamagedFileIsNamedAsASingleLoadNamesIt) {
    TempDir copy;
    fs::create_directory(copy.file("data"));
    for (const auto& e : fs::directory_iterator(buildFolder() + "/data")) {
        std::string name = e.path().filename().string();
        if (name != "face3.png") fs::create_symlink(e.path(), copy.file("data/" + name));
    }
    std::string bytes = readWholeFile(buildFolder() + "/data/face3.png");
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] ^= 0x5A;
    copy.write("data/face3.png", bytes);
    ASSERT_EQ(chdir(copy.path().c_str()), 0);

    IOvDisplay* display = getSystem()->getDisplay();
    EXPECT_EQ(display->loadTexture("data/face3.png", GL_RGBA, 0), nullptr);
    const std::string single = errors.logText();
    EXPECT_NE(single.find("data/face3.png"), std::string::npos) << single;
    for (unsigned workers : {1u, 2u, 4u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        std::string before = errors.logText();
        EXPECT_FALSE(ovLoadImages(saltglassImages(), 1920, 1080, {}, workers));
        EXPECT_EQ(errors.logText().substr(before.size()), single);
        EXPECT_NE(display->findTexture("data/face2.png"), nullptr) << "the files before it are loaded";
        EXPECT_EQ(display->findTexture("data/face4.png"), nullptr) << "and none after it";
        for (const OvImageSet& set : saltglassImages()) {
            for (unsigned i = 0; i < set.count; ++i) delete display->findTexture(set.path(i).c_str());
        }
    }
}
