/*
 * Declares the component that drives a unit through its NavMeshAgent. Walking, turning and the
 * arrival check are routines, so one GoToPoint hands its routine to the caller while the other
 * returns nothing and takes a callback. The tuning fields and the agent reference are registered
 * by Reflect, whereas the routine handle is left out of it.
 */
#pragma once

#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "game/core/foundation/ImprovedBehaviour.h"

#include <functional>
#include <optional>

// Walks a unit on the navigation mesh: turn to face, walk to a point, wait for arrival.
class UnitMovement : public ImprovedBehaviour
{
public:
    // A smaller number means a higher priority: 25 ranks above 50, and 50 above 75.
    static constexpr int HighPriority = 25;
    static constexpr int DefaultPriority = 50;
    static constexpr int LowPriority = 75;

    void Awake() override;

    // A routine for the caller to run and wait on.
    Engine::Routine GoToPoint(glm::vec3 target, std::optional<glm::vec3> facingDirection);
    void GoToPoint(glm::vec3 target, std::optional<glm::vec3> facingDirection, std::function<void()> callback);
    Engine::Routine FaceDirection(glm::vec3 direction);
    Engine::Routine CheckDestination(glm::vec3 destination);
    void StopMovement();
    bool CanReachPoint(glm::vec3 point) const;
    void SetHighPriority();
    void SetLowPriority();
    void SetRandomPriority();

    // Null when the reference points at no agent.
    Engine::NavMeshAgent* Agent() const { return agent.Get(); }
    float DeltaCritical() const { return deltaCritical; }

    static void Reflect(Engine::TypeBuilder<UnitMovement>& type)
    {
        type.Field("deltaCritical", &UnitMovement::deltaCritical)
            .Field("agent", &UnitMovement::agent)
            .Field("rotationDuration", &UnitMovement::rotationDuration)
            .Field("rotationEase", &UnitMovement::rotationEase);
    }

private:
    float deltaCritical = 1.25f;
    Engine::Ref<Engine::NavMeshAgent> agent;
    float rotationDuration = 1.0f;
    Engine::Ease rotationEase = Engine::Ease::InOutCubic;
    Engine::RoutineHandle currentCoroutine;
};
