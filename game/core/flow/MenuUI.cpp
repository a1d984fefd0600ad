#include "game/core/flow/MenuUI.h"

#include "game/core/flow/GameC.h"

void MenuUI::Start()
{
    if (GameC* game = GameC::Instance())
        initSubscription = game->OnInitCompleted.Subscribe([this] { Init(); });
}

void MenuUI::OnDestroy()
{
    if (GameC* game = GameC::InstanceOrNull())
    {
        game->OnInitCompleted.Unsubscribe(initSubscription);
        game->OnLevelEnd.Unsubscribe(levelEndSubscription);
    }
}

void MenuUI::Init()
{
    if (GameC* game = GameC::Instance())
        levelEndSubscription = game->OnLevelEnd.Subscribe([this](bool won) { OnLevelEnd(won); });
}

void MenuUI::OnLevelEnd(bool playerWon)
{
    // The win and lose screens hang off this once the menu has them.
    ++levelEnds;
}
