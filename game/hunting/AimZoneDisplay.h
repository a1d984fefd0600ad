#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"

namespace Engine
{
    class GameObject;
}

// The ring on the ground around the player while the hunter aims: it grows in and shrinks away.
// The object and its timing are the hunter's fields.
class AimZoneDisplay
{
public:
    AimZoneDisplay(const Engine::Ref<Engine::GameObject>& zone, const float& duration, const Engine::AnimationCurve& curve)
        : zone(zone), duration(duration), curve(curve)
    {
    }

    void HideInstant();
    void Show();
    void Hide();

private:
    const Engine::Ref<Engine::GameObject>& zone;
    const float& duration;
    const Engine::AnimationCurve& curve;
};
