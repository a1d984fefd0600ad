/*
 * Records where a press starts and ends and reports the direction between the two points. The
 * InputSystem events drive it: touch stores the start, release stores the end and calls Detect,
 * which raises OnSwipe. The subscriptions last from OnEnable to OnDisable.
 */
#include "game/core/input/SwipeSystem.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/input/InputSystem.h"

void SwipeSystem::OnEnable()
{
    InputSystem* input = InputSystem::InstanceOrNull();
    // InputSystem must have registered before this runs; otherwise nothing is subscribed until the
    // next OnEnable.
    if (input == nullptr)
        return;
    touchSubscription = Engine::Subscription(input->OnTouch, [this] { startTouchPosition = glm::vec3(CurrentPointer(), 0.0f); });
    releaseSubscription = Engine::Subscription(input->OnRelease,
                                               [this]
                                               {
                                                   endTouchPosition = glm::vec3(CurrentPointer(), 0.0f);
                                                   Detect(glm::vec2(startTouchPosition), glm::vec2(endTouchPosition));
                                               });
}

void SwipeSystem::OnDisable()
{
    // The handlers capture this, so they must not stay subscribed while the component is disabled.
    touchSubscription.Release();
    releaseSubscription.Release();
}

glm::vec2 SwipeSystem::CurrentPointer() const
{
    Engine::Input* input = GetWorld().GetService<Engine::Input>();
    if (input == nullptr)
        return glm::vec2(0.0f);
    glm::vec2 position = input->PointerPosition(0);
    return {position.x, static_cast<float>(input->ScreenHeight()) - position.y};
}

SwipeDirection SwipeSystem::FindSwipeDirection(glm::vec2 swipe)
{
    // Normalising a zero vector would divide by zero. A tap without movement stays zero, fails
    // each test below and gives None.
    glm::vec2 v = glm::length(swipe) > 0.00001f ? glm::normalize(swipe) : glm::vec2(0.0f);
    // About the cosine of 25 degrees, so an axis wins when the swipe lies within 25 degrees of it.
    constexpr float threshold = 0.906f;
    struct Candidate
    {
        glm::vec2 Vector;
        SwipeDirection Direction;
    };
    using D = GetCardinalDirections;
    // The axes must come before the diagonals, whose longer vectors score higher. Swipe (10, 100)
    // normalises to about (0.1, 0.995): Up scores 0.995 and wins, although UpRight would score
    // 1.09. Swipe (30, 40) becomes (0.6, 0.8), fails on the axes and reaches UpRight with 1.4.
    const Candidate order[] = {{D::Up, SwipeDirection::Up},
                               {D::Down, SwipeDirection::Down},
                               {D::Left, SwipeDirection::Left},
                               {D::Right, SwipeDirection::Right},
                               {D::UpRight, SwipeDirection::UpRight},
                               {D::UpLeft, SwipeDirection::UpLeft},
                               {D::DownLeft, SwipeDirection::DownLeft},
                               {D::DownRight, SwipeDirection::DownRight}};
    for (const Candidate& candidate : order)
        if (glm::dot(v, candidate.Vector) > threshold)
            return candidate.Direction;
    return SwipeDirection::None;
}

void SwipeSystem::Detect(glm::vec2 start, glm::vec2 end)
{
    SwipeDirection direction = FindSwipeDirection(end - start);
    // A tap is reported too, with direction None, so subscribers must expect that value.
    if (OnSwipe.HasSubscribers())
        OnSwipe.Invoke(SwipeData{start, end, direction});
}
