#include "game/ui/TutorialController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/flow/GameC.h"
#include "game/core/input/InputSystem.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

namespace Morvane::UI
{
    void TutorialController::Start()
    {
        if (GameC* game = GameC::InstanceOrNull())
            levelLoadingSubscription = Engine::Subscription(game->OnLevelStartLoading, [this](int level) { ShowTutorial(level); });
        FollowTouchSurface();
        for (const auto& item : tutorialItems)
            if (TutorialItem* hint = item.Get())
                hint->Stop();
    }

    void TutorialController::Update()
    {
        FollowTouchSurface();
        // A finger that lands on the joystick (or any control) never reaches the touch surface,
        // yet it is the player's first touch all the same.
        Engine::Input* input = GetWorld().GetService<Engine::Input>();
        if (input == nullptr || !IsPlaying())
            return;
        bool moved = glm::length(input->Stick()) > 0.1f;  // a game controller, or a player at the keys
        for (const char* key : {"W", "A", "S", "D", "Up", "Down", "Left", "Right"})
            moved = moved || input->GetKeyDown(key);
        for (const Engine::PointerEvent& event : input->PointerEvents())
            moved = moved || event.Phase == Engine::PointerPhase::Down;
        if (moved)
            HideTutorial();
    }

    void TutorialController::OnDestroy()
    {
        levelLoadingSubscription.Release();
        touchSubscription.Release();
    }

    void TutorialController::FollowTouchSurface()
    {
        InputSystem* surface = InputSystem::InstanceOrNull();
        if (surface == touchSurface.Get() && (surface == nullptr || touchSubscription.Active()))
            return;
        touchSubscription.Release();
        touchSurface = Engine::Ref<InputSystem>(surface);
        if (surface != nullptr)
            touchSubscription = Engine::Subscription(surface->OnTouch, [this] { HideTutorial(); });
    }

    bool TutorialController::IsPlaying() const
    {
        if (currentTutorialNumber < 0 || currentTutorialNumber >= static_cast<int>(tutorialItems.size()))
            return false;
        TutorialItem* hint = tutorialItems[static_cast<size_t>(currentTutorialNumber)].Get();
        return hint != nullptr && hint->GetGameObject().ActiveSelf();
    }

    void TutorialController::ShowTutorial(int levelNumber)
    {
        if (levelNumber < 0 || levelNumber >= static_cast<int>(tutorialItems.size()))
            return;
        // Every hint teaches moving. A player who has walked to the first machine and bought it
        // has learnt that, so the hints stop for good, as the level's own tutorial does; one who
        // has only tapped buttons still sees the level's hint. The purchase flag is set only once
        // the level is in, so a bought machine in the save counts as well.
        if (const SaveLoadData* data = SLS::Data();
            data != nullptr && (data->Game.IsPurchaseTutorialComplete.Value() || !data->UpgradeData.ExtractorsData.Extractors.empty()))
            return;
        currentTutorialNumber = levelNumber;
        if (TutorialItem* hint = tutorialItems[static_cast<size_t>(levelNumber)].Get())
            hint->Play();
    }

    void TutorialController::HideTutorial()
    {
        if (tutorialItems.empty())
            return;
        if (TutorialItem* hint = tutorialItems[static_cast<size_t>(currentTutorialNumber)].Get())
            hint->Stop();
    }
}
