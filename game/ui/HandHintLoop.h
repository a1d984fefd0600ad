#pragma once

#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <memory>

namespace Morvane::UI
{
    // The looping sequence of a hand hint and the hand's scale at rest: each start kills the last
    // loop and puts the hand back at rest first, so a replayed hint never starts mid-press.
    class HandHintLoop
    {
    public:
        // A new, empty loop on the hand, the hand at its rest scale.
        Engine::Sequence& Restart(Engine::RectTransform& hand);
        // Ends the loop and puts the hand (when there is one) back at rest.
        void Stop(Engine::RectTransform* hand);
        const glm::vec3& RestScale() const { return restScale; }

    private:
        std::shared_ptr<Engine::Sequence> cycle;
        glm::vec3 restScale{1.0f};
        bool restKnown = false;
    };
}
