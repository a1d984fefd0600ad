#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    // Fades, disables or makes click-through a whole UI subtree.
    class CanvasGroup : public Component
    {
    public:
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;

        // The product of every group from here up to the canvas.
        static float EffectiveAlpha(const GameObject& object);
        static bool EffectiveInteractable(const GameObject& object);
        static bool EffectiveBlocksRaycasts(const GameObject& object);

        static void Reflect(TypeBuilder<CanvasGroup>& type)
        {
            type.Field("alpha", &CanvasGroup::Alpha)
                .Field("interactable", &CanvasGroup::Interactable)
                .Field("blocksRaycasts", &CanvasGroup::BlocksRaycasts);
        }
    };
}
