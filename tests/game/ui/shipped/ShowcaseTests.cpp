#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "game/hud/LevelUI.h"
#include "game/hud/PopUpUI.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/NewWorkerScene.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <string>

// Buying the first machine while standing on its pay pad: the new machine's upgrade pad appears
// under the player, and the showcase that the purchase brings keeps the screen to itself instead
// of the upgrade shop opening over its window.
TEST(Showcase, ThePurchaseShowcaseIsNotCoveredByTheNewMachinesShop)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(6, &error)) << error;
    game.Run(2.0f);
    Engine::World& world = game.World();
    Engine::GameObject* pad = world.Find("ExtractorPayPad");
    Engine::GameObject* stage = world.Find("NewWorkerStage");
    ASSERT_TRUE(pad != nullptr && stage != nullptr);
    NewWorkerScene* showcase = stage->GetComponent<NewWorkerScene>();
    SceneController::InstanceOrNull()->Player()->GetTransform().SetPosition(pad->GetTransform().Position());
    for (int i = 0; i < 60 * 8 && showcase->SpawnedWorker() == nullptr; ++i)
        game.Frame();
    ASSERT_NE(showcase->SpawnedWorker(), nullptr) << "the purchase brought the showcase";

    LevelUI* hud = LevelUI::Instance();
    ASSERT_TRUE(hud != nullptr && hud->NewLevelUI() != nullptr && hud->ExtractorUpgradeUI() != nullptr);
    // Where the player stood when paying: the new machine's upgrade pad, beside the pay pad.
    Engine::GameObject* upgradePad = world.Find("UpgradePad");
    ASSERT_NE(upgradePad, nullptr);
    SceneController::InstanceOrNull()->Player()->GetTransform().SetPosition(upgradePad->GetTransform().Position());
    // Long past the pad's standing delay, with the player still on it.
    for (int i = 0; i < 60 * 4; ++i)
    {
        game.Frame();
        ASSERT_TRUE(hud->NewLevelUI()->IsShown()) << "the showcase stays until its button is pressed";
        ASSERT_FALSE(hud->ExtractorUpgradeUI()->IsShown()) << "the shop opened over the showcase after " << i << " frames";
    }
}

// The scene's floating labels are drawn over every model, so while the showcase shows its worker
// they are away (the pay pad's price would show through the window), and they come back with the
// pop-up's button.
TEST(Showcase, TheScenesFloatingLabelsStayOutOfTheWindowUntilTheButton)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(6, &error)) << error;
    game.Run(2.0f);
    Engine::World& world = game.World();
    auto floating = [&]
    {
        int shown = 0;
        for (Engine::Canvas* canvas : Engine::CanvasRegistry::Of(world).Canvases())
            shown += canvas->Mode == Engine::CanvasMode::WorldSpace && canvas->IsActiveAndEnabled() ? 1 : 0;
        return shown;
    };
    const int before = floating();
    ASSERT_GT(before, 0);
    Engine::GameObject* pad = world.Find("ExtractorPayPad");
    NewWorkerScene* showcase = world.Find("NewWorkerStage")->GetComponent<NewWorkerScene>();
    SceneController::InstanceOrNull()->Player()->GetTransform().SetPosition(pad->GetTransform().Position());
    for (int i = 0; i < 60 * 8 && showcase->SpawnedWorker() == nullptr; ++i)
        game.Frame();
    ASSERT_NE(showcase->SpawnedWorker(), nullptr);
    game.Run(1.0f);
    EXPECT_EQ(floating(), 0);

    PlayerFinger finger(game);
    finger.Tap("NewLevelOk");
    game.Run(1.5f);
    EXPECT_EQ(showcase->SpawnedWorker(), nullptr);
    EXPECT_GE(floating(), before) << "the pay pad's sign and the new machine's labels are back";
}
