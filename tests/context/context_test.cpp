/*
 * Tests createContext() and the context it returns on the headless platform, with no real window
 * or user. The fixture installs that platform and a server before each test and takes them down in
 * reverse order, while ErrorCapture answers the message boxes and keeps their text and the log for
 * the checks.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "context/context.h"
#include "context/platform.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/server.h"
#include "tests/support/test_support.h"

namespace {
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPlatform(getHeadlessPlatform());
        ASSERT_TRUE(createServer());
        settings.width = 320;
        settings.height = 240;
        settings.bitsPerPixel = 32;
        settings.windowed = true;
        settings.depthBits = 16;
    }
    void TearDown() override {
        destroyServer();
        setPlatform(nullptr);
    }
    ErrorCapture errors;
    OvDisplaySettings settings;
};
}  // namespace

TEST_F(ContextTest, SoftwareRendererAsksAndNoFailsCreation) {
    errors.setAnswer(OV_BOX_RESULT_NO);
    EXPECT_EQ(createContext(settings, OV_ID_DISPLAY), nullptr);
    // Only the first box, the question, is checked word for word; the log has the same sentence
    // without the question at its end.
    ASSERT_EQ(errors.boxes().size(), 2u);
    EXPECT_EQ(errors.boxes()[0].text, "Unable to accelerate selected OpenGL pixel format. Continue anyway?");
    EXPECT_EQ(errors.boxes()[0].style, unsigned(OV_BOX_YESNO | OV_BOX_ICONERROR));
    EXPECT_EQ(errors.logText(), "Module: Context\r\nUnable to accelerate selected OpenGL pixel format.\r\n");
    EXPECT_EQ(getServer()->findObject(OV_ID_CONTEXT), nullptr);
}

TEST_F(ContextTest, CreatedContextHasTitleSizeExtensionsAndEntryPoints) {
    IOvContext* context = createContext(settings, OV_ID_DISPLAY);
    ASSERT_NE(context, nullptr);
    EXPECT_STREQ(context->getTitle(), "");
    context->setTitle("Saltglass");
    EXPECT_STREQ(context->getTitle(), "Saltglass");
    EXPECT_EQ(context->getWidth(), 320);
    EXPECT_EQ(context->getMode()->depthBits, 16u);
    // The name is matched without regard to case but as a whole: GL_ARB_multi is only the
    // beginning of a supported name and must not count.
    EXPECT_TRUE(context->isExtensionSupported("gl_arb_multitexture"));
    EXPECT_FALSE(context->isExtensionSupported("GL_ARB_multi"));
    EXPECT_NE(context->getProcAddress("glActiveTexture"), nullptr);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f);
    delete context;
}

TEST_F(ContextTest, PendingGlErrorAtEndFrameIsReportedOnceAndQuitIsPosted) {
    MessageRecorder all(70);
    IOvContext* context = createContext(settings, OV_ID_DISPLAY);
    ASSERT_NE(context, nullptr);
    // Creation can put up the acceleration question here, so the boxes are emptied to let the last
    // check count only those of endFrame().
    errors.clearBoxes();
    // No capability has this value, so OpenGL records an invalid enumerant error and keeps it
    // until someone asks for it.
    glEnable(0xFFFF);
    context->endFrame();
    EXPECT_EQ(errors.logText(), "Module: Context\r\nOpenGL reported an error during update.\r\ninvalid enumerant\r\n");
    EXPECT_TRUE(all.ids.empty()) << "posted, not sent";
    // The server delivers posted messages when it gets the idle message, so the quit reaches the
    // recorder only now.
    getServer()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
    EXPECT_EQ(all.ids, (std::vector<int>{OV_MSG_QUIT}));
    context->endFrame();
    EXPECT_EQ(errors.boxes().size(), 1u) << "nothing pending the second time";
    delete context;
}
