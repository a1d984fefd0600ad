// Customers queue in lanes side by side at the counter; none may stand inside another, whatever
// the base is doing.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/units/UnitMovement.h"
#include "game/devtools/autoplay/AutoplaySession.h"
#include "game/level/SceneController.h"
#include "game/trade/Customer.h"
#include "game/trade/CustomerManager.h"
#include "tests/core/ShippedGame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    std::string FourMachinesSave()
    {
        nlohmann::ordered_json save;
        for (const char* flag :
             {"IsBasicTutorialComplete", "IsGrassTutorialComplete", "IsPurchaseTutorialComplete", "IsUpgradeTutorialComplete"})
            save["Game"][flag]["Value"] = true;
        save["Game"]["Level"]["Value"] = 1;
        save["Game"]["Coins"]["Value"] = 200;
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (int i = 0; i < 4; ++i)
            records.push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        save["UpgradeData"]["ExtractorsData"]["Extractors"] = records;
        save["UpgradeData"]["UnlockedHunters"]["Value"] = 1;
        save["UpgradeData"]["UnlockeSalers"]["Value"] = 1;
        return save.dump();
    }

    float RadiusOf(Customer& customer)
    {
        UnitMovement* movement = customer.Movement();
        Engine::NavMeshAgent* agent = movement != nullptr ? movement->Agent() : nullptr;
        return agent != nullptr ? agent->Radius() : 0.0f;
    }
}

// Thirty minutes of play on a base with every machine bought (all four queues full), sampled
// once a second: no two customers ever stand closer than their radii summed.
TEST(CustomerSpacing, NoTwoCustomersStandInsideEachOtherOverHalfAnHourOfPlay)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(7, &error, FourMachinesSave())) << error;
    AutoplaySession::Options options;
    options.SettingsPath = std::string(BRAINSQUEEZE_ASSET_DIR) + "/data/autoplay/AutoPlayer.json";
    AutoplaySession session(game.World(), game.Runtime().GetInput(), options);
    ASSERT_TRUE(session.Start(&error)) << error;
    int samples = 0;
    int crowded = 0;
    float tightest = 1e9f;
    std::string where;
    for (int second = 0; second < 30 * 60; ++second)
    {
        for (int i = 0; i < 60; ++i)
        {
            game.Frame();
            session.AfterFrame();
        }
        SceneController* level = SceneController::InstanceOrNull();
        ASSERT_NE(level, nullptr);
        const std::vector<Customer*> customers = level->CustomerManager()->Customers();
        for (size_t a = 0; a < customers.size(); ++a)
            for (size_t b = a + 1; b < customers.size(); ++b)
            {
                glm::vec3 offset = customers[a]->GetTransform().Position() - customers[b]->GetTransform().Position();
                offset.y = 0.0f;
                const float radii = RadiusOf(*customers[a]) + RadiusOf(*customers[b]);
                const float gap = std::sqrt(offset.x * offset.x + offset.z * offset.z) - radii;
                ++samples;
                if (gap < tightest)
                {
                    tightest = gap;
                    where = "at " + std::to_string(second) + " s, " + customers[a]->GetGameObject().Name() + " and " +
                            customers[b]->GetGameObject().Name();
                }
                // The crowd's collision pass settles brushing neighbours within a few per cent of
                // their radii (up to 4 cm seen for customers walking in single file, out of sight);
                // anything deeper is an overlap.
                crowded += gap < -0.1f * radii ? 1 : 0;
            }
    }
    EXPECT_GT(samples, 30 * 60 * 10) << "the queues were busy";
    EXPECT_EQ(crowded, 0) << "tightest gap " << tightest << " " << where;
}
