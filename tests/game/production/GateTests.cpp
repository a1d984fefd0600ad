#include "tests/game/production/ProductionFixture.h"

#include "game/unlocks/GateController.h"

namespace
{
    class Gates : public ProductionFixture
    {
    protected:
        void SetUp() override
        {
            // The base set-up creates the folders into which StartLevel writes, so it has to run
            // first.
            ProductionFixture::SetUp();
            ProductionLevel level;
            level.WithGate = true;
            StartLevel(level);
            gate = SceneController::InstanceOrNull()->Gate();
            ASSERT_NE(gate, nullptr);
        }
        glm::vec3 GateAt() { return Object("Gate")->GetTransform().Position(); }
        // Two frames last 33 ms, longer than one 20 ms physics step, so at least one step sees the
        // new position before the caller checks.
        void Place(const std::string& name, glm::vec3 at)
        {
            Object(name)->GetTransform().SetPosition(at);
            Frame();
            Frame();
        }
        float LeftDoorX() { return Within("Gate", "GateDoorLeft")->GetTransform().LocalPosition().x; }
        bool NoticeShown() { return Within("Gate", "GateNotice")->ActiveSelf(); }

        GateController* gate = nullptr;
    };
}

TEST_F(Gates, OpensForTheFirstPasserAndClosesOnlyWhenTheLastHasLeft)
{
    EXPECT_FALSE(gate->BlockerOn()) << "empty hands pass";
    EXPECT_NEAR(LeftDoorX(), -1.0f, 1e-4f);
    Place("Drone", GateAt() + glm::vec3(0.5f, 0, -1));
    Place("Player", GateAt() + glm::vec3(-0.5f, 0, -1));
    EXPECT_EQ(gate->PassersCounter(), 2);
    EXPECT_TRUE(gate->IsOpen());
    Run(1.0f);
    EXPECT_NEAR(LeftDoorX(), -3.05f, 1e-3f);

    Place("Player", {0, 0, -20});
    EXPECT_TRUE(gate->IsOpen()) << "the assistant is still in the gate";
    Place("Drone", {40, 0, 40});
    EXPECT_EQ(gate->PassersCounter(), 0);
    EXPECT_FALSE(gate->IsOpen());
    Run(1.0f);
    EXPECT_NEAR(LeftDoorX(), -1.0f, 1e-3f);
}

TEST_F(Gates, ACarryingPlayerIsHeldAtTheGateAndToldWhy)
{
    // Any product will do, so a zombie gets a Product component. No frame runs before the checks:
    // the blocker must follow the stack at once, here and when it is emptied below.
    Player()->ProductStack().AddItem(NewZombie("Green")->GetGameObject().AddComponent<Product>());
    EXPECT_FALSE(Player()->IsEmptyHands());
    EXPECT_TRUE(gate->BlockerOn());
    Place("Player", GateAt() + glm::vec3(0, 0, -2));
    Run(0.5f);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(gate->PassersCounter(), 0);
    EXPECT_FALSE(gate->IsOpen());

    Place("Player", {0, 0, -20});
    Run(0.5f);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(gate->PassersCounter(), 0);

    std::vector<Product*> dropped;
    Player()->ProductStack().RemoveAllItemInto(dropped);
    EXPECT_TRUE(Player()->IsEmptyHands());
    EXPECT_FALSE(gate->BlockerOn());
}
