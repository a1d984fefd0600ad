#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

using namespace Engine;

namespace
{
    class TriggerTest : public PhysicsTest
    {
    protected:
        // A static 2 x 2 x 2 trigger volume at the origin.
        GameObject* Volume(int layer = 0)
        {
            GameObject* volume = Make("Volume", {0, 0, 0}, layer);
            volume->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
            volume->GetComponent<BoxCollider>()->SetIsTrigger(true);
            volumeLog = volume->AddComponent<TriggerLog>();
            return volume;
        }

        // A kinematic ball of radius 0.25 that the test moves by its Transform.
        GameObject* Visitor(glm::vec3 position, int layer = 0)
        {
            GameObject* visitor = Make("Visitor", position, layer);
            visitor->AddComponent<SphereCollider>()->SetRadius(0.25f);
            visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
            visitorLog = visitor->AddComponent<TriggerLog>();
            return visitor;
        }

        // Logs of the most recently built volume and visitor. They are components of those
        // objects, so they dangle once the object is destroyed; a test that clears the world must
        // call Volume() and Visitor() again before reading them.
        TriggerLog* volumeLog = nullptr;
        TriggerLog* visitorLog = nullptr;
    };

    // Unity's name for it: a listener that picks up what enters, by destroying it.
    class Collector : public Component, public ITriggerListener
    {
    public:
        // Destroys the other object from inside the callback, while the engine is still handing
        // out trigger events. The reporting has to cope with a pair losing one side at that
        // moment.
        void OnTriggerEnter(Collider& other) override { GetWorld().Destroy(&other.GetGameObject()); }
    };
}

TEST_F(TriggerTest, PassingThroughReportsEnterStaysAndExitToBothObjects)
{
    Volume();
    GameObject* visitor = Visitor({-3, 0, 0});
    // 24 moves of 0.25 carry the ball from x = -3 to x = 3. It is strictly inside at the nine
    // positions from -1 to 1, which leaves one enter and at least eight stays, and it ends well
    // outside so the exit has been sent.
    for (int i = 0; i < 24; ++i)
    {
        visitor->GetTransform().Translate({0.25f, 0, 0}, Space::World);
        Steps(1);
    }
    // Inside while the ball's edge is within x in (-1.25, 1.25): about ten steps.
    for (TriggerLog* log : {volumeLog, visitorLog})
    {
        // A log names the partner, not its own object, so the expected name swaps with the side
        // being read.
        const std::string other = log == volumeLog ? "Visitor" : "Volume";
        ASSERT_FALSE(log->Events.empty());
        EXPECT_EQ(log->Events.front(), "enter " + other);
        EXPECT_EQ(log->Count("enter " + other), 1);
        EXPECT_EQ(log->Count("exit " + other), 1);
        EXPECT_GE(log->Count("stay " + other), 8);
        EXPECT_EQ(log->CountAfterLast("exit " + other), 0) << "nothing after the exit";
    }
}

TEST_F(TriggerTest, LayerMatrixDecidesWhetherAVolumeSeesAVisitor)
{
    struct Case
    {
        int VisitorLayer;
        int VolumeLayer;
        int IgnoreA;  // -1: nothing ignored
        int IgnoreB;
        bool Enters;
    };
    const Case cases[] = {
        {0, 0, -1, -1, true},  {6, 9, 6, 9, false}, {6, 9, 9, 6, false},  // the matrix is symmetric
        {6, 9, 6, 7, true},                                               // another pair ignored
        {7, 7, 7, 7, false},                                              // a layer with itself
        {31, 0, -1, -1, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE("visitor layer " + std::to_string(test.VisitorLayer) + ", volume layer " + std::to_string(test.VolumeLayer));
        world.DestroyAll();
        // DestroyAll removes objects, while ignored pairs live in the settings. Without a fresh
        // PhysicsSettings the pair from one row would still be ignored in the next.
        physics->Settings() = PhysicsSettings();
        if (test.IgnoreA >= 0)
            physics->Settings().SetLayerCollision(test.IgnoreA, test.IgnoreB, false);
        Volume(test.VolumeLayer);
        // Created at the centre of the volume, so the overlap exists from the first step and the
        // layers alone decide the result.
        Visitor({0, 0, 0}, test.VisitorLayer);
        Steps(3);
        EXPECT_EQ(volumeLog->Count("enter Visitor"), test.Enters ? 1 : 0);
        EXPECT_EQ(visitorLog->Count("enter Volume"), test.Enters ? 1 : 0);
    }
}

TEST_F(TriggerTest, IgnoringLayersWhileInsideReportsExitAndChangingLayerBackEntersAgain)
{
    Volume(9);
    GameObject* visitor = Visitor({0, 0, 0}, 6);
    Steps(2);
    // Nothing moves here. The pair already overlaps, and the new rule must still end it with an
    // exit instead of applying just to later contacts.
    physics->Settings().SetLayerCollision(6, 9, false);
    Steps(2);
    EXPECT_EQ(volumeLog->Count("exit Visitor"), 1);
    // Pair 6 and 9 is still ignored, but the visitor is now on layer 7, which may touch 9. The
    // count of 2 below includes the enter from the start of the test.
    visitor->SetLayer(7);
    Steps(2);
    EXPECT_EQ(volumeLog->Count("enter Visitor"), 2);
}

TEST_F(TriggerTest, AabbOverlapAloneIsNoEnter)
{
    // A volume turned 45 degrees: its bounds reach x, z = 1.41, its faces only 1.0 along the diagonal.
    GameObject* volume = Volume();
    volume->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // Along the diagonal this centre is 1.1 * 1.414 = 1.56 from the origin, beyond the face at 1.0
    // plus the radius 0.1. Its bounds start at x, z = 1.0, inside the volume's 1.41, so the boxes
    // overlap while the shapes do not.
    GameObject* visitor = Make("Visitor", {1.1f, 0, 1.1f});
    visitor->AddComponent<SphereCollider>()->SetRadius(0.1f);
    visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(3);
    EXPECT_TRUE(volumeLog->Events.empty());
    // Along the face normal the same distance is inside.
    visitor->GetTransform().SetPosition({0.6f, 0, 0.6f});
    // The centre is now 0.6 * 1.414 = 0.85 along the diagonal, less than the 1.0 of the face, so
    // this is a real overlap.
    Steps(1);
    EXPECT_EQ(volumeLog->Count("enter Visitor"), 1);
}

TEST_F(TriggerTest, AVisitorThatGoesAwayInsideExitsExactlyOnce)
{
    enum class Action
    {
        DestroyVisitor,
        DeactivateVisitor,
        DisableVisitorCollider,
        DestroyVisitorCollider,
        DestroyVolume,
        DeactivateVolume,
        DisableVolumeCollider,
    };
    struct Case
    {
        const char* Name;
        Action Do;
        int VolumeSideExits;   // on the volume's log: "exit Visitor"
        int VisitorSideExits;  // on the visitor's log: "exit Volume"
    };
    // An inactive or destroyed object hears nothing; its partner hears the exit.
    const Case cases[] = {
        {"destroy visitor", Action::DestroyVisitor, 1, 0},
        {"deactivate visitor", Action::DeactivateVisitor, 1, 0},
        {"disable visitor collider", Action::DisableVisitorCollider, 1, 1},
        {"destroy visitor collider", Action::DestroyVisitorCollider, 1, 1},
        {"destroy volume", Action::DestroyVolume, 0, 1},
        {"deactivate volume", Action::DeactivateVolume, 0, 1},
        {"disable volume collider", Action::DisableVolumeCollider, 1, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        world.DestroyAll();
        GameObject* volume = Volume();
        GameObject* visitor = Visitor({0.5f, 0, 0});
        Steps(3);
        ASSERT_EQ(volumeLog->Count("enter Visitor"), 1);
        ASSERT_EQ(physics->TriggerPairCount(), 1);
        // Everything up to here is the enter and its stays. Remembering the sizes lets the loop
        // below look just at what came after the action.
        const size_t volumeBefore = volumeLog->Events.size();
        const size_t visitorBefore = visitorLog->Events.size();
        switch (test.Do)
        {
        case Action::DestroyVisitor:
            world.Destroy(visitor);
            break;
        case Action::DeactivateVisitor:
            visitor->SetActive(false);
            break;
        case Action::DisableVisitorCollider:
            visitor->GetComponent<SphereCollider>()->SetEnabled(false);
            break;
        case Action::DestroyVisitorCollider:
            // Destroys the component alone. The object and its log live on, so unlike
            // DestroyVisitor the visitor side hears an exit too.
            world.Destroy(visitor->GetComponent<SphereCollider>());
            break;
        case Action::DestroyVolume:
            world.Destroy(volume);
            break;
        case Action::DeactivateVolume:
            volume->SetActive(false);
            break;
        case Action::DisableVolumeCollider:
            volume->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        }
        // Logs on destroyed objects are gone: keep copies of what each heard after the action.
        const bool volumeAlive = test.Do != Action::DestroyVolume;
        const bool visitorAlive = test.Do != Action::DestroyVisitor;
        std::vector<std::string> volumeHeard;
        std::vector<std::string> visitorHeard;
        // Reading comes before stepping, so the first pass catches exits sent during the action
        // itself and later passes catch those from the steps. The copies are replaced on each
        // pass, not appended to, so an event is not counted twice.
        for (int i = 0; i < 5; ++i)
        {
            // Exits may come at once (disable) or in the next step (destroy): read both.
            if (volumeAlive)
                volumeHeard.assign(volumeLog->Events.begin() + static_cast<std::ptrdiff_t>(volumeBefore), volumeLog->Events.end());
            if (visitorAlive)
                visitorHeard.assign(visitorLog->Events.begin() + static_cast<std::ptrdiff_t>(visitorBefore), visitorLog->Events.end());
            Steps(1);
        }
        EXPECT_EQ(physics->TriggerPairCount(), 0);
        // The exit and nothing else: no stay after it, no second exit.
        EXPECT_EQ(volumeHeard, std::vector<std::string>(static_cast<size_t>(volumeAlive ? test.VolumeSideExits : 0), "exit Visitor"));
        // Builds a list of zero or one "exit Volume" and compares it whole, so a stray stay, a
        // second exit or a new enter fails as well.
        EXPECT_EQ(visitorHeard, std::vector<std::string>(static_cast<size_t>(visitorAlive ? test.VisitorSideExits : 0), "exit Volume"));
    }
}

TEST_F(TriggerTest, ReenablingAColliderInsideEntersAgain)
{
    Volume();
    GameObject* visitor = Visitor({0, 0, 0});
    Steps(2);
    auto* sphere = visitor->GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    Steps(2);
    sphere->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(volumeLog->Count("enter Visitor"), 2);
    EXPECT_EQ(volumeLog->Count("exit Visitor"), 1);
    // Of the two steps after enabling, the first brings the enter and the second a stay, so the
    // log must end in a stay.
    EXPECT_EQ(volumeLog->Events.back(), "stay Visitor");
}

TEST_F(TriggerTest, ListenerDestroyingTheVisitorOnEnterGetsOneExitAndNoStays)
{
    GameObject* volume = Volume();
    volume->AddComponent<Collector>();
    Visitor({0, 0, 0});
    Steps(4);
    // Compared as a whole list: the volume hears the exit of an object its own listener destroyed,
    // with no stay in between.
    EXPECT_EQ(volumeLog->Events, (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
    EXPECT_EQ(world.Find("Visitor"), nullptr);
}

TEST_F(TriggerTest, DynamicBodyRestingAsleepInsideKeepsStaying)
{
    Floor();
    GameObject* volume = Make("Volume", {0, 1, 0});
    auto* box = volume->AddComponent<BoxCollider>();
    // Centred at y = 1, the volume covers y from 0 to 2 and x, z from -2 to 2, so the crate is
    // inside from the start.
    box->SetSize({4, 2, 4});
    box->SetIsTrigger(true);
    volumeLog = volume->AddComponent<TriggerLog>();
    GameObject* crate = DynamicBox("Crate", {0, 1.5f, 0});
    Steps(250);  // five seconds: long enough for Bullet to put it to sleep
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    const int stays = volumeLog->Count("stay Crate");
    Steps(10);
    // Exactly one stay per step, even though the body is asleep. Reporting must not depend on the
    // body being active.
    EXPECT_EQ(volumeLog->Count("stay Crate"), stays + 10);
    EXPECT_EQ(volumeLog->Count("enter Crate"), 1);
    EXPECT_EQ(volumeLog->Count("exit Crate"), 0);
}

TEST_F(TriggerTest, TriggerRidingOnABodyMovesWithIt)
{
    // A pickup radius on a moving player: the trigger follows the body's Transform.
    GameObject* player = Make("Player", {-5, 0, 0});
    player->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // The object carries two spheres: a solid one of 0.3 and this trigger of 1.0, both moved by
    // one Rigidbody.
    auto* reach = player->AddComponent<SphereCollider>();
    reach->SetRadius(1.0f);
    reach->SetIsTrigger(true);
    auto* body = player->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* log = player->AddComponent<TriggerLog>();
    GameObject* coin = Make("Coin", {0, 0, 0});
    coin->AddComponent<SphereCollider>()->SetRadius(0.2f);
    coin->AddComponent<Rigidbody>()->SetIsKinematic(true);

    body->SetVelocity({5, 0, 0});
    Steps(30);  // 0.6 s: 3 m, still 2 m short of the coin
    EXPECT_EQ(log->Count("enter Coin"), 0);
    // The trigger meets the coin when the centres are 1.0 + 0.2 = 1.2 apart, at x = -1.2. That is
    // 3.8 m or 0.76 s from the start, about step 38, so it falls within these 20 steps.
    Steps(20);
    EXPECT_EQ(log->Count("enter Coin"), 1);
    EXPECT_EQ(log->Count("enter Player"), 0) << "its own colliders are not reported";
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport)
{
    Volume();
    GameObject* wall = Make("Wall", {0.5f, 0, 0});
    // Overlaps the volume, but neither object has a Rigidbody, and such a pair reports nothing.
    wall->AddComponent<BoxCollider>();
    Steps(3);
    EXPECT_TRUE(volumeLog->Events.empty());
}

TEST_F(TriggerTest, EveryPairOfShapesMeetsAtItsSurfaces)
{
    // A trigger at the origin and a kinematic visitor that sits `gap` metres off its surface along
    // `axis`: 2 cm out is no enter, 2 cm in is one.
    enum class Shape
    {
        Sphere,        // radius 0.25 (visitor) or 0.5 (trigger)
        Box,           // a 2 m cube (trigger) or a 0.5 m one (visitor)
        Capsule,       // radius 0.2, 1 m tall, upright
        OffsetSphere,  // radius 0.25, one metre off its body's centre (a compound part), body turned round
    };
    struct Case
    {
        const char* Name;
        Shape Trigger;
        float TriggerYaw;
        Shape Visitor;
        glm::vec3 Axis;
        float Touch;  // visitor distance along axis at which the surfaces touch
    };
    const float diagonal = std::sqrt(2.0f);
    const Case cases[] = {
        {"sphere and sphere", Shape::Sphere, 0, Shape::Sphere, {1, 0, 0}, 0.75f},
        {"turned box face and sphere", Shape::Box, 45, Shape::Sphere, {diagonal / 2, 0, -diagonal / 2}, 1.25f},
        {"turned box edge and box", Shape::Box, 45, Shape::Box, {1, 0, 0}, diagonal + 0.25f},
        {"capsule side and box", Shape::Capsule, 0, Shape::Box, {1, 0, 0}, 0.45f},
        {"capsule tip and capsule tip", Shape::Capsule, 0, Shape::Capsule, {0, 1, 0}, 1.0f},
        {"sphere and a turned body's offset part", Shape::Sphere, 0, Shape::OffsetSphere, {0, 0, 1}, 1.75f},
        {"box face and capsule", Shape::Box, 0, Shape::Capsule, {0, 0, 1}, 1.2f},
    };
    auto addShape = [](GameObject& object, Shape shape, bool trigger)
    {
        Collider* collider = nullptr;
        switch (shape)
        {
        case Shape::Sphere:
        case Shape::OffsetSphere:
        {
            auto* sphere = object.AddComponent<SphereCollider>();
            sphere->SetRadius(trigger ? 0.5f : 0.25f);
            if (shape == Shape::OffsetSphere)
                sphere->SetCenter({0, 0, 1});
            collider = sphere;
            break;
        }
        case Shape::Box:
        {
            auto* box = object.AddComponent<BoxCollider>();
            box->SetSize(trigger ? glm::vec3(2.0f) : glm::vec3(0.5f));
            collider = box;
            break;
        }
        case Shape::Capsule:
        {
            auto* capsule = object.AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.2f);
            capsule->SetHeight(1.0f);
            collider = capsule;
            break;
        }
        }
        collider->SetIsTrigger(trigger);
    };
    for (const Case& c : cases)
        for (float gap : {0.02f, -0.02f})
        {
            SCOPED_TRACE(std::string(c.Name) + (gap > 0 ? ", apart" : ", overlapping"));
            GameObject* volume = Make("Volume", {0, 0, 0});
            volume->GetTransform().SetRotation(glm::angleAxis(glm::radians(c.TriggerYaw), glm::vec3(0, 1, 0)));
            addShape(*volume, c.Trigger, true);
            auto* log = volume->AddComponent<TriggerLog>();
            GameObject* visitor = Make("Visitor", c.Axis * (c.Touch + gap));
            if (c.Visitor == Shape::OffsetSphere)
                visitor->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
            addShape(*visitor, c.Visitor, false);
            visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
            Steps(2);
            EXPECT_EQ(log->Count("enter Visitor"), gap > 0 ? 0 : 1);
            world.Destroy(volume);
            world.Destroy(visitor);
            Steps(1);
        }
}

TEST_F(TriggerTest, AColliderScaledToNothingWaitsQuietlyAndJoinsWhenItGrows)
{
    // A net folded away under its launcher: enabled, but scaled to zero.
    Volume();
    GameObject* holder = Make("Holder", {0, 0, 0});
    holder->GetTransform().SetLocalScale(glm::vec3(0.0f));
    GameObject* visitor = Make("Visitor", {0, 0, 0});
    visitor->GetTransform().SetParent(&holder->GetTransform(), false);
    Log::ClearEntries();
    visitor->AddComponent<SphereCollider>()->SetRadius(0.25f);
    visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(3);
    EXPECT_EQ(Log::CountContaining("radius"), 0) << "a scale of zero is no error";
    EXPECT_TRUE(volumeLog->Events.empty());

    holder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Steps(2);
    EXPECT_EQ(volumeLog->Count("enter Visitor"), 1);

    // A radius of zero is the designer's mistake and still says so.
    GameObject* broken = Make("Broken", {5, 0, 0});
    broken->AddComponent<SphereCollider>()->SetRadius(0.0f);
    EXPECT_EQ(Log::CountContaining("radius must be positive"), 1);
}
