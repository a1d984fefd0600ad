#pragma once

#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandHintLoop.h"
#include "game/ui/TutorialItem.h"

#include <glm/glm.hpp>

#include <memory>

namespace Morvane::UI
{
    // A hand that taps, with a ring flashing under the fingertip at the press.
    class Tutorial_TapToPlay : public TutorialItem
    {
    public:
        void Play() override;
        void Stop() override;

        static void Reflect(Engine::TypeBuilder<Tutorial_TapToPlay>& type)
        {
            type.Field("hand", &Tutorial_TapToPlay::hand)
                .Field("circle", &Tutorial_TapToPlay::circle)
                .Field("moveTime", &Tutorial_TapToPlay::moveTime)
                .Field("interval", &Tutorial_TapToPlay::interval);
        }

        float CycleDuration() const { return 2.0f * moveTime + interval; }

    private:
        Engine::Ref<Engine::RectTransform> hand;
        Engine::Ref<Engine::Image> circle;
        float moveTime = 0.5f;
        float interval = 0.5f;
        HandHintLoop loop;
    };
}
