#include "game/ui/TutorialController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/flow/GameC.h"
#include "game/core/input/InputSystem.h"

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
        if (Engine::Input* input = GetWorld().GetService<Engine::Input>())
            for (const Engine::PointerEvent& event : input->PointerEvents())
                if (event.Phase == Engine::PointerPhase::Down)
                {
                    HideTutorial();
                    break;
                }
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

    void TutorialController::ShowTutorial(int levelNumber)
    {
        if (levelNumber < 0 || levelNumber >= static_cast<int>(tutorialItems.size()))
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
