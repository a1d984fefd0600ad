#include "game/core/flow/MenuUI.h"

#include "game/core/flow/GameC.h"

void MenuUI::Start()
{
    if (GameC* game = GameC::Instance())
        initSubscription = Engine::Subscription(game->OnInitCompleted, [this] { Init(); });
}

void MenuUI::OnDestroy()
{
    initSubscription.Release();
    levelEndSubscription.Release();
}

void MenuUI::Init()
{
    if (GameC* game = GameC::Instance())
        levelEndSubscription = Engine::Subscription(game->OnLevelEnd, [this](bool won) { OnLevelEnd(won); });
}

void MenuUI::OnLevelEnd(bool playerWon)
{
    // The win and lose screens hang off this once the menu has them.
    ++levelEnds;
}
