/*
 * Answers each fade request by marking the screen covered and starting the level load within the
 * same call, and uncovers it once a level has loaded.
 */
#include "game/core/InstantSceneFader.h"

#include "game/core/GameC.h"

void InstantSceneFader::Start()
{
    covered = true;
    GameC* game = GameC::Instance();
    if (game == nullptr)
        return;
    fadeSubscription = game->OnShowFadeUI.Subscribe([this] {
        // Set before the load starts; a load finishing inside the call below would otherwise be
        // covered again afterwards.
        covered = true;
        if (GameC* live = GameC::Instance())
            live->InvokeOnStartLevelLoading();
    });
    loadedSubscription = game->OnLevelLoaded.Subscribe([this](int) { covered = false; });
}

void InstantSceneFader::OnDestroy()
{
    if (GameC* game = GameC::InstanceOrNull())
    {
        game->OnShowFadeUI.Unsubscribe(fadeSubscription);
        game->OnLevelLoaded.Unsubscribe(loadedSubscription);
    }
}
