#pragma once

#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "game/ui/TutorialItem.h"

#include <memory>

namespace Morvane::UI
{
    // A hand that swipes out to the left and to the right from the middle, fading as it goes.
    class Tutorial_Swipe : public TutorialItem
    {
    public:
        void Play() override;
        void Stop() override;

        static void Reflect(Engine::TypeBuilder<Tutorial_Swipe>& type)
        {
            type.Field("hand", &Tutorial_Swipe::hand).Field("moveTime", &Tutorial_Swipe::moveTime);
        }

    private:
        Engine::Ref<Engine::Image> hand;
        float moveTime = 1.0f;
        std::shared_ptr<Engine::Sequence> cycle;
    };
}
