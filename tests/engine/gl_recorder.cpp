/*
 * Keeps a shared, in-memory text log of GL calls. Each __wrap_ function appends one line, the
 * call's name plus some or all of its arguments, and then forwards the unchanged arguments to the
 * matching __real_ function, so drawing still happens. A test empties the log with recordGl, runs
 * engine code, and then reads glCalls or asks countGl. The log has no lock, so recording and
 * reading belong on one thread.
 */
#include "tests/engine/gl_recorder.h"

#include <GL/gl.h>

#include <cstdio>

namespace {
std::vector<std::string> gCalls;

// Pads nothing: 0x0B44 is logged as "0xB44", so text to compare with must leave out leading zeros.
std::string hex(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}
// Joins n values with commas, for example {1, 0.5, 0} gives "1,0.5,0". %g keeps six significant
// digits, so values closer than that look equal in the log. v must hold at least n floats.
std::string floats(const float* v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        char b[32];
        std::snprintf(b, sizeof b, "%s%g", i ? "," : "", v[i]);
        s += b;
    }
    return s;
}
}  // namespace

// Hands out the live log, not a snapshot: later GL calls extend it and recordGl empties it.
std::vector<std::string>& glCalls() { return gCalls; }
void recordGl() { gCalls.clear(); }
int countGl(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 can match only at the start, and the bool adds 0 or 1. The match is
    // plain text, so "glArrayElement 1" also counts "glArrayElement 10".
    for (const std::string& c : gCalls) n += c.rfind(prefix, 0) == 0;
    return n;
}

extern "C" {
// With --wrap the linker binds these names to the real GL entry points. They need C linkage, since
// a mangled name would not match.
void __real_glEnable(GLenum);
void __real_glDisable(GLenum);
void __real_glCullFace(GLenum);
void __real_glBlendFunc(GLenum, GLenum);
void __real_glShadeModel(GLenum);
void __real_glDepthMask(GLboolean);
void __real_glDepthFunc(GLenum);
void __real_glMaterialfv(GLenum, GLenum, const GLfloat*);
void __real_glBindTexture(GLenum, GLuint);
void __real_glTexGeni(GLenum, GLenum, GLint);
void __real_glTexGenfv(GLenum, GLenum, const GLfloat*);
void __real_glTexEnvi(GLenum, GLenum, GLint);
void __real_glTexEnvfv(GLenum, GLenum, const GLfloat*);
void __real_glLightfv(GLenum, GLenum, const GLfloat*);
void __real_glNormal3fv(const GLfloat*);
void __real_glVertex3fv(const GLfloat*);
void __real_glArrayElement(GLint);
void __real_glDrawElements(GLenum, GLsizei, GLenum, const void*);

void __wrap_glEnable(GLenum c) { gCalls.push_back("glEnable " + hex(c)); __real_glEnable(c); }
void __wrap_glDisable(GLenum c) { gCalls.push_back("glDisable " + hex(c)); __real_glDisable(c); }
void __wrap_glCullFace(GLenum f) { gCalls.push_back("glCullFace " + hex(f)); __real_glCullFace(f); }
void __wrap_glBlendFunc(GLenum s, GLenum d) {
    gCalls.push_back("glBlendFunc " + hex(s) + " " + hex(d));
    __real_glBlendFunc(s, d);
}
void __wrap_glShadeModel(GLenum m) { gCalls.push_back("glShadeModel " + hex(m)); __real_glShadeModel(m); }
void __wrap_glDepthMask(GLboolean m) { gCalls.push_back(std::string("glDepthMask ") + (m ? "1" : "0")); __real_glDepthMask(m); }
void __wrap_glDepthFunc(GLenum f) { gCalls.push_back("glDepthFunc " + hex(f)); __real_glDepthFunc(f); }
void __wrap_glMaterialfv(GLenum face, GLenum p, const GLfloat* v) {
    gCalls.push_back("glMaterialfv " + hex(face) + " " + hex(p) + " " + floats(v, 4));
    __real_glMaterialfv(face, p, v);
}
// Neither target nor texture name is logged, so a test can count binds but not tell them apart.
void __wrap_glBindTexture(GLenum t, GLuint n) { gCalls.push_back("glBindTexture"); __real_glBindTexture(t, n); }
void __wrap_glTexGeni(GLenum c, GLenum p, GLint v) {
    gCalls.push_back("glTexGeni " + hex(c) + " " + hex(p) + " " + hex(static_cast<unsigned>(v)));
    __real_glTexGeni(c, p, v);
}
void __wrap_glTexGenfv(GLenum c, GLenum p, const GLfloat* v) {
    gCalls.push_back("glTexGenfv " + hex(c) + " " + hex(p) + " " + floats(v, 4));
    __real_glTexGenfv(c, p, v);
}
void __wrap_glTexEnvi(GLenum t, GLenum p, GLint v) {
    // Only the value is logged; target and parameter name are left out.
    gCalls.push_back("glTexEnvi " + hex(static_cast<unsigned>(v)));
    __real_glTexEnvi(t, p, v);
}
void __wrap_glTexEnvfv(GLenum t, GLenum p, const GLfloat* v) {
    gCalls.push_back("glTexEnvfv " + floats(v, 4));
    __real_glTexEnvfv(t, p, v);
}
void __wrap_glLightfv(GLenum l, GLenum p, const GLfloat* v) {
    // Light enums are consecutive, so GL_LIGHT1 is logged as 1.
    gCalls.push_back("glLightfv " + std::to_string(l - GL_LIGHT0) + " " + hex(p) + " " + floats(v, 4));
    __real_glLightfv(l, p, v);
}
void __wrap_glNormal3fv(const GLfloat* v) { gCalls.push_back("glNormal3fv " + floats(v, 3)); __real_glNormal3fv(v); }
void __wrap_glVertex3fv(const GLfloat* v) { gCalls.push_back("glVertex3fv " + floats(v, 3)); __real_glVertex3fv(v); }
void __wrap_glArrayElement(GLint i) { gCalls.push_back("glArrayElement " + std::to_string(i)); __real_glArrayElement(i); }
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    // The number is the index count: two triangles give "glDrawElements 6".
    gCalls.push_back("glDrawElements " + std::to_string(count));
    __real_glDrawElements(mode, count, type, indices);
}
}
