/*
 * Writes small PNG files, loads them through display and compares the surfaces and textures that
 * result with the bytes written, down to the error output. Failures are judged on three signals:
 * the null or false result, the boxes recorded in errors, which reports() counts, and the
 * accumulated log text. Loops over several bad files clear the boxes before a load, so that a
 * count belongs to one file, while the log keeps growing and is searched by file name. Surfaces
 * belong to the test that loaded them and are deleted there; the texture in the reload test is
 * left to display.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/error.h"
#include "storage/storage.h"
#include "tests/support/gl_support.h"

class PngTest : public HeadlessDisplayTest {
protected:
    IOvSurface* load(const std::string& path) { return display->loadSurface(path.c_str()); }
    // Counts boxes, not log lines: a box adds one however often the text occurs in it, and the
    // count runs since the last clearBoxes().
    int reports() const {
        int n = 0;
        for (const ShownBox& box : errors.boxes()) n += box.text.find("libpng reported an error.") != std::string::npos;
        return n;
    }
};

TEST_F(PngTest, RgbaKeepsTopLeftFirstAndIsFoundByItsPath) {
    std::vector<unsigned char> rows(256 * 128 * 4);
    // The pattern repeats after 256 bytes and a row is 1024 bytes long, so all rows come out
    // alike. The four values set next mark the top left pixel and make an image loaded upside down
    // differ.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<unsigned char>(i * 7);
    rows[0] = 11, rows[1] = 22, rows[2] = 33, rows[3] = 44;
    ASSERT_TRUE(writePng(dir.file("rgba.png"), 256, 128, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows.data()));
    IOvSurface* s = load(dir.file("rgba.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getType(), GLenum(GL_UNSIGNED_BYTE));
    EXPECT_EQ(s->getFormat(), GLenum(GL_RGBA));
    EXPECT_EQ(s->getWidth() * s->getHeight() * 4, 131072u);
    const unsigned char* p = static_cast<const unsigned char*>(s->lock());
    // Comparing the block as a whole also requires rows without padding: 256 * 128 * 4 = 131072
    // bytes.
    EXPECT_EQ(std::vector<unsigned char>(p, p + rows.size()), rows);
    s->unlock();
    EXPECT_EQ(display->findSurface(dir.file("RGBA.PNG").c_str()), s) << "names ignore letter case";
    EXPECT_EQ(display->findSurface(dir.file("rgba.png").c_str()), s);
    // Deleting the surface must also take it out of the lookup by name, or the next findSurface
    // would hand out a dangling pointer.
    delete s;
    EXPECT_EQ(display->findSurface(dir.file("rgba.png").c_str()), nullptr);
}

TEST_F(PngTest, SixteenBitGreyKeepsHighByteFirst) {
    // Two samples, 0x1234 and 0xABCD, in the big-endian order PNG stores. The check below compares
    // bytes rather than shorts, so it holds the loader to file order whatever the byte order of
    // the machine.
    const unsigned char rows[] = {0x12, 0x34, 0xAB, 0xCD};
    ASSERT_TRUE(writePng(dir.file("g16.png"), 2, 1, PNG_COLOR_TYPE_GRAY, 16, rows));
    IOvSurface* s = load(dir.file("g16.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getType(), GLenum(GL_UNSIGNED_SHORT));
    EXPECT_EQ(s->getFormat(), GLenum(GL_LUMINANCE));
    const unsigned char* p = static_cast<const unsigned char*>(s->lock());
    EXPECT_EQ(std::vector<unsigned char>(p, p + 4), std::vector<unsigned char>(rows, rows + 4));
    s->unlock();
    delete s;
}

TEST_F(PngTest, PaletteAndOneBitImagesGiveNullSilently) {
    const unsigned char palette[] = {0, 0, 0, 255, 255, 255};
    const unsigned char indexes[] = {0, 1, 1, 0};
    // PNG packs the leftmost pixel into the highest bit: 0xA0 is 1010 0000, so the four pixels are
    // 1, 0, 1, 0 and the low half is padding.
    const unsigned char bits[] = {0xA0};
    ASSERT_TRUE(writePng(dir.file("pal.png"), 4, 1, PNG_COLOR_TYPE_PALETTE, 8, indexes, palette, 2));
    ASSERT_TRUE(writePng(dir.file("bit.png"), 4, 1, PNG_COLOR_TYPE_GRAY, 1, bits));
    for (const char* name : {"pal.png", "bit.png"}) EXPECT_EQ(load(dir.file(name)), nullptr) << name;
    EXPECT_EQ(errors.logText(), "");
    EXPECT_TRUE(errors.boxes().empty());
}

// A file that is not a PNG at all (an empty one among them) is one report that
// names it, not a silent failure.
TEST_F(PngTest, ForeignFilesAreReportedWithTheirNames) {
    dir.write("text.png", "this is not an image at all");
    // The first four of the eight signature bytes. The escape stops at 89 because P is not a hex
    // digit.
    dir.write("short.png", "\x89PNG");
    dir.write("empty.png", "");
    for (const char* name : {"text.png", "short.png", "empty.png"}) {
        errors.clearBoxes();
        EXPECT_EQ(load(dir.file(name)), nullptr) << name;
        EXPECT_EQ(reports(), 1) << name;
        EXPECT_NE(errors.logText().find("libpng reported an error.\r\n" + dir.file(name) + ": Not a PNG file\r\n"),
                  std::string::npos)
            << errors.logText();
    }
}

TEST_F(PngTest, CorruptDataIsReportedOnceAndReleased) {
    std::vector<unsigned char> rows(64 * 64 * 3, 90);
    ASSERT_TRUE(writePng(dir.file("good.png"), 64, 64, PNG_COLOR_TYPE_RGB, 8, rows.data()));
    std::string good = dir.read("good.png");
    std::string crc = good;
    // The chunk's data starts 4 bytes after the start of its type, with a two-byte zlib header, so
    // + 6 hits the first byte of the compressed stream. XOR with a nonzero value is certain to
    // change it.
    crc[crc.find("IDAT") + 6] ^= 0x55;  // inside the image data: its CRC no longer matches
    dir.write("crc.png", crc);
    // Half the file has lost at least its closing IEND chunk, so the decoder runs out of input.
    dir.write("half.png", good.substr(0, good.size() / 2));
    for (const char* name : {"crc.png", "half.png"}) {
        errors.clearBoxes();
        EXPECT_EQ(load(dir.file(name)), nullptr) << name;
        EXPECT_EQ(reports(), 1) << name;
    }
    // Looked for after the loop, when the boxes of crc.png are gone: clearing boxes must leave the
    // log alone. The reason after the colon is left open, as its wording comes from the decoder.
    EXPECT_NE(errors.logText().find("Module: Display\r\nlibpng reported an error.\r\n" + dir.file("crc.png") + ": "),
              std::string::npos)
        << errors.logText();
}

TEST_F(PngTest, MissingFileIsOnlyTheStoragesLogLine) {
    EXPECT_EQ(load(dir.file("none.png")), nullptr);
    EXPECT_NE(errors.logText().find("Module: Storage\r\nUnable to open file"), std::string::npos);
    EXPECT_TRUE(errors.boxes().empty());
}

// Every image of the PNG conformance suite: accepted kinds load with the right
// type, format and size; palette and packed kinds give null; corrupt ones report.
TEST_F(PngTest, ConformanceSuite) {
    std::string root = fixturesPath();
    if (root.empty()) GTEST_SKIP() << "../shared/fixtures is absent";
    int accepted = 0, rejected = 0, corrupt = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/png")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        errors.clearBoxes();
        IOvSurface* s = load(entry.path().string());
        if (name[0] == 'x') {
            ++corrupt;
            EXPECT_EQ(s, nullptr) << name;
            std::string bytes = readWholeFile(entry.path().string());
            // The length is tested first because png_sig_cmp reads eight bytes; it returns 0 on a
            // match. The result only adds a hint to the failure message.
            bool signatureOk = bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
            EXPECT_EQ(reports(), 1) << name << (signatureOk ? "" : " (bad signature)");
            // Null when the test passes, which delete accepts; otherwise this frees the surface
            // that should not have been made.
            delete s;
            continue;
        }
        // The suite codes the kind in the name: basn2c08.png has colour type 2 at index 4 and
        // depth 08 at indexes 6 and 7. Names starting with x have left the loop before this.
        int colorType = name[4] - '0';
        int depth = std::stoi(name.substr(6, 2));
        bool accept = colorType != 3 && (depth == 8 || depth == 16);
        EXPECT_EQ(reports(), 0) << name;
        if (!accept) {
            ++rejected;
            EXPECT_EQ(s, nullptr) << name;
            delete s;
            continue;
        }
        ++accepted;
        ASSERT_NE(s, nullptr) << name;
        // Indexed by PNG colour type. 1 and 5 do not exist and 3, the palette, was turned away
        // above, so the zeros only fill the gaps.
        const GLenum formats[] = {GL_LUMINANCE, 0, GL_RGB, 0, GL_LUMINANCE_ALPHA, 0, GL_RGBA};
        EXPECT_EQ(s->getFormat(), formats[colorType]) << name;
        EXPECT_EQ(s->getType(), GLenum(depth == 8 ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT)) << name;
        std::string bytes = readWholeFile(entry.path().string());
        // Reads a big-endian number from the file itself, independent of the loader. The cast to
        // unsigned char stops a byte such as 0x80 from being sign-extended over the higher bits.
        // IHDR's width lies at 16, after the signature (8), the chunk length (4) and its type (4);
        // the height follows at 20.
        auto be32 = [&](size_t at) {
            return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) |
                   (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                   (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) | unsigned(static_cast<unsigned char>(bytes[at + 3]));
        };
        EXPECT_EQ(s->getWidth(), be32(16)) << name;
        EXPECT_EQ(s->getHeight(), be32(20)) << name;
        delete s;
    }
    // The fixed totals catch a suite folder that is empty or incomplete, which the loop alone
    // would pass.
    EXPECT_EQ(accepted, 79);
    EXPECT_EQ(rejected + corrupt, 96);
}

// Found by the fuzzer: an 8 x 8 image whose chunk claims far more bytes than the
// file holds took minutes to refuse; it is refused at the end of the data.
TEST_F(PngTest, AChunkLongerThanTheFileIsRefusedAtOnce) {
    EXPECT_EQ(load(std::string(OV_SOURCE_DIR) + "/tests/display/fixtures/huge_chunk.png"), nullptr);
    EXPECT_EQ(reports(), 1);
    EXPECT_NE(errors.logText().find("huge_chunk.png: Read past the end of the data."), std::string::npos)
        << errors.logText();
}

// An image edited while the demo runs goes into the texture loaded from it (the
// same object, size and format, whatever the new file's size); a file that does
// not decode leaves the texture as it was, says why, and reports nothing.
TEST_F(PngTest, ReloadRefillsTheSameTextureOrLeavesItAsItWas) {
    auto solid = [&](unsigned w, unsigned h, unsigned char r, unsigned char g, unsigned char b) {
        std::vector<unsigned char> rows;
        for (unsigned i = 0; i < w * h; ++i) rows.insert(rows.end(), {r, g, b, 255});
        EXPECT_TRUE(writePng(dir.file("art.png"), w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows.data()));
    };
    // Returns red, green and blue of the middle texel; for 64 x 32 that is offset (16 * 64 + 32) *
    // 4 = 4224. It leaves the texture bound, so a check of the current binding has to come before
    // a call.
    auto centreTexel = [](IOvTexture* texture) {
        std::vector<unsigned char> texels(texture->getWidth() * texture->getHeight() * 4);
        texture->bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        size_t at = (texture->getHeight() / 2 * texture->getWidth() + texture->getWidth() / 2) * 4;
        return std::vector<unsigned char>(texels.begin() + at, texels.begin() + at + 3);
    };
    solid(64, 32, 255, 0, 0);
    std::string path = dir.file("art.png");
    IOvTexture* texture = display->loadTexture(path.c_str(), GL_RGBA, OV_TEXTURE_MIPMAPS);
    ASSERT_NE(texture, nullptr);
    GLuint other = 0;
    glGenTextures(1, &other);
    // Binding an unrelated texture gives the reload a binding to restore.
    glBindTexture(GL_TEXTURE_2D, other);

    solid(16, 16, 0, 255, 0);
    const char* why = nullptr;
    ASSERT_TRUE(display->reloadTexture(path.c_str(), &why)) << why;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), other) << "what was bound stays bound";
    EXPECT_EQ(display->findTexture(path.c_str()), texture);
    // The new file is 16 x 16, so its picture has to be stretched to the 64 x 32 the texture
    // already has.
    EXPECT_EQ(texture->getWidth(), 64u);
    EXPECT_EQ(texture->getHeight(), 32u);
    EXPECT_EQ(centreTexel(texture), (std::vector<unsigned char>{0, 255, 0}));

    std::string good = dir.read("art.png");
    struct Case {
        const char* name;
        std::string bytes;
    } broken[] = {{"half written", good.substr(0, good.size() / 2)}, {"empty", ""}, {"text", "not an image"}};
    // The log's length before the broken files; an unchanged length afterwards proves that no text
    // was added.
    size_t logged = errors.logText().size();
    for (const Case& c : broken) {
        dir.write("art.png", c.bytes);
        // Reset so that a reason left over from the previous case cannot satisfy the check.
        why = nullptr;
        EXPECT_FALSE(display->reloadTexture(path.c_str(), &why)) << c.name;
        EXPECT_TRUE(why && *why) << c.name;
        EXPECT_EQ(centreTexel(texture), (std::vector<unsigned char>{0, 255, 0})) << c.name;
    }
    EXPECT_EQ(reports(), 0);
    EXPECT_EQ(errors.logText().size(), logged);
    // A path with no texture behind it fails with its own reason, before or regardless of whether
    // such a file exists.
    EXPECT_FALSE(display->reloadTexture(dir.file("never-loaded.png").c_str(), &why));
    EXPECT_STREQ(why, "is no texture loaded");
    glDeleteTextures(1, &other);
}
