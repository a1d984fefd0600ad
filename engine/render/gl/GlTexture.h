#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlLife.h"

namespace Engine
{
    class Texture;

    class GlTexture : public GlResource
    {
    public:
        GlTexture(const Texture& texture, std::shared_ptr<GlLife> life);
        ~GlTexture() override;
        GLuint Name() const { return name; }

    private:
        GLuint name = 0;
    };
}
