/*
 * Scales a list of tiles to full size or to nothing, one after another. The animated versions run
 * a routine that starts one tween per delay step, and a new call stops the old routine first. The
 * immediate versions set the scale directly and also reshuffle the list.
 */
#include "game/ui/FaderLogosScaleAnimation.h"

#include "engine/core/GameObject.h"
#include "game/core/foundation/Extensions.h"

namespace Morvane::SceneFaders
{
    void FaderLogosScaleAnimation::Show(std::function<void()> callback)
    {
        // A routine still in progress would go on starting tweens towards the other scale.
        StopAllRoutines();
        StartRoutine(AnimateAllItemsScale(glm::vec3(1.0f), itemAppearTime, std::move(callback)));
    }

    void FaderLogosScaleAnimation::Hide(std::function<void()> callback)
    {
        StopAllRoutines();
        StartRoutine(AnimateAllItemsScale(glm::vec3(0.0f), itemHideTime, std::move(callback)));
    }

    void FaderLogosScaleAnimation::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        SetAllItemsScale(glm::vec3(1.0f));
    }

    void FaderLogosScaleAnimation::HideImmediately() { SetAllItemsScale(glm::vec3(0.0f)); }

    void FaderLogosScaleAnimation::SetAllItemsScale(glm::vec3 targetScale)
    {
        // The new order stays, so the next animated show or hide staggers in it.
        Extensions::Shuffle(items);
        for (const auto& item : items)
            if (Engine::GameObject* object = item.Get())
            {
                // A running scale tween would overwrite the value set below.
                Engine::Tweens::Kill(object);
                object->GetTransform().SetLocalScale(targetScale);
            }
    }

    Engine::Routine FaderLogosScaleAnimation::AnimateAllItemsScale(glm::vec3 targetScale, float time, std::function<void()> callback)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            // The wait comes before the tile is looked at, so an empty slot still takes its turn.
            co_await Engine::WaitSeconds{itemAnimationDelay};
            if (Engine::GameObject* object = items[i].Get())
            {
                Engine::Tweens::Kill(object);
                Engine::Tweens::Scale(object->GetTransform(), targetScale, time)->SetEase(itemAnimationEase);
            }
        }
        // Lets the last tile finish: with 5 tiles, a delay of 0.1 and a time of 1, the callback
        // comes after about 1.5 seconds.
        co_await Engine::WaitSeconds{time};
        if (callback)
            callback();
    }
}
