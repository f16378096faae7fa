#pragma once

// The OpenGL entry points. On the desktop libepoxy loads them for whichever context the window
// got (3.3 core, or OpenGL ES 3.0); the page's WebGL2 is OpenGL ES 3.0, declared by emscripten.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace th {

// Whether the current context is desktop OpenGL (else OpenGL ES), and its version times ten.
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace th
