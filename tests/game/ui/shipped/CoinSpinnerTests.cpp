#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/visuals/Spinner.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The gold coins over the machine pay pad and the money zone turn in the shipped level, each from
// a start of its own.
TEST(CoinSpinners, TheCoinsOverThePayPadAndTheMoneyZoneTurn)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(3, &error)) << error;
    game.Run(2.0f);
    Spinner* spinners[2] = {};
    int i = 0;
    for (const char* name : {"PayPadCoin", "MoneyZoneCoin"})
    {
        Engine::GameObject* coin = game.World().Find(name);
        ASSERT_NE(coin, nullptr) << name;
        spinners[i] = coin->GetComponent<Spinner>();
        ASSERT_NE(spinners[i], nullptr) << name;
        ++i;
    }
    const float before[2] = {spinners[0]->Angle(), spinners[1]->Angle()};
    EXPECT_GT(std::abs(std::remainder(before[0] - before[1], 360.0f)), 1.0f) << "they do not turn in step";
    game.Run(0.5f);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(spinners[k]->Angle() - before[k], spinners[k]->Speed * 360.0f * 0.5f, 10.0f);
}
