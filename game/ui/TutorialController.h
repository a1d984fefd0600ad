#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/TutorialItem.h"

#include <vector>

class InputSystem;

namespace Morvane::UI
{
    // Shows the hand hint of the level being loaded (the item at the stored level number) and
    // hides it at the player's first touch; none once the save says the player has bought the
    // first machine, which they walked to.
    class TutorialController : public Engine::Component
    {
    public:
        void Start() override;
        void Update() override;
        void OnDestroy() override;

        void ShowTutorial(int levelNumber);
        void HideTutorial();

        int CurrentTutorialNumber() const { return currentTutorialNumber; }
        bool IsPlaying() const;
        const std::vector<Engine::Ref<TutorialItem>>& Items() const { return tutorialItems; }

        static void Reflect(Engine::TypeBuilder<TutorialController>& type)
        {
            type.Field("tutorialItems", &TutorialController::tutorialItems);
        }

    private:
        // The touch surface lives in the level's HUD, which comes and goes with each level.
        void FollowTouchSurface();

        std::vector<Engine::Ref<TutorialItem>> tutorialItems;
        int currentTutorialNumber = 0;
        Engine::Subscription levelLoadingSubscription;
        Engine::Subscription touchSubscription;
        Engine::Ref<InputSystem> touchSurface;
    };
}
