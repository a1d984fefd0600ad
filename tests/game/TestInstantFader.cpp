/*
 * Answers a fade request by marking the screen covered and starting the level load in the same
 * call, then uncovers when the level is loaded. Start subscribes to both events and OnDestroy
 * takes both subscriptions back.
 */
#include "tests/game/TestInstantFader.h"

#include "game/core/flow/GameC.h"

void TestInstantFader::Start()
{
    GameC* game = GameC::Instance();
    if (game == nullptr)
        return;
    fadeSubscription = game->OnShowFadeUI.Subscribe(
        [this]
        {
            // Set before the load is started, so that a load finishing inside the call below
            // leaves covered false.
            covered = true;
            if (GameC* live = GameC::Instance())
                live->InvokeOnStartLevelLoading();
        });
    loadedSubscription = game->OnLevelLoaded.Subscribe([this](int) { covered = false; });
}

void TestInstantFader::OnDestroy()
{
    // The handlers capture this, so they must not stay subscribed once the component is gone.
    if (GameC* game = GameC::InstanceOrNull())
    {
        game->OnShowFadeUI.Unsubscribe(fadeSubscription);
        game->OnLevelLoaded.Unsubscribe(loadedSubscription);
    }
}
