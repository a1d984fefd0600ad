/*
 * Serves random draws from the current world's generator, tests camera visibility and runs groups
 * of routines. WaitAll starts the whole group on the owner first and waits afterwards, so the
 * routines overlap.
 */
#include "game/core/foundation/Extensions.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace
{
    Engine::Routine WaitForHandles(std::vector<Engine::RoutineHandle> handles)
    {
        // Waiting in turn costs no extra time because the routines already run: lengths of 3, 1
        // and 2 seconds end after about 3. An empty list ends without waiting.
        for (const auto& handle : handles)
            co_await Engine::WaitRoutine{handle};
    }
}

Engine::Random& Extensions::Rng() { return Engine::World::Current()->GetRandom(); }

bool Extensions::RandomBool(float probability)
{
    float clamped = std::clamp(probability, 0.0f, 1.0f);
    return Rng().Value() < clamped;
}

bool Extensions::SeenByAnyCamera(const Engine::MeshRenderer& renderer)
{
    Engine::World& world = renderer.GetWorld();
    float aspect = 9.0f / 16.0f;
    // A zero height keeps the fallback aspect and avoids a division by zero.
    if (auto* input = world.GetService<Engine::Input>(); input != nullptr && input->ScreenHeight() > 0)
        aspect = static_cast<float>(input->ScreenWidth()) / static_cast<float>(input->ScreenHeight());
    return Engine::Camera::VisibleToAnyCamera(world, renderer, aspect);
}

Engine::Routine Extensions::WaitAll(Engine::Component* owner, std::vector<Engine::Routine> routines)
{
    std::vector<Engine::RoutineHandle> handles;
    handles.reserve(routines.size());
    for (auto& routine : routines)
        handles.push_back(owner->StartRoutine(std::move(routine)));
    return WaitForHandles(std::move(handles));
}
