#pragma once

#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandHintLoop.h"
#include "game/ui/TutorialItem.h"

#include <glm/glm.hpp>

#include <memory>

namespace Morvane::UI
{
    // A hand that presses, slides left, right and back to the middle, and lets go, over and over.
    class Tutorial_HoldToMove : public TutorialItem
    {
    public:
        void Play() override;
        void Stop() override;

        static void Reflect(Engine::TypeBuilder<Tutorial_HoldToMove>& type)
        {
            type.Field("hand", &Tutorial_HoldToMove::hand)
                .Field("moveTime", &Tutorial_HoldToMove::moveTime)
                .Field("pressTime", &Tutorial_HoldToMove::pressTime)
                .Field("interval", &Tutorial_HoldToMove::interval);
        }

        float CycleDuration() const { return interval + 2.0f * moveTime + 2.0f * pressTime; }

    private:
        Engine::Ref<Engine::RectTransform> hand;
        float moveTime = 1.0f;
        float pressTime = 0.25f;
        float interval = 0.5f;
        HandHintLoop loop;
    };
}
