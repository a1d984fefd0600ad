#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSerializer.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Product.h"
#include "game/services/AnalyticsHelper.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace
{
    // The shipped game with its store in a folder, so a second run reads what the first saved.
    class StoredLevelOne
    {
    public:
        explicit StoredLevelOne(const std::filesystem::path& folder)
        {
            // A static call, so it acts on state that outlives this object; the test builds two of
            // these in one process.
            AnalyticsHelper::ResetForNewRun();
            Engine::RuntimeOptions options;
            options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
            options.DataFolder = folder.string();
            options.Seed = 11;
            runtime = std::make_unique<Engine::Runtime>(options);
        }
        bool Start(std::string* error)
        {
            std::string folder = runtime->DataFolder();
            // The folder is captured by value, so the callback keeps its own copy of the path.
            return runtime->Start(
                &Game::RegisterComponents, [folder](Engine::World& w) { Game::InstallServices(w, folder); }, error);
        }
        void Run(float seconds)
        {
            // The frame count is cut to a whole number: 2.0 s gives 120 frames, and anything under
            // 1/60 s gives none.
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
                runtime->Frame(1.0f / 60.0f);
        }
        // Frames until done, or false after limit seconds.
        bool RunUntil(const std::function<bool()>& done, float limit)
        {
            for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i)
            {
                // Checked before each frame, so a condition that already holds costs no frame; the
                // check after the loop sees the effect of the last one.
                if (done())
                    return true;
                runtime->Frame(1.0f / 60.0f);
            }
            return done();
        }
        // Steers with the stick, as a player would, until the character stands at the point.
        bool WalkTo(PlayerController& player, glm::vec3 point, float limit = 10.0f)
        {
            Engine::Input& input = runtime->GetInput();
            bool arrived = RunUntil(
                [&]
                {
                    // The direction is worked out afresh each frame, and height is dropped so that
                    // only ground distance counts.
                    glm::vec3 to = point - player.GetTransform().Position();
                    to.y = 0.0f;
                    // Returning here also keeps a zero-length vector away from normalize below.
                    if (glm::length(to) < 0.3f)
                        return true;
                    input.SetStick(glm::normalize(glm::vec2(to.x, to.z)));
                    return false;
                },
                limit);
            // Released on arrival and on timeout alike, so later frames do not inherit the last
            // direction.
            input.SetStick({0.0f, 0.0f});
            return arrived;
        }
        Engine::Runtime& Runtime() { return *runtime; }

    private:
        std::unique_ptr<Engine::Runtime> runtime;
    };

    std::string StoredGame(int extractors, int coins)
    {
        // Starting from a serialized default save keeps the layout the loader expects; only the
        // fields below are replaced.
        nlohmann::json doc = nlohmann::json::parse(SaveLoadSerializer::Serialize(SaveLoadData{}));
        for (const char* flag :
             {"IsBasicTutorialComplete", "IsGrassTutorialComplete", "IsPurchaseTutorialComplete", "IsUpgradeTutorialComplete"})
            doc["Game"][flag] = {{"Value", true}};
        doc["Game"]["Coins"] = {{"Value", coins}};
        // A fresh array drops any default entries, so its length is exactly the number of
        // extractors asked for.
        doc["UpgradeData"]["ExtractorsData"]["Extractors"] = nlohmann::json::array();
        for (int i = 0; i < extractors; ++i)
            doc["UpgradeData"]["ExtractorsData"]["Extractors"].push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        return doc.dump();
    }
}

// From a stored game with one extractor and two bottles on the character's back: walking into the
// delivery zone hands both over, customers buy them, their notes land on the money stack, walking
// into the money zone turns them into coins (price / 10 x 10 per bottle) that the HUD counts as they
// land, and the next run reads the new coin count back.
TEST(LevelOneTrade, BottlesCarriedToTheCounterBecomeStoredCoins)
{
    // The process id keeps parallel runs apart. The folder is cleared first because a failed
    // ASSERT returns before the removal at the end.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("trade-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int expected = 0;
    {
        {
            // This inner scope destroys the store before the game starts on the same folder.
            Engine::KeyValueStore store;
            ASSERT_TRUE(store.Open((folder / "save.db").string()));
            store.SetString("Data", StoredGame(1, 100));
            ASSERT_TRUE(store.Save());
        }
        StoredLevelOne game(folder);
        std::string error;
        ASSERT_TRUE(game.Start(&error)) << error;
        game.Run(2.0f);
        SceneController* hub = SceneController::InstanceOrNull();
        ASSERT_NE(hub, nullptr);
        SellController* counter = hub->SellController();
        PlayerController* player = hub->Player();
        ASSERT_TRUE(counter != nullptr && player != nullptr && counter->MoneyStack() != nullptr);
        // Shows that the prepared save was really loaded; the later sums all build on these 100
        // coins.
        ASSERT_EQ(SLS::Data()->Game.Coins.Value(), 100);
        SellPoint* first = counter->SellPoints().front().Get();
        ASSERT_TRUE(counter->IsTrading(first->SellTaste())) << "the bought extractor's sell point is closed";

        auto* scenes = game.Runtime().GetWorld().GetService<Engine::SceneManager>();
        for (int i = 0; i < 2; ++i)
        {
            Engine::GameObject* copy = scenes->Instantiate("prefabs/production/JuiceBottle.prefab.json");
            ASSERT_NE(copy, nullptr);
            Product* bottle = copy->GetComponent<Product>();
            bottle->Init(first->SellTaste(), 1.0f);
            // Rounded down per bottle, not on the total: two bottles priced 25 add 20 each, so 40
            // and not 50.
            expected += bottle->Price() / 10 * 10;
            player->ProductStack().AddItem(bottle);
        }
        // With a total of zero, the waits for notes and coins below would pass without any sale.
        ASSERT_GT(expected, 0);

        ASSERT_TRUE(game.WalkTo(*player, counter->InteractionTrigger()->GetTransform().Position())) << "never reached the delivery zone";
        ASSERT_TRUE(game.RunUntil([&] { return player->ProductStack().IsEmpty(); }, 2.0f)) << "the bottles were not handed over";
        game.WalkTo(*player, counter->InteractionTrigger()->GetTransform().Position() + glm::vec3(0, 0, 2.5f));
        // The total is a multiple of 10, so the division is exact: 40 coins means 4 notes.
        ASSERT_TRUE(game.RunUntil([&] { return counter->MoneyStack()->Count() == expected / 10; }, 20.0f))
            << "customers paid " << counter->MoneyStack()->Count() << " notes";
        EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 100) << "notes on the stack are not coins yet";

        ASSERT_TRUE(game.WalkTo(*player, counter->MoneyTrigger()->GetTransform().Position())) << "never reached the money zone";
        // Coins are credited as each one lands, so the total is reached some time after the player
        // enters the zone.
        ASSERT_TRUE(game.RunUntil([&] { return SLS::Data()->Game.Coins.Value() == 100 + expected; }, 10.0f))
            << "coins are " << SLS::Data()->Game.Coins.Value();
        Engine::GameObject* label = game.Runtime().GetWorld().Find("CoinText");
        ASSERT_NE(label, nullptr);
        // No frame runs between the coin total being reached and this check, so the label must
        // already show it.
        EXPECT_EQ(label->GetComponent<Engine::Text>()->Value, std::to_string(100 + expected));
        game.Run(2.0f);  // the throttled save
        game.Runtime().Shutdown();
    }
    {
        // A new runtime on the same folder, given no coins by the test, so the total has to come
        // from what was saved.
        StoredLevelOne game(folder);
        std::string error;
        ASSERT_TRUE(game.Start(&error)) << error;
        game.Run(1.0f);
        ASSERT_NE(SLS::Data(), nullptr);
        EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 100 + expected);
    }
    std::filesystem::remove_all(folder);
}
