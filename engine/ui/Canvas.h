#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

namespace Engine
{
    class CanvasRegistry;

    enum class CanvasMode : int32_t
    {
        ScreenSpace = 0,
        WorldSpace = 1,
    };

    // Root of a UI tree. A screen-space canvas covers the window and is laid out at a portrait
    // reference resolution, scaled to the screen by matching width and height; a world-space canvas
    // floats in the scene (one canvas unit = WorldScale scene units).
    class Canvas : public Component
    {
    public:
        ~Canvas() override;
        CanvasMode Mode = CanvasMode::ScreenSpace;
        glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
        // 0 matches width, 1 matches height, in between blends (logarithmically).
        float MatchWidthOrHeight = 0.5f;
        int SortingOrder = 0;
        glm::vec2 WorldSize{100.0f, 100.0f};
        float WorldScale = 0.01f;

        // Canvas units per window pixel is 1 / ScaleFactor.
        float ScaleFactor() const;
        // The canvas's own rectangle in canvas units.
        glm::vec2 Size() const;
        glm::vec2 ScreenToCanvas(glm::vec2 windowPixels) const;
        glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

        void OnEnable() override;
        void OnDisable() override;

        static void Reflect(TypeBuilder<Canvas>& type)
        {
            type.Field("mode", &Canvas::Mode)
                .Field("referenceResolution", &Canvas::ReferenceResolution)
                .Field("matchWidthOrHeight", &Canvas::MatchWidthOrHeight)
                .Field("sortingOrder", &Canvas::SortingOrder)
                .Field("worldSize", &Canvas::WorldSize)
                .Field("worldScale", &Canvas::WorldScale);
        }

    private:
        CanvasRegistry* registry = nullptr;  // while enabled
    };
}
