/*
 * Swaps level scenes in one routine: it unloads the old ones, loads the requested one, makes it
 * active if set to, and announces it a frame later.
 */
#include "game/core/flow/SceneLevelsProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

int SceneLevelsProvider::LevelsCount() const
{
    // The main scene is not a level: 6 scenes in the build settings give 5 levels, so level
    // numbers 1 to 5 serve directly as build indices.
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    return scenes != nullptr ? scenes->SceneCountInBuildSettings() - 1 : 0;
}

void SceneLevelsProvider::LoadLevel(int number) { StartRoutine(LoadRoutine(number)); }

Engine::Routine SceneLevelsProvider::LoadRoutine(int number)
{
    Engine::World& world = GetWorld();
    auto* scenes = world.GetService<Engine::SceneManager>();
    if (scenes == nullptr)
        co_return;
    // The main scene (index 0) stays; every level scene after it goes.
    for (int i = 1; i < world.SceneCount(); ++i)
    {
        auto unload = scenes->UnloadSceneAsync(world.GetSceneAt(i));
        co_await Engine::WaitForOperation(unload);
        --i;  // the list closed up behind the unloaded scene
    }
    currentScene = number;
    auto load = scenes->LoadSceneAsync(currentScene);
    co_await Engine::WaitForOperation(load);
    // A failed load raises no event.
    if (load->Failed())
        co_return;
    // With the old levels gone, the new scene follows the main one at index 1.
    if (activateNewScene && world.SceneCount() > 1)
        world.SetActiveScene(world.GetSceneAt(1));
    co_await Engine::WaitFrame{};
    onLevelLoaded.Invoke(currentScene);
}
