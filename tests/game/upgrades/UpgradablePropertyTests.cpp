#include "engine/core/Log.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/services/ServiceBackend.h"
#include "game/upgrades/CollectorCapacity.h"
#include "game/upgrades/ExtractorCapacity.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/PlayerSpeed.h"
#include "tests/core/ProjectFixture.h"
#include "tests/support/TreePaths.h"

namespace
{
    class UpgradeTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            StartProject({{"objects", {{{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}}}}});
            // The save component gets a frame to start before its data is fetched. If the pointer
            // is still null, the fatal assertion in SetUp keeps the test body from running.
            Frame();
            data = SLS::Data();
            ASSERT_NE(data, nullptr);
        }

        // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
        // value. A failed load therefore reports the loader's message and hands back null.
        std::shared_ptr<UpgradableProperty> Load(const nlohmann::json& json)
        {
            Engine::FieldContext context;
            auto property = UpgradableProperty::Load(json, context);
            EXPECT_NE(property, nullptr) << context.Error;
            return property;
        }

        SaveLoadData* data = nullptr;
    };
}

TEST_F(UpgradeTest, ValueAndPriceGrowWithTheStoredLevel)
{
    auto speed = Load({{"type", "PlayerSpeed"}});  // the defaults: 200 + 50 per level, 50 + 50 per level
    data->Game.Coins.SetValue(1000);
    struct Step
    {
        float Value;
        int Price;
    };
    // Each pass checks the current level and then buys the next. At level 2 the value is 200 + 2 *
    // 50 = 300 and the price 50 + 2 * 50 = 150.
    for (const Step& step : {Step{200, 50}, Step{250, 100}, Step{300, 150}})
    {
        EXPECT_FLOAT_EQ(speed->GetValue(), step.Value);
        EXPECT_EQ(speed->GetPrice(), step.Price);
        speed->LevelUp();
    }
    EXPECT_EQ(data->UpgradeData.PlayerData.PlayerSpeedLvl.Value(), 3);
    // Each purchase costs the price shown before the level rose, so 300 coins go and 700 remain.
    EXPECT_EQ(data->Game.Coins.Value(), 1000 - 50 - 100 - 150);
    // Reported counting from 1: the first purchase is level 2.
    auto* backend = World().GetService<ServiceBackend>();
    EXPECT_EQ(backend->CountOf("publisher", "SkillUpgraded"), 3);
    EXPECT_GE(Engine::Log::CountContaining("Analytics - Upgraded: PlayerSpeed lvl:2"), 1);
}

TEST_F(UpgradeTest, CoinsDecideWhetherALevelCanBeBought)
{
    auto speed = Load({{"type", "PlayerSpeed"}, {"initialPrice", 100}});
    // One coin short and the exact price: having just enough counts as enough.
    data->Game.Coins.SetValue(99);
    EXPECT_FALSE(speed->CanBuy());
    data->Game.Coins.SetValue(100);
    EXPECT_TRUE(speed->CanBuy());
    speed->LevelUp();
    EXPECT_EQ(data->Game.Coins.Value(), 0);
}

TEST_F(UpgradeTest, LimitedPropertiesStopAtTheirTop)
{
    // IsMaxLevel is asked through the limited type, while Load returns the base. The cast yields
    // null for any other kind of property, and also when loading failed.
    auto net = std::dynamic_pointer_cast<LimitedUpgradableProperty>(Load({{"type", "NetRange"}, {"maxLevel", 3}}));
    ASSERT_NE(net, nullptr);
    // With coins to spare, only the level limit can make CanBuy refuse.
    data->Game.Coins.SetValue(100000);
    data->UpgradeData.NetData.Range.SetValue(2);
    EXPECT_TRUE(net->CanBuy());
    net->LevelUp();
    EXPECT_TRUE(net->IsMaxLevel());
    EXPECT_FALSE(net->CanBuy());
}

TEST_F(UpgradeTest, ExtractorPropertiesReadTheirOwnRecord)
{
    // Two records exist, so indexes 0 and 1 have something to raise and index 2 does not.
    data->UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
    data->UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
    data->Game.Coins.SetValue(1000);
    auto first = Load({{"type", "ExtractorCapacity"}, {"extractorIndex", 0}});
    auto second = Load({{"type", "ExtractorCapacity"}, {"extractorIndex", 1}});
    auto third = Load({{"type", "ExtractorCapacity"}, {"extractorIndex", 2}});
    second->LevelUp();
    EXPECT_EQ(data->UpgradeData.ExtractorsData.Extractors[0]->Capacity.Value(), 0);
    EXPECT_EQ(data->UpgradeData.ExtractorsData.Extractors[1]->Capacity.Value(), 1);
    EXPECT_EQ(first->Name(), "Extractor number 0 Capacity");
    EXPECT_EQ(second->Name(), "Extractor number 1 Capacity");
    EXPECT_FALSE(third->CanBuy());  // not bought yet: nothing to raise
    int coins = data->Game.Coins.Value();
    // Without a record LevelUp must not take coins either, even when called without asking CanBuy
    // first.
    third->LevelUp();
    EXPECT_EQ(data->Game.Coins.Value(), coins);
}

TEST_F(UpgradeTest, CollectorCapacityOnlyTakesCoinsAndRaisesItsLevel)
{
    auto collector = Load({{"type", "CollectorCapacity"}});
    data->Game.Coins.SetValue(60);
    collector->LevelUp();
    // 60 - 50 = 10: the first level is paid at the default starting price.
    EXPECT_EQ(data->Game.Coins.Value(), 10);
    EXPECT_EQ(data->UpgradeData.CollectorData.Capacity.Value(), 1);
    // Guards against the level being written to another property's record.
    EXPECT_EQ(data->UpgradeData.PlayerData.PlayerSpeedLvl.Value(), 0);
}

TEST(UpgradeFiles, BadPropertyFilesSayWhatIsWrong)
{
    struct Bad
    {
        nlohmann::json Value;
        const char* Says;
    };
    for (const Bad& bad :
         {Bad{{{"initialValue", 1}}, "\"type\""}, Bad{{{"type", "Jetpack"}}, "unknown upgradable property type"},
          Bad{{{"type", "PlayerSpeed"}, {"valueStep", "fast"}}, "valueStep"}, Bad{{{"type", "PlayerSpeed"}, {"maxLevel", 3}}, "maxLevel"},
          // Out of range: a value past the float range reads as infinite.
          Bad{{{"type", "ExtractorIncome"}, {"extractorIndex", 0}, {"initialValue", 1e308}}, "initialValue"},
          Bad{{{"type", "PlayerSpeed"}, {"valueStep", -25}}, "valueStep"},
          Bad{{{"type", "PlayerSpeed"}, {"initialPrice", -60}}, "initialPrice"},
          Bad{{{"type", "PlayerSpeed"}, {"priceStep", 2000000000}}, "priceStep"}})
    {
        Engine::FieldContext context;
        EXPECT_EQ(UpgradableProperty::Load(bad.Value, context), nullptr) << bad.Value.dump();
        EXPECT_NE(context.Error.find(bad.Says), std::string::npos) << context.Error;
    }
}

TEST(UpgradeFiles, EveryShippedPropertyLoads)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRAINSQUEEZE_ASSET_DIR) + "/data/upgrades"))
    {
        std::ifstream in(entry.path());
        // With exceptions switched off, malformed JSON comes back as a discarded value, so the
        // failure can name the file.
        nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << entry.path();
        Engine::FieldContext context;
        EXPECT_NE(UpgradableProperty::Load(document, context), nullptr) << entry.path() << ": " << context.Error;
        ++count;
    }
    // Without a lower bound an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 10);
}
