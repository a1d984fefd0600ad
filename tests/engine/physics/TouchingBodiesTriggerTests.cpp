#include "tests/engine/physics/PhysicsFixture.h"

// Two kinematic bodies touching each other inside a trigger: the one that leaves must exit
// (Bullet can keep stale contact points for it while it touches the other).
TEST_F(PhysicsTest, BodyLeavingWhileTouchingAnotherInsideATriggerExits)
{
    Engine::GameObject* pad = Make("Pad", {0, 0, 0});
    auto* box = pad->AddComponent<Engine::BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    auto* log = pad->AddComponent<TriggerLog>();
    auto kinematic = [&](const char* name, glm::vec3 at)
    {
        Engine::GameObject* object = Make(name, at);
        object->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        object->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        return object;
    };
    kinematic("Stayer", {0, 0, 0});
    Engine::GameObject* leaver = kinematic("Leaver", {-10, 0, 0});
    Steps(5);
    leaver->GetTransform().SetPosition({0.3f, 0, 0});
    Steps(5);
    EXPECT_EQ(log->Count("enter Leaver"), 1);
    leaver->GetTransform().SetPosition({-9, 0, 0});
    Steps(5);
    EXPECT_EQ(log->Count("exit Leaver"), 1);
    EXPECT_EQ(log->Count("exit Stayer"), 0);
    EXPECT_EQ(log->CountAfterLast("exit Leaver") > 0, true);  // the stayer still stays
}
