/*
 * Checks the size helpers and the way display turns surfaces into GL textures: scaling to powers
 * of two, conversion to bytes, mipmaps, the cache by name and the reports on failure. A typical
 * test creates a surface, fills it between lock() and unlock(), passes it to createTexture and
 * reads the result back from GL. These readbacks do not bind anything themselves; they rely on
 * createTexture leaving its new texture bound. The tests delete their surfaces but not the
 * textures.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/server.h"
#include "tests/support/gl_support.h"

TEST(NearestPowerOfTwo, Examples) {
    struct Case {
        unsigned value, limit, result;
    };
    // 400 goes up to 512 (112 away against 144), while 384, exactly midway, goes down to 256. 100
    // would be nearest to 128, but the limit of 100 forces 64. A value above the limit gives the
    // limit itself, even 1000, which is no power of two; 0 stays 0.
    const Case cases[] = {{300, 2048, 256}, {400, 2048, 512}, {384, 2048, 256}, {1000, 2048, 1024},
                          {3000, 2048, 2048}, {100, 100, 64}, {256, 2048, 256}, {0, 2048, 0},
                          {1, 2048, 1},       {3000, 1000, 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(nearestPowerOfTwo(c.value, c.limit), c.result) << c.value << " limit " << c.limit;
    }
}

// The result is the size of one component times their number: a short with luminance and alpha is
// 2 * 2 = 4, a float with four channels 4 * 4 = 16. An unknown type gives 0 rather than a guess.
TEST(BytesPerPixel, TypesAndFormats) {
    EXPECT_EQ(bytesPerPixel(GL_UNSIGNED_BYTE, GL_RGB), 3u);
    EXPECT_EQ(bytesPerPixel(GL_UNSIGNED_SHORT, GL_LUMINANCE_ALPHA), 4u);
    EXPECT_EQ(bytesPerPixel(GL_FLOAT, GL_BGRA_EXT), 16u);
    EXPECT_EQ(bytesPerPixel(GL_UNSIGNED_BYTE, GL_LUMINANCE), 1u);
    EXPECT_EQ(bytesPerPixel(0x1234, GL_RGBA), 0u);
}

class TextureTest : public HeadlessDisplayTest {};

TEST_F(TextureTest, SurfacesAreZeroedAndNeverCachedWhenCreated) {
    IOvSurface* a = display->createSurface(3, 5, GL_UNSIGNED_BYTE, GL_RGB, "same");
    IOvSurface* b = display->createSurface(3, 5, GL_UNSIGNED_BYTE, GL_RGB, "same");
    EXPECT_NE(a, b);
    const unsigned char* p = static_cast<const unsigned char*>(a->lock());
    // 3 * 5 pixels of 3 bytes are 45 bytes, so rows of 9 bytes follow each other without padding.
    EXPECT_EQ(std::vector<unsigned char>(p, p + 45), std::vector<unsigned char>(45, 0));
    a->unlock();
    // Unlike a surface loaded from a file, a created one cannot be found by its name, which is why
    // two may share it.
    EXPECT_EQ(display->findSurface("same"), nullptr);
    delete a;
    delete b;
}

TEST_F(TextureTest, OddSizesAreScaledToPowersOfTwo) {
    // 300 is nearer to 256 than to 512, and 200 nearer to 256 than to 128, so one side shrinks and
    // the other grows.
    IOvSurface* surface = display->createSurface(300, 200, GL_UNSIGNED_BYTE, GL_RGB, nullptr);
    IOvTexture* texture = display->createTexture(surface, GL_RGB, 0, "odd");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 256u);
    EXPECT_EQ(texture->getHeight(), 256u);
    GLint w = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(w, 256) << "left bound";
    EXPECT_EQ(minFilter, GL_NEAREST);
    delete surface;
}

TEST_F(TextureTest, SixteenBitSurfacesBecomeBytesAndMipmapsAreBuilt) {
    IOvSurface* surface = display->createSurface(4, 4, GL_UNSIGNED_SHORT, GL_LUMINANCE, nullptr);
    unsigned short* p = static_cast<unsigned short*>(surface->lock());
    for (int i = 0; i < 16; ++i) p[i] = 0xFFFF;
    surface->unlock();
    IOvTexture* texture = display->createTexture(surface, GL_LUMINANCE8, OV_TEXTURE_MIPMAPS, "grey");
    ASSERT_NE(texture, nullptr);
    GLint level2 = 0, minFilter = 0;
    // The chain halves 4 to 2 to 1, so a width of 1 at level 2 shows that it was built to its end.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &level2);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(level2, 1);
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_LINEAR);
    unsigned char texels[16];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(texels[5], 255);
    delete surface;
}

TEST_F(TextureTest, CacheReturnsTheSameTextureAndReportsADifferingRequest) {
    MessageRecorder counter(60);
    IOvSurface* surface = display->createSurface(64, 64, GL_UNSIGNED_BYTE, GL_RGBA, nullptr);
    IOvTexture* first = display->createTexture(surface, GL_RGBA, 0, "Cached");
    // Neither the letter case nor the mipmap flag makes this a new request: the first texture
    // comes back and the log stays empty. A different internal format, below, is refused with
    // null, one report and a quit message.
    EXPECT_EQ(display->createTexture(surface, GL_RGBA, OV_TEXTURE_MIPMAPS, "CACHED"), first);
    EXPECT_EQ(errors.logText(), "");
    EXPECT_EQ(display->createTexture(surface, GL_RGB, 0, "cached"), nullptr);
    EXPECT_EQ(errors.logText(), "Module: Display\r\nTexture specification differs in cache request.\r\n");
    EXPECT_EQ(counter.count(OV_MSG_QUIT), 1);
    delete surface;
}

// GL keeps an error until it is asked for, so createTexture finds one it did not cause. It must
// still fail, and must not leave the name in the cache.
TEST_F(TextureTest, PendingGlErrorFailsTheNextTextureCreation) {
    glEnable(0xFFFF);  // leaves GL_INVALID_ENUM pending
    IOvSurface* surface = display->createSurface(8, 8, GL_UNSIGNED_BYTE, GL_RGB, nullptr);
    EXPECT_EQ(display->createTexture(surface, GL_RGB, 0, "victim"), nullptr);
    EXPECT_EQ(display->findTexture("victim"), nullptr);
    EXPECT_EQ(errors.logText(),
              "Module: Display\r\nOpenGL reported an error during texture data loading.\r\ninvalid enumerant\r\n");
    delete surface;
}

// Scaling to powers of two reads tightly packed rows of any length and writes
// a block that fits: every row comes back the same (no skew) with the colours
// it had, for narrow, odd and packed surfaces alike.
TEST_F(TextureTest, ScaledSurfacesKeepTheirRowsAndColours) {
    struct Case {
        unsigned w, h;
        GLenum type, format;
    };
    // In each case at least one side is no power of two, so scaling is needed. The first three
    // have rows of 3, 6 and 903 bytes, which do not fit GL's default row alignment of 4 and would
    // come out skewed if read with it.
    for (const Case& c : {Case{3, 64, GL_UNSIGNED_BYTE, GL_LUMINANCE}, Case{6, 4, GL_UNSIGNED_BYTE, GL_LUMINANCE},
                          Case{301, 4, GL_UNSIGNED_BYTE, GL_RGB}, Case{1, 3, GL_UNSIGNED_BYTE, GL_RGBA},
                          Case{5, 3, GL_UNSIGNED_SHORT, GL_LUMINANCE_ALPHA},
                          Case{6, 6, GL_UNSIGNED_SHORT_5_6_5, GL_RGB}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " type " + std::to_string(c.type));
        IOvSurface* surface = display->createSurface(c.w, c.h, c.type, c.format, nullptr);
        ASSERT_NE(surface, nullptr);
        // With one byte per component this is the number of components, which sizes the readback.
        // It differs from pixelBytes for wider types: luminance and alpha in shorts give 2 here
        // and 4 there.
        unsigned components = bytesPerPixel(GL_UNSIGNED_BYTE, c.format);
        unsigned char* bytes = static_cast<unsigned char*>(surface->lock());
        // Full brightness in every column but the first, which is black.
        unsigned pixelBytes = bytesPerPixel(c.type, c.format);
        for (unsigned y = 0; y < c.h; ++y) {
            for (unsigned x = 0; x < c.w; ++x) {
                // Filling with 0 or 0xFF gives black or full brightness in bytes, shorts and
                // packed 5-6-5 alike. A surface one column wide stays bright, since its first
                // column is also the last, which is checked below.
                std::memset(bytes + (y * c.w + x) * pixelBytes, x == 0 && c.w > 1 ? 0 : 0xFF, pixelBytes);
            }
        }
        surface->unlock();
        IOvTexture* texture = display->createTexture(surface, static_cast<GLint>(c.format), 0, nullptr);
        ASSERT_NE(texture, nullptr) << errors.logText();
        unsigned W = texture->getWidth(), H = texture->getHeight();
        std::vector<unsigned char> texels(W * H * components);
        // The vector has no room for row padding; with the default of 4, rows of another length
        // would be padded and written past its end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, texels.data());
        // The source rows are identical, so a texture row that differs from row 0 has been shifted
        // or damaged.
        for (unsigned y = 1; y < H; ++y) {
            ASSERT_TRUE(std::equal(texels.begin(), texels.begin() + W * components, texels.begin() + y * W * components))
                << "row " << y << " differs from row 0";
        }
        // Looking at row 0 is enough, as the loop has shown the others to equal it.
        EXPECT_EQ(texels[(W - 1) * components], 255) << "the last column keeps its colour";
        delete surface;
    }
}

// A surface of 0 x 0 can be created; the failure comes with the texture, as a null result and GL's
// own error text in the log.
TEST_F(TextureTest, AnEmptySurfaceIsReportedNotMadeIntoATexture) {
    IOvSurface* surface = display->createSurface(0, 0, GL_UNSIGNED_BYTE, GL_RGB, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(display->createTexture(surface, GL_RGB, 0, "empty"), nullptr);
    EXPECT_EQ(errors.logText(),
              "Module: Display\r\nOpenGL reported an error during texture data loading.\r\ninvalid value\r\n");
    delete surface;
}
