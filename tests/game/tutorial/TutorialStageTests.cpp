#include "engine/core/Transform.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/SellController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/game/tutorial/TutorialFixture.h"

#include <glm/glm.hpp>

namespace
{
    using Stage = TutorialManager::Stage;

    struct ResumeCase
    {
        const char* name;
        TutorialFixture::Flags flags;
        int machines;
        Stage stage;
        std::string text;
        const char* lineTarget;  // "" for no line, "zombie" for any catchable zombie
        bool grassHint;
        float hiddenScale;  // of the objects kept out of sight while buying the first machine
    };
}

TEST_F(TutorialFixture, EachSaveResumesAtItsFirstUnfinishedPart)
{
    const ResumeCase cases[] = {
        {"first launch", {}, 0, Stage::Purchase, "购买提取器！", "ExtractorPayPad", false, 0.0f},
        {"quit after buying the machine", {true}, 1, Stage::Hunt, "猎杀僵尸！", "zombie", false, 1.0f},
        {"a machine in the save but its stage not recorded", {}, 1, Stage::Hunt, "猎杀僵尸！", "zombie", false, 1.0f},
        {"basic tutorial done", {true, true}, 1, Stage::None, "", "", true, 1.0f},
        {"everything done", {true, true, true, true}, 1, Stage::None, "", "", false, 1.0f},
    };
    for (const ResumeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        game = ShippedGame();
        StartGame(Save(c.flags, 0, c.machines));
        TutorialManager* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr);
        game.Run(0.6f);  // past the text's fade-in
        EXPECT_EQ(tutorial->CurrentStage(), c.stage);
        EXPECT_EQ(HudText(), c.text);
        EXPECT_EQ(tutorial->IsGrassHintRunning(), c.grassHint);
        const std::string target = c.lineTarget;
        EXPECT_EQ(tutorial->IsPathOn(), !target.empty());
        Engine::GameObject* line = Find("TutorialPath");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ActiveSelf(), !target.empty());
        if (target == "zombie")
        {
            Zombie* zombie = tutorial->PathTarget() != nullptr ? tutorial->PathTarget()->GetComponent<Zombie>() : nullptr;
            ASSERT_NE(zombie, nullptr);
            EXPECT_EQ(zombie->Level(), 0);
        }
        else if (!target.empty())
        {
            ASSERT_NE(tutorial->PathTarget(), nullptr);
            EXPECT_EQ(tutorial->PathTarget()->Name(), target);
            // Both ends sit at the line's height: the far one over the target, the near one over the character.
            const auto& points = tutorial->PathLine()->Points;
            ASSERT_EQ(points.size(), 2u);
            glm::vec3 far = tutorial->PathTarget()->GetTransform().Position();
            glm::vec3 near = SceneController::Instance()->Player()->GetTransform().Position();
            EXPECT_NEAR(points[0].x, far.x, 1e-3f);
            EXPECT_NEAR(points[0].z, far.z, 1e-3f);
            // The near end starts a step ahead of the character, on the way to the target.
            const glm::vec2 start(points[1].x, points[1].z);
            const glm::vec2 feet(near.x, near.z);
            const glm::vec2 goal(far.x, far.z);
            EXPECT_NEAR(glm::distance(start, feet), 0.7f, 1e-3f);
            EXPECT_NEAR(glm::distance(start, goal) + 0.7f, glm::distance(feet, goal), 1e-3f);
            EXPECT_FLOAT_EQ(points[0].y, 0.5f);
            EXPECT_FLOAT_EQ(points[1].y, 0.5f);
        }
        EXPECT_NEAR(Find("PlayerUpgradePad")->GetTransform().LocalScale().x, c.hiddenScale, 1e-4f);
        EXPECT_TRUE(Data().Game.IsPurchaseTutorialComplete.Value() || c.stage == Stage::Purchase);
    }
}

TEST_F(TutorialFixture, BuyingTheFirstMachineGrowsTheHiddenPadsBackAndPointsAtAZombieASecondLater)
{
    StartGame(Save({}, 100));
    TutorialManager* tutorial = Tutorial();
    ASSERT_EQ(tutorial->CurrentStage(), Stage::Purchase);
    auto* machines = SceneController::Instance()->ExtractorsController();
    machines->UnlockExtractor();
    EXPECT_TRUE(Data().Game.IsPurchaseTutorialComplete.Value());
    EXPECT_FALSE(tutorial->IsPathOn());
    game.Run(0.25f);
    const float growing = Find("WeaponUpgradePad")->GetTransform().LocalScale().x;
    EXPECT_GT(growing, 0.2f);
    EXPECT_LT(growing, 1.0f);
    game.Run(0.5f);
    EXPECT_NEAR(Find("WeaponUpgradePad")->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::None);
    game.Run(0.5f);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::Hunt);
    EXPECT_TRUE(tutorial->IsPathOn());
    game.Run(0.6f);
    EXPECT_EQ(HudText(), "猎杀僵尸！");
}

TEST_F(TutorialFixture, HuntLinePointsAtTheNextZombieOnceItsOwnIsCaught)
{
    StartGame(Save({true}));
    TutorialManager* tutorial = Tutorial();
    ASSERT_EQ(tutorial->CurrentStage(), Stage::Hunt);
    game.Run(0.1f);
    Engine::GameObject* first = tutorial->PathTarget();
    ASSERT_NE(first, nullptr);
    Zombie* caught = first->GetComponent<Zombie>();
    ASSERT_NE(caught, nullptr);
    // Caught by someone else (an assistant's harpoon kills it the same way).
    caught->Kill();
    game.Run(0.1f);
    Engine::GameObject* next = tutorial->PathTarget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    Zombie* zombie = next->GetComponent<Zombie>();
    ASSERT_NE(zombie, nullptr);
    EXPECT_FALSE(zombie->IsDead());
    EXPECT_EQ(zombie->Level(), 0);
    EXPECT_NEAR(tutorial->PathLine()->Points[0].x, next->GetTransform().Position().x, 1e-3f);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::Hunt) << "only a shot ends the stage";
}

TEST_F(TutorialFixture, UpgradePromptFollowsTheCoinsAndEndsWithEitherUpgrade)
{
    struct Step
    {
        int coins;
        bool shown;
    };
    // The first machine's two upgrades both cost 100 at level 0.
    const Step steps[] = {{50, false}, {99, false}, {100, true}, {40, true}, {250, true}};
    for (const char* which : {"Capacity", "Income"})
    {
        SCOPED_TRACE(which);
        game = ShippedGame();
        StartGame(Save({true, true, true}, 0));
        TutorialManager* tutorial = Tutorial();
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.coins);
            Data().Game.Coins.SetValue(step.coins);
            game.Run(0.6f);
            EXPECT_EQ(tutorial->IsUpgradePromptShown(), step.shown);
            EXPECT_EQ(HudText(), step.shown ? "升级提取器！" : "");
            EXPECT_EQ(tutorial->IsPathOn(), step.shown);
        }
        ASSERT_NE(tutorial->PathTarget(), nullptr);
        EXPECT_EQ(tutorial->PathTarget()->Name(), "UpgradePad");
        ExtractorData& first = *Data().UpgradeData.ExtractorsData.Extractors[0];
        (std::string(which) == "Capacity" ? first.Capacity : first.Income).SetValue(1);
        game.Run(0.6f);
        EXPECT_TRUE(Data().Game.IsUpgradeTutorialComplete.Value());
        EXPECT_FALSE(tutorial->IsPathOn());
        EXPECT_EQ(HudText(), "");
        Data().Game.Coins.SetValue(5000);
        game.Run(0.6f);
        EXPECT_FALSE(tutorial->IsUpgradePromptShown()) << "a finished prompt never returns";
    }
}

TEST_F(TutorialFixture, GrassHintEndsOnEnteringGrassNotOnLeavingIt)
{
    StartGame(Save({true, true}));
    TutorialManager* tutorial = Tutorial();
    ASSERT_TRUE(tutorial->IsGrassHintRunning());
    Engine::GameObject* arrow = Find("GrassArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveSelf());
    const float restY = arrow->GetTransform().LocalPosition().y;
    game.Run(0.5f);
    EXPECT_GT(arrow->GetTransform().LocalScale().x, 0.9f);
    EXPECT_GT(arrow->GetTransform().LocalPosition().y, restY + 0.05f) << "bobbing";

    Engine::Event<bool>* grass = SceneController::Instance()->Player()->GrassEvent();
    ASSERT_NE(grass, nullptr);
    grass->Invoke(false);
    game.Run(0.1f);
    EXPECT_TRUE(tutorial->IsGrassHintRunning());
    EXPECT_FALSE(Data().Game.IsGrassTutorialComplete.Value());
    grass->Invoke(true);
    EXPECT_FALSE(tutorial->IsGrassHintRunning());
    EXPECT_TRUE(Data().Game.IsGrassTutorialComplete.Value());
    game.Run(1.0f);
    EXPECT_EQ(Find("GrassArrow"), nullptr);
    EXPECT_EQ(HudText(), "") << "the grass hint shows no text";
}

// The stages hear the game's own events in order; a sale made before the sell stage has even
// started (the counter is a few steps from the machine) still ends the tutorial.
TEST_F(TutorialFixture, EachStageWaitsForItsEventAndASaleDuringThePauseCounts)
{
    for (bool early : {false, true})
    {
        SCOPED_TRACE(early ? "sold during the pause" : "sold once asked");
        game = ShippedGame();
        StartGame(Save({true}));
        TutorialManager* tutorial = Tutorial();
        SceneController* level = SceneController::Instance();
        PlayerController* player = level->Player();
        ASSERT_EQ(tutorial->CurrentStage(), Stage::Hunt);
        level->Collector()->OnZombieAdded.Invoke();  // out of turn: ignored
        player->HunterController()->OnShot.Invoke(glm::vec3(0, 0, 1));
        game.Run(1.1f);
        ASSERT_EQ(tutorial->CurrentStage(), Stage::DragToBase);
        level->Collector()->OnZombieAdded.Invoke();
        game.Run(1.1f);
        ASSERT_EQ(tutorial->CurrentStage(), Stage::WaitForJuice);
        EXPECT_FALSE(tutorial->IsPathOn()) << "nowhere to go while the juice is made";
        Extractor* first = level->ExtractorsController()->GetExtractor(0);
        first->OnProduced.Invoke(*first);
        ASSERT_EQ(tutorial->CurrentStage(), Stage::PickUp) << "straight on, no pause";
        player->ProductStack().OnItemAdded.Invoke();
        if (early)
            level->SellController()->OnDelivered.Invoke();
        game.Run(1.1f);
        if (!early)
        {
            ASSERT_EQ(tutorial->CurrentStage(), Stage::Sell);
            EXPECT_FALSE(Data().Game.IsBasicTutorialComplete.Value());
            level->SellController()->OnDelivered.Invoke();
        }
        EXPECT_EQ(tutorial->CurrentStage(), Stage::None);
        EXPECT_TRUE(Data().Game.IsBasicTutorialComplete.Value());
        game.Run(0.6f);
        EXPECT_EQ(HudText(), "");
    }
}
