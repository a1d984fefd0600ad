#pragma once

// The GL entry points: libepoxy's loader on the desktop, the browser's WebGL2 (OpenGL ES 3.0)
// directly in the web build. Backend files include this instead of a loader of their own.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstdio>

namespace Engine
{
    // The context is always OpenGL ES (WebGL2) here.
    inline bool GlIsDesktop() { return false; }
    // The version as major * 10 + minor, 0 without a context (as libepoxy counts).
    inline int GlVersionNumber()
    {
        // "OpenGL ES 3.0 (WebGL 2.0 ...)": the major and minor digits as one number, as libepoxy does.
        const GLubyte* text = glGetString(GL_VERSION);
        int major = 0, minor = 0;
        if (text == nullptr || std::sscanf(reinterpret_cast<const char*>(text), "OpenGL ES %d.%d", &major, &minor) != 2)
            return 0;
        return major * 10 + minor;
    }
}
#else
#include <epoxy/gl.h>

namespace Engine
{
    inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
    inline int GlVersionNumber() { return epoxy_gl_version(); }
}
#endif
