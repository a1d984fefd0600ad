#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Game.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/trade/SellController.h"
#include "game/workers/HunterAssistant.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistant.h"
#include "game/workers/SellerAssistantManager.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TreePaths.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// What a stored game holds when a level starts.
struct StoredGame
{
    int Coins = 5000;
    int Extractors = 2;
    bool HunterHired = false;
    bool SellerHired = false;
    int Level = 1;

    std::string Document() const
    {
        std::string machines;
        for (int i = 0; i < Extractors; ++i)
            machines += std::string(i > 0 ? "," : "") + R"({"Capacity":{"Value":0},"Income":{"Value":0}})";
        // Past every tutorial, so nothing but the player steers.
        return R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":true},)"
               R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":true},"Level":{"Value":)" +
               std::to_string(Level) + R"(},"Coins":{"Value":)" + std::to_string(Coins) +
               R"(}},"Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
               R"("UpgradeData":{"CurrentExtractorPrice":{"Value":0},"CurrentHunterPrice":{"Value":0},"CurrentAssistentPrice":{"Value":0},)"
               R"("UnlockedHunters":{"Value":)" +
               std::string(HunterHired ? "1" : "0") + R"(},"UnlockeSalers":{"Value":)" + std::string(SellerHired ? "1" : "0") +
               R"(},)"
               R"("PlayerData":{"PlayerSpeedLvl":{"Value":0},"PlayerStrengthLvl":{"Value":0}},"ExtractorsData":{"Extractors":[)" +
               machines +
               R"(]},)"
               R"("CollectorData":{"Capacity":{"Value":0}},"HarpoonData":{"RopesAmount":{"Value":0},"Range":{"Value":0}},)"
               R"("NetData":{"Width":{"Value":0},"Range":{"Value":0},"Ammo":{"Value":0}}}})";
    }
};

// The shipped game over a stored game, headless in 1/60 s frames, with a data folder of its own so
// that a second run finds what the first saved.
class WorkersLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEcho(false);
        dataFolder = TestFolder("workers");
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
    }

    void TearDown() override
    {
        // The runtime is destroyed before its data folder is deleted, so it no longer works with
        // files in there.
        runtime.reset();
        // With an error code passed in, a cleanup that fails does not throw and so cannot fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }

    // Starts a run; a stored game replaces what an earlier run left, none keeps it.
    void StartGame(const StoredGame* stored, uint64_t seed = 11)
    {
        // Ends the old run before the new one is made. Left to the assignment below, the second
        // runtime would be built while the first was still alive, both on the same data folder.
        runtime.reset();
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
        options.DataFolder = dataFolder.string();
        options.Seed = seed;
        runtime = std::make_unique<Engine::Runtime>(options);
        // Has to come between construction and Start, so that the save is in place when the game
        // comes up.
        if (stored != nullptr)
            runtime->Store().SetString(SaveLoadSystem::DataKey, stored->Document());
        std::string error;
        const std::string folder = dataFolder.string();
        // A failed ASSERT returns from StartGame alone and the calling test goes on, so a test
        // must look at HasFatalFailure before it uses the cached pointers. The lambda holds its
        // own copy of the folder path.
        ASSERT_TRUE(runtime->Start(
            &Game::RegisterComponents, [folder](Engine::World& w) { Game::InstallServices(w, folder); }, &error))
            << error;
        // Allows 10 s of game time, 600 frames. The null test comes first because the controller
        // may not exist during the first of them.
        ASSERT_TRUE(
            RunUntil([this] { return SceneController::InstanceOrNull() != nullptr && SceneController::Instance()->IsWired(); }, 10.0f))
            << "level 1 never wired";
        Run(0.5f);
        hub = SceneController::Instance();
        player = hub->Player();
        hunters = hub->HunterAssistantManager();
        sellers = hub->SellerAssistantManager();
        ASSERT_TRUE(player && hunters && sellers && hunters->Hunter() && sellers->Seller()) << "level 1 lacks the workers";
        ASSERT_TRUE(hub->Collector() && hub->ExtractorsController() && hub->SellController());
    }

    void Frame() { runtime->Frame(1.0f / 60.0f); }
    void Run(float seconds)
    {
        // Adding a half rounds to the nearest frame, so a product that lands just below a whole
        // number does not lose one. 0.5 s gives 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    // Tests the condition before each frame and once more after the last: one that already holds
    // costs no frame, and one met by the final frame still counts. A limit of 8 s means 480 frames
    // at most.
    bool RunUntil(const std::function<bool()>& done, float limit)
    {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    // Steers with the stick until the character stands within reach of the spot, then lets go.
    bool WalkTo(glm::vec3 spot, float reach = 0.3f)
    {
        Engine::Input& input = runtime->GetInput();
        Engine::Transform& body = player->GetTransform();
        // 1200 frames, 20 s of game time, bound the walk when something blocks the way.
        for (int i = 0; i < 1200; ++i)
        {
            glm::vec3 to = spot - body.Position();
            to.y = 0.0f;
            // Height is left out of the distance. With a reach above zero this check also keeps a
            // zero vector away from normalize below.
            if (glm::length(to) < reach)
            {
                // One frame runs after letting go, so the game has seen the centred stick before
                // the caller continues.
                input.SetStick({0.0f, 0.0f});
                Frame();
                return true;
            }
            // Stick x steers along world x and stick y along world z, at full deflection whatever
            // the distance left.
            input.SetStick(glm::normalize(glm::vec2(to.x, to.z)));
            Frame();
        }
        input.SetStick({0.0f, 0.0f});
        return false;
    }
    glm::vec3 PadOf(AssistantHireManager& manager) { return manager.PurchaseTrigger()->GetTransform().Position(); }
    // Walks onto a hire pad and stands there until the worker is hired.
    bool Hire(AssistantHireManager& manager, const StoredValue<int>& hired)
    {
        // The value passed as hired must belong to the same manager, or the wait watches the wrong
        // worker. If it is 1 already, the call succeeds as soon as the walk does.
        if (!WalkTo(PadOf(manager)))
            return false;
        return RunUntil([&] { return hired.Value() == 1; }, 8.0f);
    }
    // Distance along the ground: (3, 5, 0) and (0, 0, 4) are 5 apart, since the difference in
    // height is dropped.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    SaveLoadData& Data() { return *SLS::Data(); }
    Extractor* Machine(int index) { return hub->ExtractorsController()->GetExtractor(index); }
    // A bottle made as the machine makes one (announced, then put on its stack), without the wait.
    void Produce(Extractor& machine, int bottles = 1)
    {
        for (int i = 0; i < bottles; ++i)
            machine.ProduceJuice(machine.ExtractedTaste());
    }
    // Dereferenced without a check because StartGame asserts that both workers exist, whatever the
    // stored game says about hires.
    HunterAssistant& Hunter() { return *hunters->Hunter(); }
    SellerAssistant& Seller() { return *sellers->Seller(); }

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::Runtime> runtime;
    // Not owned. These four point into the level of the current runtime, so a test that restarts
    // the game must not keep copies from the run before.
    SceneController* hub = nullptr;
    PlayerController* player = nullptr;
    HunterAssistantManager* hunters = nullptr;
    SellerAssistantManager* sellers = nullptr;
};
