#pragma once

#include "engine/core/Event.h"
#include "game/core/foundation/SceneSingleton.h"

// Hub of the level cycle: start-up, fades, level loading, start and end.
class GameC : public SceneSingleton<GameC>
{
public:
    Engine::Event<> OnInitCompleted;
    Engine::Event<> OnShowFadeUI;
    Engine::Event<int> OnLevelStartLoading;  // the stored level number
    Engine::Event<int> OnLevelLoaded;        // the scene's build number
    Engine::Event<bool> OnLevelEnd;          // true when the player won
    Engine::Event<> OnLevelStarted;

    void Start() override;
    void OnDestroy() override;

    void LevelStart();
    void LevelEnd(bool playerWin);
    void LoadLevel();
    void NextLevel();
    void RestartLevel();
    void UnloadLevel(bool nextLvl);
    void InvokeOnStartLevelLoading();
    void InvokeOnLevelLoaded(int sceneId);

private:
    void DeferredStart();
    Engine::Subscription levelLoadedSubscription;
};
