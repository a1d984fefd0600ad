/*
 * Drives the level cycle through events. OnShowFadeUI asks for the screen to be covered; whoever
 * covers it calls InvokeOnStartLevelLoading, which announces the stored level number. When the
 * levels controller reports the scene loaded, that is passed on as OnLevelLoaded.
 */
#include "game/core/flow/GameC.h"

#include "engine/core/World.h"
#include "game/core/flow/LevelsController.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/Taptic.h"

void GameC::Start()
{
    if (LevelsController* levels = LevelsController::Instance())
        levelLoadedSubscription = Engine::Subscription(levels->OnLevelLoaded, [this](int sceneId) { InvokeOnLevelLoaded(sceneId); });
    GetWorld().GetTime().SetTargetFrameRate(60);
    AnalyticsHelper::Init();
    // Deferred so that components whose Start runs after this one can still subscribe before the
    // first fade is requested.
    CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] { DeferredStart(); });
}

void GameC::OnDestroy() { levelLoadedSubscription.Release(); }

void GameC::DeferredStart()
{
    OnInitCompleted.Invoke();
    SLS::Save();
    OnShowFadeUI.Invoke();
}

void GameC::LevelStart() { OnLevelStarted.Invoke(); }

void GameC::LevelEnd(bool playerWin)
{
    if (playerWin)
    {
        Taptic::Success();
        AnalyticsHelper::CompleteLevel();
    }
    else
    {
        Taptic::Failure();
        AnalyticsHelper::FailLevel();
    }
    OnLevelEnd.Invoke(playerWin);
}

void GameC::LoadLevel()
{
    SLS::Save();
    OnShowFadeUI.Invoke();
}

void GameC::NextLevel()
{
    // The number must rise before the save: with level 4 stored, 5 is saved and then announced
    // when loading starts.
    UnloadLevel(true);
    SLS::Save();
    OnShowFadeUI.Invoke();
}

void GameC::RestartLevel()
{
    // The stored number is left alone, so the same level loads again.
    SLS::Save();
    OnShowFadeUI.Invoke();
}

void GameC::UnloadLevel(bool nextLvl)
{
    // Only true has an effect, raising the stored level by one; saving is left to the caller.
    if (!nextLvl)
        return;
    if (SaveLoadData* data = SLS::Data())
        data->Game.Level.SetValue(data->Game.Level.Value() + 1);
}

void GameC::InvokeOnStartLevelLoading()
{
    SaveLoadData* data = SLS::Data();
    // Without save data the cycle starts at level 1.
    int level = data != nullptr ? data->Game.Level.Value() : 1;
    AnalyticsHelper::StartLevel();
    OnLevelStartLoading.Invoke(level);
}

void GameC::InvokeOnLevelLoaded(int sceneId)
{
    OnLevelLoaded.Invoke(sceneId);
    Taptic::Light();
}
