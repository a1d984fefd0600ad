/*
 * Settings for one element's appearance: by default a value bounces from 0 to 1 over 0.3 after a
 * delay of 0.2.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"

// One element of a screen's staggered pop-in.
struct UIElementAppearData
{
    // Refers to the game object, not to its transform.
    Engine::Ref<Engine::GameObject> elementTransform;
    float startValue = 0.0f;
    float endValue = 1.0f;
    float appearElementTime = 0.3f;
    float appearElementDelay = 0.2f;
    Engine::Ease appearElementEase = Engine::Ease::OutBounce;
};
