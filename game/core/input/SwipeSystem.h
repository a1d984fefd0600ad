#pragma once

#include "engine/core/Event.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/core/input/SwipeData.h"

#include <glm/glm.hpp>

// Classifies a press-release pair into one of eight directions.
class SwipeSystem : public SceneSingleton<SwipeSystem>
{
public:
    // Not normalised: the diagonals have length sqrt(2), which widens the axis sectors.
    struct GetCardinalDirections
    {
        static constexpr glm::vec2 Up{0, 1};
        static constexpr glm::vec2 Down{0, -1};
        static constexpr glm::vec2 Right{1, 0};
        static constexpr glm::vec2 Left{-1, 0};
        static constexpr glm::vec2 UpRight{1, 1};
        static constexpr glm::vec2 UpLeft{-1, 1};
        static constexpr glm::vec2 DownRight{1, -1};
        static constexpr glm::vec2 DownLeft{-1, -1};
    };

    Engine::Event<const SwipeData&> OnSwipe;

    void OnEnable() override;
    void OnDisable() override;

    static SwipeDirection FindSwipeDirection(glm::vec2 swipe);
    // Classifies start -> end (screen pixels, y up) and raises OnSwipe.
    void Detect(glm::vec2 start, glm::vec2 end);

private:
    glm::vec2 CurrentPointer() const;

    glm::vec3 startTouchPosition{0.0f};
    glm::vec3 endTouchPosition{0.0f};
    Engine::Subscription touchSubscription;
    Engine::Subscription releaseSubscription;
};
