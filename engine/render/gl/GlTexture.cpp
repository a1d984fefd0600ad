/*
 * Uploads a Texture's pixels into a new GL texture on construction and deletes the GL name on
 * destruction, provided the context still lives.
 */
#include "engine/render/gl/GlTexture.h"

#include "engine/render/Texture.h"

namespace Engine
{
    GlTexture::GlTexture(const Texture& texture, std::shared_ptr<GlLife> life) : GlResource(std::move(life))
    {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.Pixels().data());
        GLint filter = texture.Filtered ? GL_LINEAR : GL_NEAREST;
        // No mipmaps are uploaded, and GL's default minifying filter needs them, so one must be
        // set here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        GLint wrap = texture.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }

    GlTexture::~GlTexture()
    {
        // Once the context is gone its names are gone too, and GL must not be called.
        if (ContextAlive())
            glDeleteTextures(1, &name);
    }
}
