/*
 * Links the game flow to the level provider on the same object: requests enter through LoadLevel
 * and results come back through OnLevelLoaded.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"

class ILevelProvider;

// Turns a stored level number into a level scene and asks its provider to load it.
class LevelsController : public SceneSingleton<LevelsController>
{
public:
    // Raised before the provider is looked up, so it does not promise that OnLevelLoaded will
    // follow.
    Engine::Event<> OnLevelLoadingStart;
    Engine::Event<int> OnLevelLoaded;  // scene build number

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int LevelsCount() const;
    void LoadLevel(int levelNumber);
    int AdjustLevelNumber(int levelNumber) const;
    void TriggerEvent(int sceneId);

    int LevelOffset() const { return levelOffset; }
    void SetLevelOffset(int value);

    static void Reflect(Engine::TypeBuilder<LevelsController>& type) { type.Field("levelOffset", &LevelsController::levelOffset); }

private:
    ILevelProvider* Provider() const;

    // Reflection writes this directly, so Awake passes it through SetLevelOffset once the level
    // count is known.
    int levelOffset = 0;
    Engine::Ref<Engine::Component> providerComponent;
    ILevelProvider* levelProvider = nullptr;
    Engine::Subscription providerSubscription;
    Engine::Subscription startLoadingSubscription;
};
