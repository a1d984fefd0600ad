// Crowds of kinematic bodies carrying trigger sensors on a layer that only meets the player's,
// as the zombies are built: the sensors must report like any trigger while they stay out of
// each other's way.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <array>

using namespace Engine;

namespace
{
    // These are layer indices; a query mask needs the bit instead, so SenseLayer 8 becomes 1 << 8.
    constexpr int PlayerLayer = 6;
    constexpr int ZombieLayer = 7;
    constexpr int SenseLayer = 8;
    constexpr int OtherLayer = 9;

    class SensorCrowdTest : public PhysicsTest
    {
    protected:
        // Switches the sense layer off against every layer but the player's, itself included.
        // Otherwise twenty overlapping sensors would form up to 190 pairs among themselves and
        // fill the logs. Zombies ignore each other as well, so a pack can stand closer than its
        // capsules are wide. The settings belong to the physics service, so they outlast the
        // DestroyAll between cases.
        SensorCrowdTest()
        {
            for (int layer = 0; layer < PhysicsSettings::LayerCount; ++layer)
                if (layer != PlayerLayer)
                    physics->Settings().SetLayerCollision(SenseLayer, layer, false);
            physics->Settings().SetLayerCollision(ZombieLayer, ZombieLayer, false);
        }

        // A kinematic capsule with a "Sight" sensor of the given radius on a kinematic child body,
        // reaching ahead along +Z.
        GameObject* Zombie(const std::string& name, glm::vec3 position, float sight = 1.5f)
        {
            GameObject* zombie = Make(name, position, ZombieLayer);
            auto* capsule = zombie->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            // Half of the height, so the zombie's position is at its feet.
            capsule->SetCenter({0, 0.9f, 0});
            zombie->AddComponent<Rigidbody>()->SetIsKinematic(true);
            // The sensor must stay the zombie's first child, because SightLog and the tests look
            // it up by index 0. Its name is what the target's log records, as in "enter Z/Sight".
            GameObject* sense = Make(name + "/Sight", position, SenseLayer);
            sense->GetTransform().SetParent(&zombie->GetTransform(), false);
            sense->GetTransform().SetLocalPosition({0, 0, 0});
            auto* sphere = sense->AddComponent<SphereCollider>();
            sphere->SetRadius(sight);
            // With the default radius of 1.5 the sensor covers z from -0.5 to 2.5 relative to the
            // zombie, at chest height. A zombie at z = -1 therefore has its sensor centred on the
            // target's spot at the origin.
            sphere->SetCenter({0, 1, 1});
            sphere->SetIsTrigger(true);
            auto* body = sense->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            sense->AddComponent<TriggerLog>();
            return zombie;
        }

        // Needs a zombie whose sensor is still attached, as neither the child nor the component is
        // checked for null.
        static TriggerLog& SightLog(GameObject& zombie)
        {
            return *zombie.GetTransform().GetChild(0)->GetGameObject().GetComponent<TriggerLog>();
        }

        enum class Kind
        {
            Kinematic,
            Dynamic,
            Static,
        };

        // A 0.6 m box standing at the origin, one metre up.
        GameObject* Target(Kind kind, int layer)
        {
            GameObject* target = Make("Target", {0, 1, 0}, layer);
            target->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            // A static target is one without any Rigidbody. The other two have gravity off, so a
            // dynamic target keeps its height without a floor under it.
            if (kind != Kind::Static)
            {
                auto* body = target->AddComponent<Rigidbody>();
                body->SetIsKinematic(kind == Kind::Kinematic);
                body->SetUseGravity(false);
            }
            target->AddComponent<TriggerLog>();
            return target;
        }
    };
}

TEST_F(SensorCrowdTest, PackOfSensorsPassingATargetReportsOnlyWhatTheLayersAllow)
{
    struct Case
    {
        const char* Name;
        Kind TargetKind;
        int TargetLayer;
        bool TargetWalks;  // through the standing pack, instead of the pack walking past it
        bool Heard;
    };
    const Case cases[] = {
        {"kinematic player", Kind::Kinematic, PlayerLayer, false, true},
        {"dynamic player", Kind::Dynamic, PlayerLayer, false, true},
        {"static player", Kind::Static, PlayerLayer, false, true},
        {"kinematic player walking", Kind::Kinematic, PlayerLayer, true, true},
        {"dynamic player walking", Kind::Dynamic, PlayerLayer, true, true},
        {"kinematic other", Kind::Kinematic, OtherLayer, false, false},
        {"dynamic other walking", Kind::Dynamic, OtherLayer, true, false},
        {"zombie layer", Kind::Kinematic, ZombieLayer, false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        world.DestroyAll();
        GameObject* target = Target(test.TargetKind, test.TargetLayer);
        // Twenty zombies shoulder to shoulder, their sensors all overlapping; one side walks
        // along X past the other, so that each sensor sweeps over the target once.
        const float packX = test.TargetWalks ? 0.0f : -6.0f;
        std::vector<GameObject*> pack;
        // Names are appended, not a literal + a temporary, on which GCC 12 at -O3 warns falsely.
        for (int i = 0; i < 20; ++i)
            pack.push_back(Zombie(std::string("Z").append(std::to_string(i)),
                                  {packX - 0.3f * static_cast<float>(i % 5), 0, -1.0f - 0.2f * static_cast<float>(i / 5)}));
        if (test.TargetWalks)
        {
            target->GetTransform().SetPosition({-7, 1, 0});
            if (test.TargetKind == Kind::Dynamic)
                target->GetComponent<Rigidbody>()->SetVelocity({7.5f, 0, 0});
        }
        for (int step = 0; step < 90; ++step)
        {
            if (!test.TargetWalks)
                for (GameObject* zombie : pack)
                    zombie->GetTransform().Translate({0.15f, 0, 0}, Space::World);
            else if (test.TargetKind == Kind::Kinematic)
                target->GetTransform().Translate({0.15f, 0, 0}, Space::World);
            Steps(1);
        }
        TriggerLog& targetLog = *target->GetComponent<TriggerLog>();
        for (GameObject* zombie : pack)
        {
            SCOPED_TRACE(zombie->Name());
            TriggerLog& log = SightLog(*zombie);
            const std::string sight = zombie->Name() + "/Sight";
            if (!test.Heard)
            {
                EXPECT_TRUE(log.Events.empty());
                continue;
            }
            ASSERT_FALSE(log.Events.empty());
            EXPECT_EQ(log.Events.front(), "enter Target");
            EXPECT_EQ(log.Count("enter Target"), 1);
            EXPECT_EQ(log.Count("exit Target"), 1);
            EXPECT_GE(log.Count("stay Target"), 5);
            EXPECT_EQ(log.CountAfterLast("exit Target"), 0);
            EXPECT_EQ(targetLog.Count("enter " + sight), 1);
            EXPECT_EQ(targetLog.Count("exit " + sight), 1);
        }
        EXPECT_EQ(test.Heard, !targetLog.Events.empty());
        EXPECT_EQ(physics->TriggerPairCount(), 0);
    }
}

// Removes one side of a contact in different ways while the two overlap. A side that is destroyed
// or deactivated expects no exit on its own log, while the surviving side expects one. Disabling
// just a collider leaves both listeners in place, so both expect an exit.
TEST_F(SensorCrowdTest, SensorOrTargetGoingAwayInsideExitsExactlyOnce)
{
    enum class Action
    {
        DestroyZombie,
        DeactivateZombie,
        DisableSightCollider,
        DestroySightBody,
        DestroyTarget,
        DeactivateTarget,
        DisableTargetCollider,
    };
    struct Case
    {
        const char* Name;
        Action Do;
        int SightSideExits;   // on the sensor's log: "exit Target"
        int TargetSideExits;  // on the target's log: "exit Z/Sight"
    };
    const Case cases[] = {
        {"destroy zombie", Action::DestroyZombie, 0, 1},
        {"deactivate zombie", Action::DeactivateZombie, 0, 1},
        {"disable sight collider", Action::DisableSightCollider, 1, 1},
        // The sensor stops riding a body but stays where it is: still inside, no exit.
        {"destroy sight body", Action::DestroySightBody, 0, 0},
        {"destroy target", Action::DestroyTarget, 1, 0},
        {"deactivate target", Action::DeactivateTarget, 1, 0},
        {"disable target collider", Action::DisableTargetCollider, 1, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        world.DestroyAll();
        GameObject* target = Target(Kind::Dynamic, PlayerLayer);
        GameObject* zombie = Zombie("Z", {0, 0, -1});
        // Their sensors are centred at z = -0.2 and x from 0 to 0.4, so they also contain the
        // target. Together with Z that makes the four pairs asserted below, and they show whether
        // removing one sensor disturbs the rest.
        for (int i = 0; i < 3; ++i)
            Zombie("Crowd" + std::to_string(i), {0.2f * static_cast<float>(i), 0, -1.2f});
        // Looked up before the action, because the hierarchy may be gone afterwards.
        GameObject* sense = &zombie->GetTransform().GetChild(0)->GetGameObject();
        TriggerLog* sightLog = sense->GetComponent<TriggerLog>();
        TriggerLog* targetLog = target->GetComponent<TriggerLog>();
        Steps(3);
        ASSERT_EQ(sightLog->Count("enter Target"), 1);
        ASSERT_EQ(physics->TriggerPairCount(), 4);
        // The logs already hold the enter and some stays. Remembering their lengths lets the
        // checks below look only at what follows the action.
        const size_t sightBefore = sightLog->Events.size();
        const size_t targetBefore = targetLog->Events.size();
        switch (test.Do)
        {
        case Action::DestroyZombie:
            world.Destroy(zombie);
            break;
        case Action::DeactivateZombie:
            zombie->SetActive(false);
            break;
        case Action::DisableSightCollider:
            sense->GetComponent<SphereCollider>()->SetEnabled(false);
            break;
        case Action::DestroySightBody:
            world.Destroy(sense->GetComponent<Rigidbody>());
            break;
        case Action::DestroyTarget:
            world.Destroy(target);
            break;
        case Action::DeactivateTarget:
            target->SetActive(false);
            break;
        case Action::DisableTargetCollider:
            target->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        }
        // Only destruction makes a log unreadable, since the component goes with its object. A
        // deactivated object still exists, and its log must show that nothing more arrived.
        const bool sightAlive = test.Do != Action::DestroyZombie;
        const bool targetAlive = test.Do != Action::DestroyTarget;
        std::vector<std::string> sightHeard;
        std::vector<std::string> targetHeard;
        // Copies are taken before each step, so the last one covers the action itself and the four
        // steps after it.
        for (int i = 0; i < 5; ++i)
        {
            if (sightAlive)
                sightHeard.assign(sightLog->Events.begin() + static_cast<std::ptrdiff_t>(sightBefore), sightLog->Events.end());
            if (targetAlive)
                targetHeard.assign(targetLog->Events.begin() + static_cast<std::ptrdiff_t>(targetBefore), targetLog->Events.end());
            Steps(1);
        }
        const bool pairStays = test.Do == Action::DestroySightBody;
        // Stays repeat for as long as the contact lasts, so they are dropped where only enters and
        // exits matter. The list is taken by value, which leaves the caller's copy whole for the
        // check on its last event.
        const auto withoutStays = [](std::vector<std::string> heard)
        {
            std::erase_if(heard, [](const std::string& event) { return event.starts_with("stay "); });
            return heard;
        };
        if (pairStays)
        {
            // An exit followed by a new enter would also leave the pair in place, so both are
            // ruled out here. The last event must then be a stay, which shows that the contact
            // goes on being reported.
            EXPECT_EQ(withoutStays(sightHeard), std::vector<std::string>{});
            EXPECT_EQ(sightHeard.back(), "stay Target");
        }
        else
            EXPECT_EQ(sightHeard, std::vector<std::string>(static_cast<size_t>(sightAlive ? test.SightSideExits : 0), "exit Target"));
        // The three other sensors still see the target, when it is there.
        const int othersLeft =
            test.Do == Action::DestroyTarget || test.Do == Action::DeactivateTarget || test.Do == Action::DisableTargetCollider ? 0 : 3;
        // Destroying the zombie leaves 3 pairs, destroying its sensor's body leaves 4, and losing
        // the target leaves 0.
        EXPECT_EQ(physics->TriggerPairCount(), othersLeft + (pairStays ? 1 : 0));
        if (targetAlive)
        {
            // The target goes on hearing the crowd's sensors, and gets their exits too when its
            // collider is disabled. Both are filtered out, so what remains concerns Z alone.
            const std::vector<std::string> exits = [&]
            {
                std::vector<std::string> heard = withoutStays(targetHeard);
                std::erase_if(heard, [](const std::string& event) { return event.find("Crowd") != std::string::npos; });
                return heard;
            }();
            EXPECT_EQ(exits, std::vector<std::string>(static_cast<size_t>(test.TargetSideExits), "exit Z/Sight"));
        }
    }
}

TEST_F(SensorCrowdTest, KinematicBodiesWakeASleepingBodyWhileTheyReachIt)
{
    // Bullet wakes a sleeping body while a kinematic one is within its bounds, also a kinematic
    // body without any collider (a sensor's carrier); other layers leave it asleep.
    struct Case
    {
        const char* Name;
        bool WithCollider;
        int Layer;
        bool Wakes;
    };
    const Case cases[] = {
        {"kinematic box", true, 0, true},
        {"kinematic body without collider", false, 0, true},
        {"kinematic box on an ignored layer", true, OtherLayer, false},
        {"body without collider on an ignored layer", false, OtherLayer, false},
    };
    // The crate and the floor are on layer 0, so a mover on OtherLayer can pass through the crate
    // without the two meeting.
    physics->Settings().SetLayerCollision(OtherLayer, 0, false);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        world.DestroyAll();
        Floor();
        GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0});
        GameObject* mover = Make("Mover", {-5, 0.5f, 0}, test.Layer);
        if (test.WithCollider)
            mover->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
        // Five seconds at rest, long enough for the crate to fall asleep. The assertion below
        // matters, as a crate still awake would make the waking check meaningless.
        Steps(250);
        auto* body = crate->GetComponent<Rigidbody>();
        ASSERT_TRUE(body->IsSleeping());
        bool woke = false;
        // 40 moves of 0.125 bring the mover from x = -5 to the crate's centre, passing its face at
        // -0.5 on move 36. The loop ends at the first sign of waking; on an ignored layer it runs
        // to the end, with the mover inside the crate.
        for (int i = 0; i < 40 && !woke; ++i)
        {
            mover->GetTransform().Translate({0.125f, 0, 0}, Space::World);
            Steps(1);
            woke = !body->IsSleeping();
        }
        EXPECT_EQ(woke, test.Wakes);
        // Gone far away, it lets the body fall asleep again.
        mover->GetTransform().SetPosition({-20, 0.5f, 0});
        // Six seconds. A mover that went on keeping the crate awake from a distance would fail
        // here.
        Steps(300);
        EXPECT_TRUE(body->IsSleeping());
    }
}

TEST_F(SensorCrowdTest, QueriesSeeMovingSensorsOnlyWhenAskedFor)
{
    GameObject* zombie = Zombie("Z", {0, 0, 0}, 1.0f);
    // Background crowd behind the ray's start: their sensors begin at z = 5.5 and their capsules
    // at 5.6, while the rays leave z = 5 towards -Z. A hit on one of them would be wrong.
    for (int i = 0; i < 5; ++i)
        Zombie("Crowd" + std::to_string(i), {0.5f * static_cast<float>(i) - 1.0f, 0, 6.0f});
    Steps(2);
    zombie->GetTransform().SetPosition({0, 0, 2});  // the sensor now reaches z in (2, 4) at y = 1
    // Only the zombie was moved; this step lets the bodies take over the new pose, the sensor's
    // included, before the queries run.
    Steps(1);

    // Along -Z at y = 1: through the sensor (z 4 -> 2), then the capsule at z = 2.4 -> 1.6.
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 1, 5}, {0, 0, -1}, hit, 10.0f, PhysicsWorld::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "Z");
    // From z = 5 to the capsule's near side at 2.4. The sensor in between must not shorten the
    // distance.
    EXPECT_NEAR(hit.Distance, 2.6f, 0.01f);
    ASSERT_TRUE(physics->Raycast({0, 1, 5}, {0, 0, -1}, hit, 10.0f, PhysicsWorld::AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "Z/Sight");
    // From z = 5 to the sensor's near side at 4, which shows that the query uses the sensor's new
    // place and not the old one.
    EXPECT_NEAR(hit.Distance, 1.0f, 1e-3f);

    std::array<RaycastHit, 4> hits{};
    ASSERT_EQ(physics->RaycastAll({0, 1, 5}, {0, 0, -1}, hits, 10.0f, PhysicsWorld::AllLayers, QueryTriggers::Collide), 2);
    EXPECT_EQ(hits[0].HitCollider->GetGameObject().Name(), "Z/Sight");
    EXPECT_EQ(hits[1].HitCollider->GetGameObject().Name(), "Z");
    // The capsule is on ZombieLayer, so masking for the sensor's layer leaves one of the two hits.
    EXPECT_EQ(physics->RaycastAll({0, 1, 5}, {0, 0, -1}, hits, 10.0f, 1 << SenseLayer, QueryTriggers::Collide), 1);

    // Inside the sensor only, away from the capsule.
    std::array<Collider*, 8> found{};
    // The probe covers z from 3.3 to 3.7, within the sensor's 2 to 4 and clear of the capsule,
    // which ends at 2.4.
    EXPECT_EQ(physics->OverlapSphere({0, 1, 3.5f}, 0.2f, found, PhysicsWorld::AllLayers, QueryTriggers::Ignore), 0);
    ASSERT_EQ(physics->OverlapSphere({0, 1, 3.5f}, 0.2f, found, PhysicsWorld::AllLayers, QueryTriggers::Collide), 1);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Z/Sight");
    // A query mask is matched against the collider's own layer. That the sense layer may collide
    // with the player's does not let the sensor through here.
    EXPECT_EQ(physics->OverlapSphere({0, 1, 3.5f}, 0.2f, found, 1 << PlayerLayer, QueryTriggers::Collide), 0);
}
