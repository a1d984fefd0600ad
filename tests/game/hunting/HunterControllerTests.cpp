#include "tests/game/hunting/HuntingFixture.h"

#include "engine/ui/Text.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"

#include <cmath>

namespace
{
    // Counts an event's raises for as long as it lives.
    template <class... Args>
    struct Counter
    {
        // The arguments are dropped, so one template serves events of different signatures. The
        // lambda refers to this object, which therefore must not be copied or moved.
        explicit Counter(Engine::Event<Args...>& event) : subscription(event, [this](Args...) { ++Count; }) {}
        int Count = 0;
        Engine::Subscription subscription;
    };
}

class HunterControllerTest : public HuntingFixture
{
protected:
    // Zombies arrive in range one after the other, in the order given.
    void Arrive(const std::vector<Zombie*>& zombies, const std::vector<glm::vec3>& at)
    {
        // Needs one point per zombie. The 0.05 s between placements lets the sight trigger report
        // one arrival before the next, which is what makes the order certain.
        for (size_t i = 0; i < zombies.size(); ++i)
        {
            Place(zombies[i], at[i]);
            Run(0.05f);
        }
    }
    std::string Warning() { return Object("Alarm")->GetComponent<Engine::Text>()->GetText(); }
};

TEST_F(HunterControllerTest, AVolleyOfThreeCatchesTheFirstThreeThatEnteredAndLeavesTheFourthWithoutAmmunition)
{
    StartLevel();
    hunter->SetLevel(0);
    SendAway(0);
    Run(0.1f);
    EnterHunt(5.0f, 3.0f);
    std::vector<Zombie*> zombies = manager->Zombies();
    ASSERT_EQ(zombies.size(), 5u);  // four greens and the giant
    // Read before the catch, so the later check measures just the replacements.
    const int spawnedBefore = manager->ZombieCounter();
    Counter<glm::vec3> shots(hunter->OnShot);
    Counter<Zombie&> kills(hunter->OnKill);
    // The third to arrive stands 3 units away and the fourth about 2.2. The nearer one is still
    // left out, which shows that order of entry decides and not distance.
    Arrive({zombies[2], zombies[0], zombies[3], zombies[1]}, {{1, 0, 2}, {-1, 0, 2}, {0, 0, 3}, {2, 0, 1}});
    EXPECT_EQ(hunter->CurrentTarget(), zombies[2]);
    EXPECT_TRUE(Object("AimBack")->ActiveSelf());  // the aim bar shows while aiming

    Run(1.5f);
    EXPECT_EQ(shots.Count, 1);  // one volley
    EXPECT_EQ(kills.Count, 3);
    ASSERT_EQ(Carried(), 3);
    EXPECT_EQ(hunter->CarriedZombies()[0].Get(), zombies[2]);
    EXPECT_EQ(hunter->CarriedZombies()[1].Get(), zombies[0]);
    EXPECT_EQ(hunter->CarriedZombies()[2].Get(), zombies[3]);
    EXPECT_FALSE(zombies[1]->IsDead());
    EXPECT_EQ(hunter->ActiveRopes().size(), 3u);
    for (const auto& rope : hunter->ActiveRopes())
        EXPECT_TRUE(rope->IsSimulating());
    // The whole volley spends three of three: one harpoon per zombie caught, although OnShot was
    // raised once.
    EXPECT_EQ(hunter->AmmoCounter(), 0);
    EXPECT_EQ(manager->ZombieCounter(), spawnedBefore + 3);  // each catch is replaced
    // Three shells rode away on the bones; a fourth is loaded.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hunter->CarriedZombies()[static_cast<size_t>(i)]->Shell()->GetTransform().Parent(),
                  &hunter->CarriedItems()[static_cast<size_t>(i)]->GetTransform());
    // Reloading the gun does not depend on ammunition: a shell sits on the weapon even with the
    // counter at 0.
    ASSERT_NE(hunter->HarpoonAnimator()->ActiveShell(), nullptr);
    EXPECT_EQ(hunter->HarpoonAnimator()->ActiveShell()->GetTransform().Parent(), &Object("Weapon")->GetTransform());

    // The fourth waits for the next trip: no aim, only the warning.
    Run(2.0f);
    EXPECT_EQ(shots.Count, 1);
    EXPECT_EQ(hunter->CurrentTarget(), nullptr);
    EXPECT_EQ(Warning(), "弹药用完了！");
    EXPECT_EQ(Object("AmmoText")->GetComponent<Engine::Text>()->GetText(), "0/3");
}

TEST_F(HunterControllerTest, ATooStrongZombieDrawsAFreeRicochetFromThePlayerAndNothingFromAnAssistant)
{
    // The same scene runs for both kinds of hunter, since they must differ only in whether they
    // shoot at a zombie they cannot catch.
    for (bool ai : {false, true})
    {
        SCOPED_TRACE(ai ? "assistant" : "player");
        Options chosen;
        chosen.Green = 1;
        chosen.AiMode = ai;
        StartLevel(chosen);
        hunter->SetLevel(-1);  // nothing bought: even a green is too strong
        SendAway(0);
        Run(0.1f);
        EnterHunt(8.0f, 3.0f);
        if (ai)
            hunter->Reload();  // an assistant's amount is its own
        Zombie* strong = manager->Zombies().front();
        Counter<glm::vec3> shots(hunter->OnShot);
        std::vector<glm::vec3> landings;
        // The handler just leaves a NaN marker for each shot and ignores the event's own argument.
        // The loop below swaps the marker for the real landing point once the frame is over.
        Engine::Subscription watch(hunter->OnShot, [&](glm::vec3) { landings.push_back(glm::vec3(NAN)); });
        const int ammo = hunter->AmmoCounter();
        Place(strong, {0, 0, 7.5f});
        for (int i = 0; i < 60 * 6; ++i)
        {
            Frame();
            // Only the last entry is looked at, so this counts on no more than one shot in a
            // frame. A marker left behind would fail the checks on the landings.
            if (!landings.empty() && std::isnan(landings.back().x))
                landings.back() = hunter->HarpoonAnimator()->LastRicochetPoint();
        }
        EXPECT_FALSE(strong->IsDead());
        EXPECT_EQ(Carried(), 0);
        EXPECT_EQ(hunter->AmmoCounter(), ammo);  // a ricochet costs nothing
        if (ai)
        {
            EXPECT_EQ(shots.Count, 0);
            EXPECT_EQ(hunter->CurrentTarget(), nullptr);
        }
        else
        {
            EXPECT_GE(shots.Count, 3);  // the player keeps trying
            // Each bounce lands around the muzzle, not around the zombie 7.5 away, at 0.5 up.
            const glm::vec3 muzzle = Object("Weapon")->GetTransform().Position();
            for (const glm::vec3& at : landings)
            {
                EXPECT_FLOAT_EQ(at.y, 0.5f);
                // The muzzle is at z = 0.5 and the zombie at z = 7.5, about 7 apart on the ground,
                // so a bounce at the zombie itself would break this limit of 5.
                EXPECT_LE(glm::length(glm::vec2(at.x - muzzle.x, at.z - muzzle.z)), 5.0f);
            }
        }
        // The next round builds a new project, so this one has to end first. Pointers taken from
        // the level are not valid past this call.
        TearDown();
    }
}

TEST_F(HunterControllerTest, ANetCatchesOnlyCatchableZombiesWithinItsWidthAndNoMoreThanItsPlaces)
{
    struct Case
    {
        const char* Name;
        // This number includes the target itself, so the ring gets one green fewer.
        int GreensInside;
        int BluesInside;
        int GreensOutside;
        // The smaller of the greens inside and the net's 4 places: 2 of 2, 4 of 6, 3 of 3. Blues
        // add nothing, because at level 0 they are too strong.
        int Expected;
    };
    const Case cases[] = {
        {"strong and far ones stay", 2, 1, 2, 2},
        {"more than the places", 6, 0, 0, 4},
        {"a strong one among four", 3, 1, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Options chosen;
        chosen.Green = c.GreensInside + c.GreensOutside;
        chosen.Blue = c.BluesInside;
        StartLevel(chosen);
        hunter->SetLevel(0);
        SendAway(0);
        Run(0.1f);
        // Range 12, two nets and a width of 2, so a ring at 1.2 is caught and one at 3.5 is not.
        EnterHunt(12.0f, 2.0f, Weapon::Net, 2.0f);
        std::vector<Zombie*> greens, blues;
        // Whatever is not green lands in blues, including the giant. That is why the loop over
        // blues checks the taste again before placing one.
        for (Zombie* zombie : manager->Zombies())
            (zombie->ZombieTaste() == Taste::Green ? greens : blues).push_back(zombie);
        // The target first, then the rest in a ring around it: inside 1.2 away, outside 3.5 away.
        const glm::vec3 target(0, 0, 6);
        Place(greens[0], target);
        // The pause makes the first green the aimed target before the others arrive, so the net
        // comes down at a known point.
        Run(0.05f);
        int placed = 1;
        auto ring = [&](Zombie* zombie, float radius)
        {
            // Steps of 0.9 radians keep the spots apart: at radius 1.2 neighbours are about 1.04
            // apart, more than two capsule radii of 0.4. The fullest case puts five in the ring
            // and ends at 4.5, short of a full circle.
            const float angle = 0.9f * static_cast<float>(placed++);
            Place(zombie, target + glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius);
        };
        for (int i = 1; i < c.GreensInside; ++i)
            ring(greens[static_cast<size_t>(i)], 1.2f);
        for (int i = 0; i < c.BluesInside; ++i)
            if (blues[static_cast<size_t>(i)]->ZombieTaste() == Taste::Blue)
                ring(blues[static_cast<size_t>(i)], 1.2f);
        // The greens outside follow those inside in the same vector, hence the offset by
        // GreensInside.
        for (int i = 0; i < c.GreensOutside; ++i)
            ring(greens[static_cast<size_t>(c.GreensInside + i)], 3.5f);
        Run(2.5f);  // aim 2 s, flight 0.25 s
        EXPECT_EQ(Carried(), c.Expected);
        for (const auto& held : hunter->CarriedZombies())
        {
            EXPECT_EQ(held->ZombieTaste(), Taste::Green);
            EXPECT_LE(glm::distance(held->GetTransform().Position(), target), 6.0f);
        }
        ASSERT_EQ(hunter->CarriedItems().size(), 1u);  // the net is the one body on the rope
        Net* net = hunter->CarriedItems().front()->GetGameObject().GetComponent<Net>();
        ASSERT_NE(net, nullptr);
        EXPECT_TRUE(net->PhysicsOn());
        EXPECT_EQ(net->ItemsAdded(), c.Expected);
        // A throw costs one net however many zombies it holds, so two become one.
        EXPECT_EQ(hunter->AmmoCounter(), 1);
        TearDown();
    }
}

TEST_F(HunterControllerTest, TheRopePullFollowsTheWeaponInHandAndDoublesWithTheNet)
{
    Options chosen;
    chosen.Green = 1;
    StartLevel(chosen);
    hunter->SetLevel(0);
    SendAway(0);
    Run(0.1f);
    EnterHunt(6.0f, 1.0f);
    Zombie* zombie = manager->Zombies().front();
    Place(zombie, {0, 0, 4});
    Run(1.5f);
    ASSERT_EQ(Carried(), 1);
    Engine::Rigidbody* body = hunter->CarriedItems().front().Get();
    // Velocity can only come from the rope's force if the body is dynamic, so the measurement
    // below depends on this.
    ASSERT_FALSE(body->IsKinematic());

    // Speed gained over a short pull from rest, 2 units from the anchor, for each weapon.
    auto pull = [&](Weapon weapon)
    {
        hunter->OnWeaponChosen(weapon);
        // Both weapons are measured from the same state, 2 units from the anchor and at rest, so
        // the difference comes from the rope strength alone.
        body->GetTransform().SetPosition(hunter->RopeAnchor()->Position() + glm::vec3(0, 0, 2));
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        Run(0.1f);
        // The body sits on the +z side and is drawn towards -z; the minus sign turns that into a
        // positive speed.
        return -body->Velocity().z;
    };
    EXPECT_FLOAT_EQ(hunter->RopeStrength(), 50.0f);
    const float harpoon = pull(Weapon::Harpoon);
    const float net = pull(Weapon::Net);
    EXPECT_FLOAT_EQ(hunter->RopeStrength(), 100.0f);
    // 50 per unit of distance on a 2 kg body 2 units away: about 50 units/s² for 0.1 s.
    EXPECT_NEAR(harpoon, 50.0f * 2.0f / 2.0f * 0.1f, 1.5f);
    EXPECT_NEAR(net / harpoon, 2.0f, 0.15f);
}

TEST_F(HunterControllerTest, MaxAmmoRoundsHalvesToTheEvenNeighbour)
{
    StartLevel();
    // Exact halves tell the rounding rule apart: 2.5 gives 2 but 3.5 gives 4, and 0.5 gives 0.
    // Rounding halves up would give 3, 4 and 1.
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {3.0f, 3}, {0.5f, 0}, {1.6f, 2}};
    for (Weapon weapon : {Weapon::Harpoon, Weapon::Net})
        for (const auto& [amount, expected] : cases)
        {
            // The amount goes in for harpoon and net alike, so both weapons share one table of
            // expected results.
            hunter->SetValues(1.0f, amount, 1.0f, amount, 1.0f);
            hunter->OnWeaponChosen(weapon);
            EXPECT_EQ(hunter->MaxAmmo(), expected) << amount;
            hunter->Reload();
            EXPECT_EQ(hunter->AmmoCounter(), expected);
        }
    EXPECT_THROW(hunter->OnWeaponChosen(static_cast<Weapon>(2)), std::out_of_range);
}

TEST_F(HunterControllerTest, ATargetLeavingRangeMidAimDrainsTheBarAndTheNextAimStartsAtOnce)
{
    Options chosen;
    chosen.Green = 2;
    StartLevel(chosen);
    hunter->SetLevel(0);
    SendAway(0);
    Run(0.1f);
    EnterHunt(5.0f, 3.0f);
    Zombie* first = manager->Zombies()[0];
    Zombie* second = manager->Zombies()[1];
    Counter<glm::vec3> shots(hunter->OnShot);
    // Both stand within the range of 5 and the first was placed earlier, so it is the one aimed
    // at.
    Arrive({first, second}, {{0, 0, 3}, {2, 0, 2}});
    ASSERT_EQ(hunter->CurrentTarget(), first);
    EXPECT_TRUE(first->IsAimed);
    Run(0.6f);  // past the drain, filling
    EXPECT_GT(Object("Panel")->GetComponent<HunterUI>()->Fill(), 0.2f);

    // A distance of 9 is beyond the range of 5. Two frames are then allowed for the hunter to let
    // go and pick the next target.
    Place(first, {0, 0, 9});
    Frame();
    Frame();
    EXPECT_FALSE(first->IsAimed);
    EXPECT_EQ(hunter->CurrentTarget(), second);
    EXPECT_TRUE(second->IsAimed);
    Run(0.2f);
    EXPECT_LT(Object("Panel")->GetComponent<HunterUI>()->Fill(), 0.05f);  // drained in 0.2 s
    Run(0.7f);
    // About 0.9 s have passed since the switch, just short of the one second of aiming. The next
    // 0.5 s takes it to 1.4 s, when the shot must have happened.
    EXPECT_EQ(shots.Count, 0);  // the new aim takes its full second
    Run(0.5f);
    EXPECT_EQ(shots.Count, 1);
    ASSERT_EQ(Carried(), 1);
    EXPECT_EQ(hunter->CarriedZombies().front().Get(), second);
    EXPECT_FALSE(first->IsDead());
}
