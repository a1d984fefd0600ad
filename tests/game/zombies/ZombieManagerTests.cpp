#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/ZoneBounds.h"
#include "tests/game/zombies/ZombieFixture.h"

namespace
{
    class ZombieManagerTest : public ZombieFixture
    {
    };
}

TEST_F(ZombieManagerTest, ACaughtZombieIsReplacedAtOnceInItsPlaceBySameTasteWithTheNextNumber)
{
    Options options;
    options.Green = 2;
    options.Blue = 2;
    options.Yellow = 1;
    StartLevel(options);
    std::vector<Zombie*> zombies = manager->Zombies();
    ASSERT_EQ(zombies.size(), 6u);  // and the giant
    const Taste expected[] = {Taste::Green, Taste::Green, Taste::Blue, Taste::Blue, Taste::Yellow, Taste::Giant};
    const int levels[] = {0, 0, 1, 1, 2, Zombie::giantLevel};
    for (size_t i = 0; i < zombies.size(); ++i)
    {
        EXPECT_EQ(zombies[i]->GetGameObject().Name(), "Zombie №" + std::to_string(i));
        EXPECT_EQ(zombies[i]->ZombieTaste(), expected[i]);
        EXPECT_EQ(zombies[i]->Level(), levels[i]);
        EXPECT_EQ(zombies[i]->GetZombieUI()->LevelText()->Value, std::to_string(levels[i] + 1));
    }

    Zombie* caught = zombies[2];
    Engine::Collider* caughtCollider = caught->Collider();
    int deaths = 0;
    caught->OnDeath.Subscribe([&](Zombie&) { ++deaths; });
    // The replacement's building is bracketed, once, and the closing event names it.
    std::string brackets;
    Zombie* built = nullptr;
    Engine::Subscription building(manager->OnZombieBuilding, [&] { brackets += "("; });
    Engine::Subscription done(manager->OnZombieBuilt,
                              [&](Zombie* zombie)
                              {
                                  brackets += ")";
                                  built = zombie;
                              });
    caught->Kill();
    caught->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(brackets, "()");
    std::vector<Zombie*> now = manager->Zombies();
    ASSERT_EQ(now.size(), 6u);
    EXPECT_EQ(built, now[2]);
    EXPECT_EQ(now[2]->GetGameObject().Name(), "Zombie №6");
    EXPECT_EQ(now[2]->ZombieTaste(), Taste::Blue);
    EXPECT_EQ(manager->GetZombie(caughtCollider), nullptr) << "a caught zombie is no longer looked up";
    EXPECT_EQ(manager->GetZombie(now[2]->Collider()), now[2]);
    EXPECT_EQ(manager->GetZombies({now[0]->Collider(), caughtCollider}), (std::vector<Zombie*>{now[0], nullptr}));
    EXPECT_TRUE(caught->GetGameObject().IsDestroyed() == false) << "the caught body lives on outside the manager";
}

TEST_F(ZombieManagerTest, ClosestZombieSkipsTheTooStrongAndTheFirstMetWinsATie)
{
    Options options;
    options.Green = 2;
    options.Blue = 1;
    StartLevel(options);
    std::vector<Zombie*> z = manager->Zombies();  // green, green, blue, giant
    ASSERT_EQ(z.size(), 4u);
    auto place = [&](Zombie* zombie, glm::vec3 at) { zombie->GetTransform().SetPosition(at); };
    place(z[0], {-2, 0, 0});
    place(z[1], {2, 0, 0});
    place(z[2], {0, 0, 1});
    place(z[3], {0, 0, -0.5f});
    struct Case
    {
        const char* Name;
        glm::vec3 Point;
        int MaxLevel;
        Zombie* Expected;
    };
    const Case cases[] = {
        {"nearest of all", {0, 0, 0}, 99, z[3]},
        {"the giant is too strong", {0, 0, 0}, 1, z[2]},
        {"only level 0 qualifies; a tie goes to the first registered", {0, 0, 5}, 0, z[0]},
        {"nearer to the second", {1.5f, 0, 0}, 0, z[1]},
        {"nothing is weak enough", {0, 0, 0}, -1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->GetClosestZombie(c.Point, c.MaxLevel), c.Expected) << c.Name;
}

TEST_F(ZombieManagerTest, SpawnsAtAMarkerOutOfViewOrAnywhereInTheZoneWhenAllAreSeen)
{
    Options seen;
    seen.Markers = {{0, 0, 0}};
    seen.CameraOnFirstMarker = true;
    StartLevel(seen);
    std::vector<Zombie*> zombies = manager->Zombies();
    for (Zombie* zombie : zombies)
    {
        glm::vec3 at = zombie->GetTransform().Position();
        EXPECT_GT(glm::length(glm::vec2(at.x, at.z)), 0.01f) << "not on the only marker, which the camera sees";
        EXPECT_LE(std::abs(at.x), 8.0f);
        EXPECT_LE(std::abs(at.z), 8.0f);
    }
    EXPECT_NE(zombies[0]->GetTransform().Position(), zombies[1]->GetTransform().Position());
    TearDown();

    Options hidden;
    hidden.Markers = {{0, 0, 0}, {5, 0, 5}};  // the camera sees the first, not the second behind it
    hidden.CameraOnFirstMarker = true;
    StartLevel(hidden);
    for (Zombie* zombie : manager->Zombies())
    {
        glm::vec3 at = zombie->GetTransform().Position();
        EXPECT_NEAR(at.x, 5.0f, 0.3f);
        EXPECT_NEAR(at.z, 5.0f, 0.3f);
    }
}

TEST_F(ZombieManagerTest, ZoneBoxesClampEachAxisAndRandomPointsStayInside)
{
    StartLevel();
    auto* zone = Object("Zone")->GetComponent<ZoneBounds>();  // from (-8, 0, -8) to (8, 0, 8)
    struct Case
    {
        glm::vec3 In;
        glm::vec3 Out;
    };
    for (Case c : {Case{{1, 0, 2}, {1, 0, 2}}, Case{{-9, 0, 3}, {-8, 0, 3}}, Case{{9, 2, -20}, {8, 0, -8}}, Case{{8, -1, 8}, {8, 0, 8}}})
        EXPECT_EQ(zone->ClampPoint(c.In), c.Out);
    for (int i = 0; i < 50; ++i)
    {
        glm::vec3 p = zone->GeneratePoint();
        ASSERT_EQ(zone->ClampPoint(p), p);
    }
}

TEST(TasteDataProvider, DrawBandsEachUpperBoundBelongingToTheNextBand)
{
    TasteDataProvider tastes;
    struct Case
    {
        float Draw;
        Taste Expected;
    };
    for (Case c : {Case{0.0f, Taste::Green}, Case{0.59f, Taste::Green}, Case{0.6f, Taste::Blue}, Case{0.75f, Taste::Blue},
                   Case{0.95f, Taste::Yellow}, Case{1.0f, Taste::Yellow}})
        EXPECT_EQ(tastes.TasteForDraw(c.Draw), c.Expected) << c.Draw;
}
