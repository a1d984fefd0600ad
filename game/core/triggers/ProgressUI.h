/*
 * Wraps an image's fill amount behind an instant setter, an animated setter and a scale bounce.
 * The latest fill tween is kept between calls, so a new setting can stop the one before it.
 */
#pragma once

#include "engine/tween/EaseField.h"
#include "engine/ui/Image.h"
#include "game/core/foundation/ImprovedBehaviour.h"

#include <memory>

namespace Engine
{
    class Tween;
}

// The fill bar of a stand-on spot.
class ProgressUI : public ImprovedBehaviour
{
public:
    void Start() override;
    // Stops the fill animation and sets the fill at once.
    void SetProgress(float progress);
    // Animates from the current fill to progress; without an image it only stops the previous
    // tween.
    void SetProgress(float progress, float duration, Engine::Ease fillEase);
    void Bounce();
    float Progress() const;

    static void Reflect(Engine::TypeBuilder<ProgressUI>& type)
    {
        type.Field("fullBar", &ProgressUI::fullBar)
            .Field("punchPower", &ProgressUI::punchPower)
            .Field("punchDuration", &ProgressUI::punchDuration)
            .Field("punchVibrato", &ProgressUI::punchVibrato);
    }

private:
    Engine::Ref<Engine::Image> fullBar;
    float punchPower = 0.2f;
    float punchDuration = 0.3f;
    int punchVibrato = 6;
    std::shared_ptr<Engine::Tween> fillTween;
};
