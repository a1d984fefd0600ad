/*
 * Owns an offscreen framebuffer in one of two forms: a colour texture with a depth renderbuffer,
 * or a lone depth texture set up for shadow comparison. Ensure keeps the current objects while
 * size and form match, and otherwise releases them and builds new ones. Release calls GL directly,
 * so the owning context must be current there and at destruction.
 */
#include "engine/render/gl/GlTarget.h"

namespace Engine
{
    GlTarget::~GlTarget() { Release(); }

    // Zeroing the names makes a second call harmless and forces the next Ensure to rebuild.
    void GlTarget::Release()
    {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        if (color != 0)
            glDeleteTextures(1, &color);
        if (depth != 0)
            glDeleteTextures(1, &depth);
        if (depthBuffer != 0)
            glDeleteRenderbuffers(1, &depthBuffer);
        framebuffer = color = depth = depthBuffer = 0;
        width = height = 0;
    }

    // A match returns early without binding anything, whereas a rebuild leaves the new framebuffer
    // bound, so callers should bind it themselves. Texture names change on a rebuild and must not
    // be cached across calls.
    bool GlTarget::Ensure(int w, int h, bool depthTexture)
    {
        if (framebuffer != 0 && w == width && h == height && depthTexture == shadow)
            return true;
        Release();
        width = w;
        height = h;
        shadow = depthTexture;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (depthTexture)
        {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            // The default minifying filter expects mipmaps; with only level 0 allocated the
            // texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Makes sampler2DShadow lookups return a comparison result instead of a depth. With
            // LEQUAL, a reference of 0.4 against a stored 0.5 passes, and 0.6 fails.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
            // There is no colour attachment, and desktop GL 3.3 can report the framebuffer
            // incomplete unless drawing and reading colour are turned off.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
        }
        else
        {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            // Depth is only needed for testing while drawing here, so a renderbuffer, which
            // shaders cannot sample, is enough.
            glGenRenderbuffers(1, &depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
}
