/*
 * Resolves group settings by walking from an object through its ancestors to the root transform,
 * so the object's own group counts too and nothing is cached. Disabled groups are skipped. Alphas
 * multiply, while a single false flag on the path decides the other two answers.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine
{
    float CanvasGroup::EffectiveAlpha(const GameObject& object)
    {
        float alpha = 1.0f;
        // Nested groups of 0.5 and 0.5 give 0.25; no group at all leaves 1.
        for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
            if (const CanvasGroup* group = at->GetGameObject().GetComponent<CanvasGroup>(); group != nullptr && group->Enabled())
                alpha *= group->Alpha;
        return alpha;
    }

    bool CanvasGroup::EffectiveInteractable(const GameObject& object)
    {
        for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
            if (const CanvasGroup* group = at->GetGameObject().GetComponent<CanvasGroup>();
                group != nullptr && group->Enabled() && !group->Interactable)
                return false;
        return true;
    }

    bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object)
    {
        for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
            if (const CanvasGroup* group = at->GetGameObject().GetComponent<CanvasGroup>();
                group != nullptr && group->Enabled() && !group->BlocksRaycasts)
                return false;
        return true;
    }
}
