// What the HUD says in the hunt zone when nothing can be caught yet or the ammunition is gone,
// and the level icon's warning pulse.
#include "engine/input/Input.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/devtools/autoplay/NavSteering.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/production/ExtractorsController.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace
{
    class HuntFeedback : public TutorialFixture
    {
    protected:
        // Walks the character on the stick until it stands in the given zone (or the time runs out).
        bool WalkInto(Zone zone, glm::vec3 to, float seconds = 20.0f)
        {
            NavSteering steering;
            steering.SetNavigation(game.World().GetService<Engine::NavigationWorld>());
            steering.SetGoal(to, 0.5f);
            PlayerController* player = SceneController::Instance()->Player();
            double time = 0.0;
            for (int i = 0; i < static_cast<int>(seconds * 60.0f) && player->CurrentZone() != zone; ++i)
            {
                game.Runtime().GetInput().SetStick(steering.Steer(player->GetTransform().Position(), time));
                game.Frame();
                time += 1.0 / 60.0;
            }
            game.Runtime().GetInput().SetStick(glm::vec2(0.0f));
            return player->CurrentZone() == zone;
        }

        static Engine::Text* Alarm() { return LevelUI::Instance()->AlarmText(); }
    };
}

TEST_F(HuntFeedback, WalkingOutToHuntWithoutAMachineSaysAMachineIsNeededFirst)
{
    StartGame(Save({}, 100));
    ASSERT_TRUE(WalkInto(Zone::Hunt, {0.0f, 0.0f, 13.0f}));
    game.Run(0.3f);
    EXPECT_TRUE(Alarm()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Alarm()->GetText(), "需要先购买提取器！");
}

TEST_F(HuntFeedback, TheOutOfAmmoWarningGoesOnceTheCharacterIsBackAtTheBase)
{
    StartGame(Save({true, true, true, true}));
    ASSERT_TRUE(WalkInto(Zone::Hunt, {0.0f, 0.0f, 13.0f}));
    EXPECT_FALSE(Alarm()->GetGameObject().ActiveSelf()) << "a machine is bought: no warning";
    // The last shot went: the hunter says so.
    HunterController* hunter = SceneController::Instance()->Player()->HunterController();
    LevelUI::Instance()->ShowWarningText(hunter->OutOfAmmoWarning());
    game.Run(0.2f);
    ASSERT_TRUE(LevelUI::Instance()->WarningRunning());
    ASSERT_TRUE(WalkInto(Zone::Cafe, {0.0f, 0.0f, 1.0f}));
    game.Run(0.6f);
    EXPECT_FALSE(LevelUI::Instance()->WarningRunning());
    EXPECT_FALSE(Alarm()->GetGameObject().ActiveSelf());
}

// The level's panel pulses its icon out to the warning scale and colour and back to rest.
TEST_F(HuntFeedback, TheLevelIconPulsesAndReturnsToItsRestingScaleAndColour)
{
    StartGame(Save({true, true, true, true}));
    HuntZoneUI* panel = LevelUI::Instance()->GetHuntZoneUI();
    ASSERT_NE(panel, nullptr);
    Engine::Image* icon = Find("HuntLevelIcon")->GetComponent<Engine::Image>();
    const glm::vec3 restScale = icon->GetTransform().LocalScale();
    const Engine::Color restColour = icon->Color();
    panel->BounceLevelIcon();
    game.Run(0.5f);
    EXPECT_LT(icon->GetTransform().LocalScale().x, restScale.x * 0.5f) << "mid-pulse";
    EXPECT_GT(icon->Color().r - icon->Color().g, 0.5f) << "warning red mid-pulse";
    game.Run(0.6f);
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, restScale.x, 1e-3f);
    EXPECT_NEAR(icon->Color().r, restColour.r, 1e-3f);
    EXPECT_NEAR(icon->Color().g, restColour.g, 1e-3f);
    EXPECT_NEAR(icon->Color().b, restColour.b, 1e-3f);
}

// While the first machine is still to buy, the pads kept out of sight do nothing: the worker pad
// behind the start must not take the 100 coins the machine needs. Once bought, they work again.
TEST_F(HuntFeedback, PadsHiddenWhileBuyingTheFirstMachineTakeNoCoins)
{
    StartGame(Save({}, 100));
    const glm::vec3 hirePad = Find("SellerHirePad")->GetTransform().Position();
    WalkInto(Zone::Hunt, hirePad, 3.0f);  // never reaches the hunt zone: just walks onto the pad
    game.Run(3.0f);
    EXPECT_EQ(Data().Game.Coins.Value(), 100);
    WalkInto(Zone::Hunt, {0.0f, 0.0f, 0.5f}, 2.0f);  // off the pad again

    SceneController::Instance()->ExtractorsController()->UnlockExtractor();
    game.Run(1.0f);
    auto* shown = dynamic_cast<PopUpUI*>(LevelUI::Instance()->NewLevelUI());
    if (shown != nullptr && shown->IsShown() && shown->CancelButton() != nullptr)
        shown->CancelButton()->Press();  // the new-level pop-up: "OK"
    game.Run(0.6f);
    WalkInto(Zone::Hunt, hirePad, 3.0f);
    game.Run(2.0f);
    EXPECT_LT(Data().Game.Coins.Value(), 100) << "a visible pad takes payment";
}
