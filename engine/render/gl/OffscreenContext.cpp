#include "engine/render/gl/OffscreenContext.h"

#ifdef __EMSCRIPTEN__
// The page's canvas is the only GL surface a browser offers.
namespace Engine
{
    std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error)
    {
        if (error)
            *error = "no offscreen GL context in the browser";
        return nullptr;
    }

    OffscreenContext::~OffscreenContext() = default;

    // Never made here, so never current.
    bool OffscreenContext::MakeCurrent() { return display != nullptr && context != nullptr && surface != nullptr; }
}
#else
#include <epoxy/egl.h>

#include <cstring>

namespace Engine
{
    namespace
    {
        // Matches whole words in a space-separated list. Looking for EGL_KHR_image in
        // "EGL_KHR_image_base EGL_KHR_image", the first hit is rejected because '_' follows it,
        // and the second is accepted.
        bool HasExtension(const char* list, const char* name)
        {
            if (list == nullptr)
                return false;
            size_t length = std::strlen(name);
            for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
                if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
                    return true;
            return false;
        }

        EGLDisplay OpenDisplay(bool surfaceless)
        {
            // Asking without a display yields the client extensions, or null where EGL does not
            // support that query; HasExtension turns null into false.
            const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
            if (surfaceless)
            {
                // Both are needed: one names the platform, the other supplies the
                // eglGetPlatformDisplayEXT entry point.
                if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
                    !HasExtension(clientExtensions, "EGL_EXT_platform_base"))
                    return EGL_NO_DISPLAY;
                return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            }
            return eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
    }

    std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error)
    {
        // Gathers one entry per failed try, for example "surfaceless EGL: unavailable; default EGL
        // display: no desktop GL config".
        std::string reasons;
        for (bool surfaceless : {true, false})
        {
            EGLDisplay display = OpenDisplay(surfaceless);
            const char* which = surfaceless ? "surfaceless EGL" : "default EGL display";
            if (display == EGL_NO_DISPLAY)
            {
                reasons += std::string(reasons.empty() ? "" : "; ") + which + ": unavailable";
                continue;
            }
            EGLint major = 0, minor = 0;
            if (!eglInitialize(display, &major, &minor))
            {
                reasons += std::string(reasons.empty() ? "" : "; ") + which + ": cannot initialise";
                continue;
            }
            const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                               EGL_PBUFFER_BIT,
                                               EGL_RENDERABLE_TYPE,
                                               EGL_OPENGL_BIT,
                                               EGL_RED_SIZE,
                                               8,
                                               EGL_GREEN_SIZE,
                                               8,
                                               EGL_BLUE_SIZE,
                                               8,
                                               EGL_NONE};
            EGLConfig config = nullptr;
            EGLint count = 0;
            // eglBindAPI has to come before eglCreateContext, since EGL otherwise creates OpenGL
            // ES contexts. eglChooseConfig can succeed with no match, hence the separate test of
            // count.
            if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
            {
                reasons += std::string(reasons.empty() ? "" : "; ") + which + ": no desktop GL config";
                eglTerminate(display);
                continue;
            }
            const EGLint contextAttributes[] = {
                EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
            EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
            if (context == EGL_NO_CONTEXT)
            {
                reasons += std::string(reasons.empty() ? "" : "; ") + which + ": cannot create a GL 3.3 core context";
                eglTerminate(display);
                continue;
            }
            // The constructor is private, so std::make_unique cannot be used. From here on result
            // cleans up after a failed try, and the loop no longer calls eglTerminate itself.
            std::unique_ptr<OffscreenContext> result(new OffscreenContext());
            result->display = display;
            result->context = context;
            // Surfaceless where offered; a tiny pbuffer otherwise (all drawing goes to framebuffer objects).
            const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
            if (!HasExtension(displayExtensions, "EGL_KHR_surfaceless_context"))
            {
                const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
                // The size does not matter, as the surface exists only to satisfy eglMakeCurrent.
                // If it cannot be created, surface stays null and MakeCurrent decides the outcome.
                result->surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
            }
            if (result->MakeCurrent())
                return result;
            reasons += std::string(reasons.empty() ? "" : "; ") + which + ": cannot make the context current";
        }
        if (error)
            *error = "no offscreen GL context (" + reasons + ")";
        return nullptr;
    }

    OffscreenContext::~OffscreenContext()
    {
        if (display == nullptr)
            return;
        // EGL puts off destroying a surface or context while it is current, so it is released
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != nullptr)
            eglDestroySurface(display, surface);
        if (context != nullptr)
            eglDestroyContext(display, context);
        // The display is left initialised: terminating it unloads the driver, and Mesa's few
        // lifetime allocations would then be reported as leaks from an unknown module.
    }

    bool OffscreenContext::MakeCurrent()
    {
        // With no pbuffer the context is bound without a surface, which needs
        // EGL_KHR_surfaceless_context.
        EGLSurface s = surface != nullptr ? static_cast<EGLSurface>(surface) : EGL_NO_SURFACE;
        return eglMakeCurrent(display, s, s, context) == EGL_TRUE;
    }
}
#endif
