#pragma once

#include "engine/render/gl/GlApi.h"

namespace Engine
{
    // A framebuffer object: colour texture (optional) and depth; or a depth texture alone for shadows.
    class GlTarget
    {
    public:
        GlTarget() = default;
        ~GlTarget();
        GlTarget(const GlTarget&) = delete;
        GlTarget& operator=(const GlTarget&) = delete;

        // Recreates only when the size or kind changes. False when the framebuffer is incomplete.
        bool Ensure(int width, int height, bool depthTexture);
        void Release();
        GLuint Framebuffer() const { return framebuffer; }
        GLuint ColorTexture() const { return color; }
        GLuint DepthTexture() const { return depth; }
        int Width() const { return width; }
        int Height() const { return height; }

    private:
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        GLuint depthBuffer = 0;
        int width = 0;
        int height = 0;
        bool shadow = false;
    };
}
