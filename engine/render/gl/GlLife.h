#pragma once

#include "engine/render/GpuResource.h"

#include <memory>

namespace Engine
{
    // Shared by a GL device and everything it created: once the device (and its context) is gone,
    // CPU-side owners free their GL names without calling into a dead context.
    struct GlLife
    {
        bool Alive = true;
    };

    class GlResource : public GpuResource
    {
    public:
        explicit GlResource(std::shared_ptr<GlLife> life) : life(std::move(life)) {}
        bool BelongsTo(const std::shared_ptr<GlLife>& device) const { return life == device; }

    protected:
        bool ContextAlive() const { return life && life->Alive; }

    private:
        std::shared_ptr<GlLife> life;
    };
}
