#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ui/TutorialItem.h"

#include <glm/glm.hpp>

#include <vector>

namespace Morvane::UI
{
    // A hand that drags endlessly along a figure of eight drawn round two centres.
    class Tutorial_DragToMove : public TutorialItem
    {
    public:
        void Play() override;
        void Stop() override;

        // Points of a lemniscate of Bernoulli with the given focal distance, centred on zero:
        // the parameter runs from 0 in steps of 0.1 up to 6.21, the curve scaled by √2 × focal.
        static std::vector<glm::vec2> BernoulliLemniscate(float focalDistance);
        const std::vector<glm::vec2>& Path() const { return path; }

        static void Reflect(Engine::TypeBuilder<Tutorial_DragToMove>& type)
        {
            type.Field("hand", &Tutorial_DragToMove::hand)
                .Field("leftInfinityCenter", &Tutorial_DragToMove::leftInfinityCenter)
                .Field("rightInfinityCenter", &Tutorial_DragToMove::rightInfinityCenter)
                .Field("moveTime", &Tutorial_DragToMove::moveTime);
        }

    private:
        glm::vec2 HandPosition() const;
        void SetHandPosition(glm::vec2 position);
        static glm::vec2 PlaceOf(const Engine::GameObject& object);
        Engine::Routine Move();

        Engine::Ref<Engine::GameObject> hand;
        Engine::Ref<Engine::GameObject> leftInfinityCenter;
        Engine::Ref<Engine::GameObject> rightInfinityCenter;
        float moveTime = 2.0f;
        std::vector<glm::vec2> path;  // round the hand's resting place
        glm::vec2 rest{0.0f};
        bool restKnown = false;
        Engine::RoutineHandle moving;
    };
}
