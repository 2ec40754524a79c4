/*
 * Opens the OpenGL window step by step, undoes a half-finished opening, and turns window events
 * into messages. createContext() makes an OvContext, whose create() takes the platform window
 * through screen mode, pixel format, window, GL context and makeCurrent in that order; a step that
 * fails goes through fail(), which calls reset(). The windowed flag in settings is what tells
 * reset() whether a screen mode has to be undone. Once open, frame calls go to the platform
 * window, and its callbacks send to the owner or to all targets.
 */
#include "context/context_local.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "core/error.h"
#include "core/interrupt.h"
#include "core/message_box.h"

namespace {
const char* kModule = "Context";

// Renderers that draw on the processor rather than a graphics device.
bool isSoftwareRenderer() {
    // Needs a current GL context: without one there is no renderer string and the answer is false.
    // The words are matched as case-sensitive substrings.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (std::strstr(renderer, word)) return true;
    }
    return false;
}
}  // namespace

IOvContext* createContext(const OvDisplaySettings& settings, int ownerId) {
    OvContext* context = new OvContext();
    if (!context->create(settings, ownerId)) {
        delete context;
        return nullptr;
    }
    return context;
}

OvContext::OvContext() : OvServerObject(OV_ID_CONTEXT), title("") { settings.windowed = true; }

OvContext::~OvContext() {
    reset();
    extensions.destroyAll();
    title.clear();
}

// The screen mode is restored first, while settings still says that one was entered and the window
// still exists. clear() leaves windowed false, so it is set back to true. A second call finds no
// window to undo, which lets create(), fail() and the destructor all call this.
void OvContext::reset() {
    if (!settings.windowed && window) window->restoreScreenMode();
    settings.clear();
    settings.windowed = true;
    if (window) window->destroy();
    window.reset();
}

bool OvContext::fail(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    // Formatted before reset(), so an argument may point into state that reset() clears. The
    // finished text is then reported through "%s", so a percent sign in it is not read as a
    // format.
    formatStringV(text, sizeof text, format, args);
    va_end(args);
    reset();
    getError()->report(kModule, "%s", text);
    return false;
}

bool OvContext::create(const OvDisplaySettings& request, int ownerId) {
    reset();
    window = getPlatform()->createWindow();
    if (!window) return fail("Unable to create window.");
    if (!request.windowed) {
        if (!window->enterScreenMode(request.width, request.height, request.bitsPerPixel)) {
            return fail("Unable to enter specified OpenGL-capable resolution (%u by %u, %u bits color).",
                        request.width, request.height, request.bitsPerPixel);
        }
        // Set only once the mode is entered: a later failure then makes reset() restore the
        // screen, while a failed enterScreenMode() leaves nothing to restore.
        settings.windowed = false;
    }
    // Only the low byte of each depth is passed on: 32 stays 32, but 256 would become 0.
    if (!window->setPixelFormat(request.bitsPerPixel & 0xFF, request.depthBits & 0xFF, request.stencilBits & 0xFF)) {
        return fail("Unable to choose OpenGL pixel format.");
    }
    // From here the window can call back into this object. In a new object owner is still 0, so a
    // size or activation event during opening sends no message.
    if (!window->createWindow(request.width, request.height, !request.windowed, this)) {
        return fail(request.windowed ? "Unable to create window."
                                     : "Unable to enter specified OpenGL-capable resolution (%u by %u, %u bits color).",
                    request.width, request.height, request.bitsPerPixel);
    }
    if (!window->createGLContext()) return fail("Unable to create OpenGL rendering context.");
    if (!window->makeCurrent()) return fail("Unable to apply OpenGL rendering context.");
    // glGetString answers for the current context, so this test has to follow makeCurrent().
    if (isSoftwareRenderer()) {
        int answer = showMessageBox("Olvaren", "Unable to accelerate selected OpenGL pixel format. Continue anyway?",
                                    OV_BOX_YESNO | OV_BOX_ICONERROR);
        if (answer != OV_BOX_RESULT_YES) {
            // Ctrl-C at the question is a cancel, not a failure to report.
            if (isInterrupted()) {
                reset();
                return false;
            }
            return fail("Unable to accelerate selected OpenGL pixel format.");
        }
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    extensions.destroyAll();
    if (const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) {
        OvString word;
        // Each call leaves one word in word and returns where the next search starts, or null at
        // the end; "GL_A GL_B" gives two list items.
        for (const char* p = word.nextToken(names, " \t\n\r"); p; p = word.nextToken(p, " \t\n\r")) {
            extensions.insertLast(new OvStringItem(word.getText()));
        }
    }
    // Overwrites any size that onSize() stored during the steps above, so the requested size
    // stands until the next size event.
    settings = request;
    owner = ownerId;
    setTitle("");
    return true;
}

void OvContext::makeCurrent() {
    if (window && window->makeCurrent()) return;
    getError()->report(kModule, "Unable to apply OpenGL rendering context.");
    post(OV_MSG_QUIT, OV_TARGET_ALL);
}

void OvContext::endFrame() {
    glFinish();
    // One call reads and clears one error flag. glFinish comes first so that the frame's commands
    // are complete by then.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        getError()->report(kModule, "OpenGL reported an error during update.%s%s", "\r\n",
                           reinterpret_cast<const char*>(gluErrorString(error)));
        post(OV_MSG_QUIT, OV_TARGET_ALL);
    }
    if (window) window->swapBuffers();
}

double OvContext::getPacingWait() { return window ? window->getLastPacingWait() : 0; }

double OvContext::getRefreshRate() { return window ? window->getRefreshRate() : 60; }

// Searches the words that create() collected and makes no GL call, so the context need not be
// current.
bool OvContext::isExtensionSupported(const char* name) { return findName(extensions, name) != nullptr; }

OvProc OvContext::getProcAddress(const char* name) { return window ? window->getProcAddress(name) : nullptr; }

void OvContext::setTitle(const char* text) {
    title = text;
    OvString caption;
    if (text && *text) {
        caption = text;
        caption.append(" - ");
        caption.append("Olvaren");
    } else {
        caption = "Olvaren";
    }
    if (window) window->setCaption(caption.getText());
}

void OvContext::onSize(int width, int height) {
    // The new size is stored and the viewport set before the owner is told, so a handler that
    // calls getWidth() sees the new value. An owner of 0 means nobody is told.
    settings.width = static_cast<unsigned>(width);
    settings.height = static_cast<unsigned>(height);
    glViewport(0, 0, width, height);
    if (owner != 0) send(OV_MSG_WINDOW_RESIZED, owner);
}

void OvContext::onActivate(bool active) {
    if (owner != 0) send(active ? OV_MSG_ACTIVATED : OV_MSG_DEACTIVATED, owner);
}

void OvContext::onClose() { post(OV_MSG_QUIT, OV_TARGET_ALL); }

void OvContext::onKey(int key) { sendData(OV_MSG_KEY_DOWN, OV_TARGET_ALL, &key, sizeof key); }

void OvContext::onEscape() {
    if (window) window->requestClose();
}
