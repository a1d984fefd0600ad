/*
 * Implements the level provider interface with the engine's scene manager; LoadLevel only starts a
 * routine, so callers learn of the finished load through OnLevelLoaded.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/flow/ILevelProvider.h"

// Loads level scenes additively beside the main scene, unloading the previous one first.
class SceneLevelsProvider : public Engine::Component, public ILevelProvider
{
public:
    Engine::Event<int>& OnLevelLoaded() override { return onLevelLoaded; }
    int LevelsCount() const override;
    void LoadLevel(int number) override;
    int CurrentScene() const { return currentScene; }

    static void Reflect(Engine::TypeBuilder<SceneLevelsProvider>& type)
    {
        type.Field("activateNewScene", &SceneLevelsProvider::activateNewScene);
    }

private:
    Engine::Routine LoadRoutine(int number);

    bool activateNewScene = true;
    // Build index last requested, set before its load begins, so that scene may not be loaded yet.
    int currentScene = 0;
    Engine::Event<int> onLevelLoaded;
};
