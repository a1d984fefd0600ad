/*
 * Converts between window pixels and canvas units. Screen-space Size and both conversions go
 * through ScaleFactor, which is worked out from the current screen on each call, so a resize needs
 * no notification. Enabling a canvas lists it in its world's registry; disabling or destroying it
 * takes it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        glm::vec2 ScreenSize()
        {
            World* world = World::Current();
            Input* input = world != nullptr ? world->GetService<Input>() : nullptr;
            return input != nullptr ? glm::vec2(input->ScreenWidth(), input->ScreenHeight()) : glm::vec2(540.0f, 960.0f);
        }
    }

    Canvas::~Canvas()
    {
        // Covers a canvas destroyed while still enabled; otherwise OnDisable has already cleared
        // the pointer.
        if (registry != nullptr)
            registry->Remove(*this);
    }

    void Canvas::OnEnable()
    {
        registry = &CanvasRegistry::Of(GetWorld());
        registry->Add(*this);
    }

    void Canvas::OnDisable()
    {
        if (registry != nullptr)
            registry->Remove(*this);
        registry = nullptr;
    }

    float Canvas::ScaleFactor() const
    {
        if (Mode == CanvasMode::WorldSpace)
            return 1.0f;
        glm::vec2 screen = ScreenSize();
        float logWidth = std::log2(screen.x / std::max(1.0f, ReferenceResolution.x));
        float logHeight = std::log2(screen.y / std::max(1.0f, ReferenceResolution.y));
        float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
        // Blending the logarithms makes halving and doubling weigh alike: a 540x960 screen on a
        // 1080x1920 reference gives -1 for both, so the factor is 0.5.
        return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
    }

    glm::vec2 Canvas::Size() const
    {
        if (Mode == CanvasMode::WorldSpace)
            return WorldSize;
        return ScreenSize() / ScaleFactor();
    }

    glm::vec2 Canvas::ScreenToCanvas(glm::vec2 windowPixels) const
    {
        glm::vec2 screen = ScreenSize();
        // Window y runs down from the top, canvas y up from the bottom.
        return glm::vec2(windowPixels.x, screen.y - windowPixels.y) / ScaleFactor();
    }

    glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const
    {
        glm::vec2 screen = ScreenSize();
        glm::vec2 pixels = canvasPoint * ScaleFactor();
        return glm::vec2(pixels.x, screen.y - pixels.y);
    }
}
