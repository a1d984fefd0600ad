#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace Engine;

TEST_F(PhysicsTest, BoxFallsAndRestsOnAStaticBoxWithItsPoseInTheTransform)
{
    Floor();
    GameObject* crate = DynamicBox("Crate", {0, 5, 0});
    crate->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    GameObject* label = Make("Label", {0, 6, 0});
    // The label keeps its world position when it gets its parent, so it stays 1 m above the crate.
    label->GetTransform().SetParent(&crate->GetTransform());

    Steps(10);
    EXPECT_LT(crate->GetTransform().Position().y, 5.0f) << "falling after 0.2 s";
    // 150 steps in all make 3 s, while a free fall of 4.5 m takes about 0.96 s, which leaves time
    // to settle.
    Steps(140);
    const glm::vec3 rest = crate->GetTransform().Position();
    // A box one unit high on a floor at y = 0 rests with its centre at half its height.
    EXPECT_NEAR(rest.y, 0.5f, 0.03f);
    EXPECT_NEAR(rest.x, 0.0f, 0.01f);
    EXPECT_LT(glm::length(crate->GetComponent<Rigidbody>()->Velocity()), 0.05f);
    // Turned about the vertical only, as it was dropped.
    EXPECT_NEAR(glm::dot(crate->GetTransform().Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
    EXPECT_NEAR(crate->GetTransform().EulerAngles().y, 30.0f, 0.5f);
    // Children ride along through the hierarchy.
    EXPECT_NEAR(label->GetTransform().Position().y, rest.y + 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt)
{
    Floor();
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0});
    // Lets the crate come to rest first, so the move also has to get a resting body falling again.
    Steps(20);
    crate->GetTransform().SetPosition({30, 10, 0});  // off the floor's edge
    // Two seconds of free fall cover about 19.6 m, which takes the crate from y = 10 to well below
    // 0.
    Steps(100);
    EXPECT_NEAR(crate->GetTransform().Position().x, 30.0f, 0.01f);
    EXPECT_LT(crate->GetTransform().Position().y, 0.0f) << "fell past the floor's level";
}

TEST_F(PhysicsTest, AddForceModesChangeVelocityAsDocumented)
{
    struct Case
    {
        ForceMode Mode;
        // Speeds after one step: Force 10 * 0.02 / 2 = 0.1, Acceleration 0.2, Impulse 5,
        // VelocityChange 10. Mass counts in the first and third, step time in the first two.
        float ExpectedSpeed;
    };
    // Mass 2, one 0.02 s step, push of 10 along X.
    const Case cases[] = {
        {ForceMode::Force, 10.0f * 0.02f / 2.0f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.Mode));
        world.DestroyAll();
        GameObject* ball = Make("Ball", {0, 0, 0});
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        // Without gravity or contacts the push is the one thing that changes the velocity.
        body->SetUseGravity(false);
        body->AddForce({10, 0, 0}, test.Mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, test.ExpectedSpeed, 1e-4f);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, test.ExpectedSpeed, 1e-4f);
    }
}

TEST_F(PhysicsTest, DragAndGravityFollowTheirSettings)
{
    GameObject* ball = Make("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(1.0f);
    body->SetVelocity({10, 0, 0});
    Steps(1);
    // Drag divides the velocity by 1 + drag * step: 10 / 1.02 = 9.804. Multiplying by 1 - 0.02
    // would give 9.8 and miss the tolerance.
    EXPECT_NEAR(body->Velocity().x, 10.0f / (1.0f + 0.02f), 1e-3f);
    EXPECT_FLOAT_EQ(body->Velocity().y, 0.0f);

    body->SetDrag(0.0f);
    body->SetUseGravity(true);
    Steps(1);
    // The vertical speed was exactly 0 until now, so one step gives -9.81 * 0.02 = -0.196.
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.02f, 1e-4f);

    // Gravity now points along Z, where the body has no speed yet, so the next step shows the new
    // value alone.
    physics->Settings().SetGravity({0, 0, 5});
    Steps(1);
    EXPECT_NEAR(body->Velocity().z, 5.0f * 0.02f, 1e-4f) << "existing bodies take new gravity";
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn)
{
    GameObject* ball = Make("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true, false, true);
    // The same push on all three axes, so any difference in spin comes from the freeze.
    body->AddTorque({5, 5, 5}, ForceMode::Impulse);
    Steps(5);
    EXPECT_FLOAT_EQ(body->AngularVelocity().x, 0.0f);
    EXPECT_GT(body->AngularVelocity().y, 0.1f);
    EXPECT_FLOAT_EQ(body->AngularVelocity().z, 0.0f);
}

// A walker without gravity steered along X into a ramp: the slope's contact would lift it, and
// nothing brings it back down unless its height is frozen.
TEST_F(PhysicsTest, FrozenPositionAxisHoldsAgainstContactsForcesAndVelocity)
{
    // The free case runs first as a control: it proves that the ramp does move a walker whose
    // height is not frozen.
    for (bool frozen : {false, true})
    {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        world.DestroyAll();
        // Its face toward the walker leans down toward it.
        GameObject* ramp = Make("Ramp", {3, 1, 0});
        ramp->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
        ramp->AddComponent<BoxCollider>()->SetSize({1, 3, 4});
        GameObject* walker = Make("Walker", {0, 1, 0});
        walker->AddComponent<CapsuleCollider>()->SetRadius(0.45f);
        auto* body = walker->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Without this the walker could tip over, and its height would change for another reason.
        body->SetFreezeRotation(true, true, true);
        body->SetFreezePosition(false, frozen, false);
        for (int i = 0; i < 75; ++i)
        {
            // Set again before each step because the contact takes speed away. Unhindered, 75
            // steps at 4 m/s would cover 6 m, well past the ramp at x = 3.
            body->SetVelocity({4, 0, 0});
            Steps(1);
        }
        const float height = walker->GetTransform().Position().y;
        if (!frozen)
        {
            // The absolute value accepts a shift up or down; it matters only that the contact
            // changes the height.
            EXPECT_GT(std::abs(height - 1.0f), 0.1f) << "the ramp does not move a free walker: the case shows nothing";
            continue;
        }
        EXPECT_NEAR(height, 1.0f, 1e-4f);
        EXPECT_LT(walker->GetTransform().Position().x, 2.5f) << "stopped at the ramp";

        body->AddForce({0, 10, 0}, ForceMode::VelocityChange);
        // Tries the frozen axis by velocity as well as by force. The 1 m/s along Z covers about
        // 0.2 m in 10 steps, enough for the check on the free axes.
        body->SetVelocity({0, 3, 1});
        Steps(10);
        EXPECT_NEAR(walker->GetTransform().Position().y, 1.0f, 1e-4f);
        EXPECT_GT(walker->GetTransform().Position().z, 0.1f) << "the free axes still move";
        EXPECT_FLOAT_EQ(body->Velocity().y, 0.0f);

        // Moving the Transform still puts it anywhere (a respawn).
        walker->GetTransform().SetPosition({-5, 4, 0});
        Steps(10);
        // The freeze then holds the new height and does not pull the walker back to the old one.
        EXPECT_NEAR(walker->GetTransform().Position().y, 4.0f, 1e-4f);
    }
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne)
{
    Floor();
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0});
    GameObject* pusher = Make("Pusher", {-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(5);
    for (int i = 0; i < 60; ++i)
    {
        pusher->GetTransform().Translate({0.05f, 0, 0}, Space::World);  // 2.5 m/s
        Steps(1);
    }
    // 60 moves of 0.05 are 3 m, from -2 to 1. The crate's weight must not hold the pusher back.
    EXPECT_NEAR(pusher->GetTransform().Position().x, 1.0f, 1e-4f) << "a kinematic body only goes where it is put";
    EXPECT_NEAR(pusher->GetTransform().Position().y, 0.5f, 1e-4f);
    // Two unit boxes touch at a centre distance of 1, so a crate ahead of a pusher at x = 1 is
    // near x = 2; 1.8 leaves some slack.
    EXPECT_GT(crate->GetTransform().Position().x, 1.8f) << "pushed ahead of the pusher";
    EXPECT_GT(crate->GetComponent<Rigidbody>()->Velocity().x, 1.0f);
}

TEST_F(PhysicsTest, RollingShapesComeToRest)
{
    struct Case
    {
        const char* Name;
        bool Capsule;
    };
    for (const Case& test : {Case{"sphere", false}, Case{"capsule lying across", true}})
    {
        SCOPED_TRACE(test.Name);
        world.DestroyAll();
        Floor();
        GameObject* roller = Make("Roller", {-5, 0.5f, 0});
        if (test.Capsule)
        {
            auto* capsule = roller->AddComponent<CapsuleCollider>();
            capsule->SetDirection(2);  // along Z, rolling along X
            capsule->SetRadius(0.5f);
        }
        else
            roller->AddComponent<SphereCollider>();
        auto* body = roller->AddComponent<Rigidbody>();
        body->SetVelocity({4, 0, 0});
        // Matches rolling without slip: 8 rad/s * 0.5 m = 4 m/s, and a negative turn about Z rolls
        // toward positive X. Sliding friction therefore has little to slow at the start.
        body->SetAngularVelocity({0, 0, -8});
        // 8 seconds at an unchanged 4 m/s would cover 32 m, so staying below x = 9 needs real
        // slowing down.
        Steps(400);
        EXPECT_LT(glm::length(body->Velocity()), 0.05f);
        EXPECT_LT(glm::length(body->AngularVelocity()), 0.1f);
        EXPECT_LT(roller->GetTransform().Position().x, 9.0f) << "stayed on the floor";
    }
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhetherBodiesCollide)
{
    for (bool ignore : {false, true})
    {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        world.DestroyAll();
        // Settings outlive the destroyed objects, so they go back to their defaults before each
        // case.
        physics->Settings() = PhysicsSettings();
        physics->Settings().SetLayerCollision(6, 8, !ignore);
        Floor(8);
        GameObject* crate = DynamicBox("Crate", {0, 2, 0}, 6);
        // In 2 s a crate that passes through the floor falls about 19.6 m, far below the limit of
        // -5.
        Steps(100);
        if (ignore)
            EXPECT_LT(crate->GetTransform().Position().y, -5.0f);
        else
            EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    }
}

TEST_F(PhysicsTest, CollidersOffCentreMakeOneCompoundBody)
{
    // A dumbbell: two boxes a metre either side of the body's origin, added after the body.
    Floor();
    GameObject* bell = Make("Bell", {0, 3, 0});
    auto* body = bell->AddComponent<Rigidbody>();
    bell->AddComponent<BoxCollider>()->SetCenter({-1, 0, 0});
    bell->AddComponent<BoxCollider>()->SetCenter({1, 0, 0});
    // Colliders added after the body must still join it.
    EXPECT_EQ(body->Colliders().size(), 2u);
    Steps(150);
    // Both boxes are centred at the body's height, so the origin comes to rest half a box above
    // the floor.
    EXPECT_NEAR(bell->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::dot(bell->GetTransform().Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f) << "rests flat on both ends";
}

TEST_F(PhysicsTest, DisablingTheBodyLeavesAStaticColliderAndEnablingItAgainFalls)
{
    Floor();
    GameObject* crate = DynamicBox("Crate", {0, 3, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    // Without an enabled body the collider remains as static geometry, so the crate hangs where it
    // is.
    body->SetEnabled(false);
    Steps(50);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 3.0f);
    // Still solid while static: a second crate lands on it.
    GameObject* top = DynamicBox("Top", {0, 5, 0});
    Steps(100);
    // The crate's top is at 3.5 and the second crate's half height adds 0.5.
    EXPECT_NEAR(top->GetTransform().Position().y, 4.0f, 0.03f);
    body->SetEnabled(true);
    Steps(150);
    // The lower crate has to fall again when its body returns, even with the other one resting on
    // it.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, SwitchingKinematicOffLetsTheBodyFall)
{
    GameObject* crate = DynamicBox("Crate", {0, 3, 0});
    auto* body = crate->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(20);
    // A kinematic body ignores gravity, so the height is compared for equality and not with a wide
    // tolerance.
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 3.0f);
    body->SetIsKinematic(false);
    Steps(30);  // 0.6 s of free fall: 1.75 m
    EXPECT_LT(crate->GetTransform().Position().y, 1.5f);
}

TEST_F(PhysicsTest, AFastBodyWithContinuousCollisionStopsAtAThinWallInsteadOfPassingThrough)
{
    // A player-like capsule offset from its object (so its shape is a compound, which Bullet's own
    // continuous collision skips), driven at a speed that crosses the wall in under one step.
    struct Case
    {
        const char* what;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {"straight at it", {40, 0, 0}},
        {"at an angle", {40, 0, 15}},
        {"very fast", {200, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine::World scene;
        auto own = std::make_shared<Engine::PhysicsWorld>();
        scene.AddService(own);
        GameObject* wall = scene.CreateGameObject("Wall");
        wall->GetTransform().SetPosition({2, 1, 0});
        wall->AddComponent<BoxCollider>()->SetSize({0.2f, 2, 20});
        GameObject* runner = scene.CreateGameObject("Runner");
        auto* capsule = runner->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.45f);
        capsule->SetHeight(2.0f);
        auto* body = runner->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true, true, true);
        body->SetContinuousCollision(true);
        for (int step = 0; step < 30; ++step)
        {
            body->SetVelocity(c.velocity);
            scene.Step(Engine::Time::DefaultFixedDeltaTime);
        }
        EXPECT_LT(runner->GetTransform().Position().x, 2.0f) << "the body ended up beyond the wall";
    }
}
