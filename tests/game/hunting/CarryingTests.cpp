#include "tests/game/hunting/HuntingFixture.h"

#include "game/hunting/RopeController.h"
#include "game/player/PlayerHealthController.h"

#include <algorithm>

namespace
{
    // The handler keeps a pointer to the counter, so a counter must stay where it was built. Count
    // is declared before subscription, so it is ready before the first raise and outlives the
    // subscription.
    template <class... Args>
    struct Counter
    {
        explicit Counter(Engine::Event<Args...>& event) : subscription(event, [this](Args...) { ++Count; }) {}
        int Count = 0;
        Engine::Subscription subscription;
    };
}

class CarryingTest : public HuntingFixture
{
protected:
    // Three greens harpooned in one volley and dragged.
    std::vector<Zombie*> CatchThree()
    {
        Options chosen;
        chosen.Green = 3;
        StartLevel(chosen);
        hunter->SetLevel(0);
        // Clearing the range first means that the placements below decide who enters and in what
        // order.
        SendAway(0);
        Run(0.1f);
        EnterHunt(5.0f, 3.0f);
        std::vector<Zombie*> zombies = manager->Zombies();
        // The manager's list also holds a giant, so it is cut down to the three zombies that will
        // be placed.
        zombies.resize(3);
        for (size_t i = 0; i < zombies.size(); ++i)
        {
            // The spots are x = -1, 0 and 1 at z = 3, at most about 3.2 from the player and so
            // inside the range of 5. The short run after each one makes them arrive one by one.
            Place(zombies[i], {static_cast<float>(i) - 1.0f, 0, 3});
            Run(0.05f);
        }
        Run(1.5f);
        return zombies;
    }
};

TEST_F(CarryingTest, ThreeZombiesDraggedIntoTheBaseAreStackedBottomFirstOnTheBack)
{
    std::vector<Zombie*> caught = CatchThree();
    ASSERT_EQ(Carried(), 3);
    // The counters start after the catch, so they count just what crossing into the base raises.
    Counter<> changed(player->ZombieStack().OnStackChanged);
    Counter<> notEmpty(player->OnHandsNotEmpty);
    Counter<Zone> zones(player->OnZoneChanged);
    ASSERT_TRUE(player->IsEmptyHands());

    EnterCafe();
    EXPECT_EQ(player->CurrentZone(), Zone::Cafe);
    EXPECT_EQ(zones.Count, 1);
    // The stack reports each of the three pushes, but the hands go from empty to not empty once.
    EXPECT_EQ(changed.Count, 3);
    EXPECT_EQ(notEmpty.Count, 1);
    EXPECT_FALSE(player->IsEmptyHands());
    // The hunter gives up the zombies and ropes at the crossing itself, before the jumps onto the
    // back have finished.
    EXPECT_EQ(Carried(), 0);
    EXPECT_TRUE(hunter->ActiveRopes().empty());
    EXPECT_TRUE(hunter->CarriedItems().empty());
    Run(1.5f);  // the jumps land
    ItemStack<Zombie>& stack = player->ZombieStack();
    ASSERT_EQ(stack.Count(), 3);
    const Engine::Transform* anchor = &Object("ZombieStack")->GetTransform();
    for (int i = 0; i < 3; ++i)
    {
        Zombie* zombie = stack.At(i);
        EXPECT_EQ(zombie, caught[static_cast<size_t>(i)]);  // in catching order
        EXPECT_EQ(zombie->GetTransform().Parent(), anchor);
        const glm::vec3 at = zombie->GetTransform().LocalPosition();
        // The layers are 0.5 apart, so the three zombies sit at heights 0, 0.5 and 1.
        EXPECT_NEAR(at.y, 0.5f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_EQ(zombie->Shell(), nullptr);  // the stuck shell shrank away
    }
    // Walking back out and in again raises nothing new for the stack.
    EnterCafe();
    // The player was already in the cafe zone, so touching its border again is no change of zone.
    EXPECT_EQ(zones.Count, 1);
    EXPECT_EQ(changed.Count, 3);
}

TEST_F(CarryingTest, DyingWhileDraggingLosesTheCatchAfterTheRespawnDelayWithoutAZoneChange)
{
    std::vector<Zombie*> caught = CatchThree();
    ASSERT_EQ(Carried(), 3);
    // These references read null once their object is destroyed. The raw pointers in caught would
    // dangle by then.
    std::vector<Engine::Ref<Engine::GameObject>> bodies;
    for (Zombie* zombie : caught)
        bodies.emplace_back(&zombie->GetGameObject());
    Counter<Zone> zones(player->OnZoneChanged);
    PlayerHealthController* health = player->HealthController();
    ASSERT_NE(health, nullptr);

    health->TakeDamage(health->MaxHealth());
    Frame();
    EXPECT_FALSE(health->IsAlive());
    // Death moves the player to the cafe zone without raising OnZoneChanged, which is why the zone
    // and the counter are checked separately.
    EXPECT_EQ(player->CurrentZone(), Zone::Cafe);
    EXPECT_EQ(zones.Count, 0);
    EXPECT_EQ(Carried(), 0);
    EXPECT_TRUE(player->ZombieStack().IsEmpty());  // nothing is stacked on a dead character
    EXPECT_TRUE(hunter->ActiveRopes().empty());
    EXPECT_FALSE(Object("Sight")->ActiveSelf());
    for (const auto& body : bodies)
        EXPECT_NE(body.Get(), nullptr);  // lying where they fell for now

    Run(1.2f);  // the respawn delay is 1 s here
    for (const auto& body : bodies)
        EXPECT_EQ(body.Get(), nullptr);
    EXPECT_EQ(zones.Count, 0);
    Run(1.0f);
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth());
}

// The ropes of a catch go back to the weapon's rope controller when the zombies are stacked:
// switched off, both ends home on the rope, nothing drawn. The next volley's ropes are those same
// objects, tied to the new catch like new ones.
TEST_F(CarryingTest, RopesGivenBackAreWipedAndTieTheNextCatch)
{
    CatchThree();
    std::vector<RopeDrawer*> first;
    for (const auto& rope : hunter->ActiveRopes())
        first.push_back(rope.Get());
    ASSERT_EQ(first.size(), 3u);
    EnterCafe();
    RopeController* ropes = Object("Weapon")->GetComponent<RopeController>();
    ASSERT_NE(ropes, nullptr);
    EXPECT_GE(ropes->SpareCount(), 3u);
    for (RopeDrawer* rope : first)
    {
        EXPECT_FALSE(rope->GetGameObject().ActiveSelf());
        EXPECT_FALSE(rope->IsSimulating());
        EXPECT_FALSE(rope->Line()->Enabled());
        EXPECT_TRUE(rope->Line()->Points.empty());
        for (Engine::GameObject* end : {rope->OriginAttachment(), rope->TargetAttachment()})
        {
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(end->GetTransform().Parent(), &rope->GetTransform()) << "an end left riding on the last catch";
        }
    }
    Run(1.5f);

    SendAway(0);
    Run(0.1f);
    EnterHunt(5.0f, 3.0f);
    std::vector<Zombie*> zombies = manager->Zombies();
    zombies.resize(3);
    for (size_t i = 0; i < zombies.size(); ++i)
    {
        Place(zombies[i], {static_cast<float>(i) - 1.0f, 0, 3});
        Run(0.05f);
    }
    Run(1.5f);
    ASSERT_EQ(hunter->ActiveRopes().size(), 3u);
    int reused = 0;
    for (const auto& held : hunter->ActiveRopes())
    {
        RopeDrawer* rope = held.Get();
        ASSERT_NE(rope, nullptr);
        reused += std::find(first.begin(), first.end(), rope) != first.end() ? 1 : 0;
        EXPECT_TRUE(rope->GetGameObject().ActiveSelf());
        EXPECT_TRUE(rope->IsSimulating());
        EXPECT_NE(rope->TargetAttachment()->GetTransform().Parent(), &rope->GetTransform()) << "the far end is not on the catch";
    }
    EXPECT_EQ(reused, 3) << "new ropes were made while spare ones waited";
}

// The shells of a catch go back to the harpoon once they have shrunk off the stacked zombies:
// switched off under the weapon. The next reloads take those same objects, which come back like
// new ones: on, at the weapon's rest point, at the template's size, riding on the next catch.
TEST_F(CarryingTest, ShellsGivenBackComeBackLikeNewOnes)
{
    std::vector<Zombie*> caught = CatchThree();
    HarpoonAnimator* harpoon = hunter->HarpoonAnimator();
    ASSERT_NE(harpoon, nullptr);
    Engine::GameObject* loaded = harpoon->ActiveShell();
    ASSERT_NE(loaded, nullptr);
    Engine::Transform& weapon = Object("Weapon")->GetTransform();
    const glm::vec3 freshScale = loaded->GetTransform().LocalScale();
    const glm::vec3 freshPlace = loaded->GetTransform().LocalPosition();
    std::vector<Engine::GameObject*> spent;
    for (Zombie* zombie : caught)
    {
        ASSERT_NE(zombie->Shell(), nullptr);
        spent.push_back(zombie->Shell());
    }
    EXPECT_EQ(harpoon->SpareShellCount(), 0u);
    EnterCafe();
    Run(1.5f);  // the shells shrink away off the stacked zombies
    EXPECT_EQ(harpoon->SpareShellCount(), 3u);
    for (Engine::GameObject* shell : spent)
    {
        EXPECT_FALSE(shell->IsDestroyed());
        EXPECT_FALSE(shell->ActiveSelf());
        EXPECT_EQ(shell->GetTransform().Parent(), &weapon) << "a spent shell left riding on the stacked zombie";
    }

    SendAway(0);
    Run(0.1f);
    EnterHunt(5.0f, 3.0f);
    std::vector<Zombie*> zombies = manager->Zombies();
    zombies.resize(3);
    for (size_t i = 0; i < zombies.size(); ++i)
    {
        Place(zombies[i], {static_cast<float>(i) - 1.0f, 0, 3});
        Run(0.05f);
    }
    Run(1.5f);
    ASSERT_EQ(Carried(), 3);
    // The loaded shell flew first; the two after it and the one loaded now are the spent ones.
    std::vector<Engine::GameObject*> now;
    for (size_t i = 0; i < 3; ++i)
    {
        Engine::GameObject* shell = hunter->CarriedZombies()[i]->Shell();
        ASSERT_NE(shell, nullptr);
        EXPECT_TRUE(shell->ActiveSelf());
        EXPECT_EQ(shell->GetTransform().Parent(), &hunter->CarriedItems()[i]->GetTransform());
        EXPECT_EQ(shell->GetTransform().LocalScale(), freshScale);
        now.push_back(shell);
    }
    EXPECT_EQ(now[0], loaded);
    Engine::GameObject* reloaded = harpoon->ActiveShell();
    ASSERT_NE(reloaded, nullptr);
    now.push_back(reloaded);
    int reused = 0;
    for (Engine::GameObject* shell : now)
        reused += std::find(spent.begin(), spent.end(), shell) != spent.end() ? 1 : 0;
    EXPECT_EQ(reused, 3) << "new shells were made while spare ones waited";
    EXPECT_EQ(harpoon->SpareShellCount(), 0u);
    EXPECT_TRUE(reloaded->ActiveSelf());
    EXPECT_EQ(reloaded->GetTransform().Parent(), &weapon);
    EXPECT_EQ(reloaded->GetTransform().LocalScale(), freshScale);
    EXPECT_EQ(reloaded->GetTransform().LocalPosition(), freshPlace);
}
