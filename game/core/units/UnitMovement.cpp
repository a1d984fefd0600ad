/*
 * Walks a unit over the navigation mesh with routines that other routines can wait on. GoToPoint
 * optionally turns the unit first, then gives the agent a destination and waits until the unit is
 * near it; the callback overload wraps the same routine. The stage in progress is stored in
 * currentCoroutine, which lets StopMovement end it, along with the object's tweens. The priority
 * setters and CanReachPoint work apart from that flow.
 */
#include "game/core/units/UnitMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/tween/Tweens.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/foundation/Extensions.h"

#include <glm/gtc/quaternion.hpp>

void UnitMovement::Awake()
{
    // An agent that is already set is kept; the object's own is the fallback.
    if (agent.Get() == nullptr)
        agent = GetComponent<Engine::NavMeshAgent>();
}

Engine::Routine UnitMovement::GoToPoint(glm::vec3 target, std::optional<glm::vec3> facingDirection)
{
    if (facingDirection)
    {
        // Height is dropped so the unit turns about the vertical axis and does not tilt toward a
        // higher or lower target.
        glm::vec3 direction = Extensions::WithY(target - GetTransform().Position(), 0.0f);
        currentCoroutine = StartRoutine(FaceDirection(direction));
        co_await Engine::WaitRoutine{currentCoroutine};
    }
    Engine::NavMeshAgent* walker = agent.Get();
    if (walker == nullptr)
        co_return;
    walker->SetDestination(target);
    // Waits on the destination read back from the agent, not on target, so arrival is judged by
    // the point the agent holds.
    currentCoroutine = StartRoutine(CheckDestination(walker->Destination()));
    co_await Engine::WaitRoutine{currentCoroutine};
}

void UnitMovement::GoToPoint(glm::vec3 target, std::optional<glm::vec3> facingDirection, std::function<void()> callback)
{
    // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
    // while captures would be gone once this function returns with the routine still suspended.
    auto run = [](UnitMovement* self, glm::vec3 point, std::optional<glm::vec3> facing, std::function<void()> done) -> Engine::Routine
    {
        co_await self->GoToPoint(point, facing);
        if (done)
            done();
    };
    StartRoutine(run(this, target, facingDirection, std::move(callback)));
}

Engine::Routine UnitMovement::FaceDirection(glm::vec3 direction)
{
    Engine::NavMeshAgent* walker = agent.Get();
    // The agent is held still while the unit turns; the tween's completion releases it, and so
    // does StopMovement.
    if (walker != nullptr)
        walker->SetIsStopped(true);
    // A near-zero vector cannot be normalized, so the turn is skipped and the agent released. The
    // bound is on the squared length: 1e-8 means a length of 0.0001.
    if (glm::dot(direction, direction) < 1e-8f)
    {
        if (walker != nullptr)
            walker->SetIsStopped(false);
        co_return;
    }
    glm::quat look = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
    auto turn = Engine::Tweens::Rotate(GetTransform(), look, rotationDuration);
    turn->SetEase(rotationEase);
    Engine::Ref<Engine::NavMeshAgent> released(walker);
    turn->OnComplete(
        [released]
        {
            if (auto* live = released.Get())
                live->SetIsStopped(false);
        });
    co_await turn->WaitForCompletion();
}

Engine::Routine UnitMovement::CheckDestination(glm::vec3 destination)
{
    Engine::NavMeshAgent* walker = agent.Get();
    float threshold = (walker != nullptr ? walker->StoppingDistance() : 0.0f) * deltaCritical;
    // Squared to match the squared distance below: a stopping distance of 0.5 with a deltaCritical
    // of 1.2 gives 0.6 * 0.6 = 0.36.
    float limit = threshold * threshold;
    Engine::Transform* transform = &GetTransform();
    co_await Engine::WaitUntil{[transform, destination, limit]
                               {
                                   glm::vec3 offset = destination - transform->Position();
                                   return glm::dot(offset, offset) < limit;
                               }};
}

void UnitMovement::StopMovement()
{
    StopRoutine(currentCoroutine);
    currentCoroutine = {};
    if (Engine::NavMeshAgent* walker = agent.Get())
    {
        // Aiming the agent at its own position ends the walk without leaving it in the stopped
        // state.
        walker->SetDestination(GetTransform().Position());
        Engine::Tweens::Kill(&GetGameObject());
        walker->SetIsStopped(false);
    }
    else
    {
        Engine::Tweens::Kill(&GetGameObject());
    }
}

bool UnitMovement::CanReachPoint(glm::vec3 point) const
{
    auto* navigation = GetWorld().GetService<Engine::NavigationWorld>();
    Engine::NavMeshHit hit;
    // True when the mesh has a point within 1 unit of the given one; no path from the unit is
    // computed. Without a navigation service the answer is false.
    return navigation != nullptr && navigation->SamplePosition(point, 1.0f, hit);
}

void UnitMovement::SetHighPriority()
{
    if (Engine::NavMeshAgent* walker = agent.Get())
        walker->SetAvoidancePriority(HighPriority);
}

void UnitMovement::SetLowPriority()
{
    if (Engine::NavMeshAgent* walker = agent.Get())
        walker->SetAvoidancePriority(LowPriority);
}

void UnitMovement::SetRandomPriority()
{
    // Draws from between the two fixed priorities, so units sharing a space tend to differ in who
    // gives way.
    if (Engine::NavMeshAgent* walker = agent.Get())
        walker->SetAvoidancePriority(GetWorld().GetRandom().Range(HighPriority, LowPriority));
}
