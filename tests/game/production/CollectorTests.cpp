#include "tests/game/production/ProductionFixture.h"

#include "game/production/CollectorAnimator.h"
#include "game/production/IHuntersDropOff.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace
{
    class Collectors : public ProductionFixture
    {
    protected:
        void StartWithBought(int bought, ProductionLevel chosen = ProductionLevel())
        {
            StartLevel(chosen);
            for (int i = 0; i < bought; ++i)
                Save().UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
            SLS::Save();
            Restart();
        }
        std::vector<Zombie*> Zombies(const std::string& taste, int count)
        {
            std::vector<Zombie*> made;
            for (int i = 0; i < count; ++i)
                made.push_back(NewZombie(taste));
            return made;
        }
        void StandOnPad()
        {
            PlayerBody().SetPosition(Object("CollectorPlayerPad")->GetTransform().Position());
            Frame();
            Frame();
        }
        // Over the door: only a player who got into the bin stands there.
        void StandOnDoor()
        {
            glm::vec3 door = Object("CollectorPassZone")->GetTransform().Position();
            PlayerBody().SetPosition({door.x, 0.0f, door.z});
            Frame();
            Frame();
        }
        void Leave()
        {
            PlayerBody().SetPosition({0, 0, -20});
            Frame();
        }
        bool DoorOpen() { return Collector()->Animator()->IsOpen(); }
    };
}

TEST_F(Collectors, NothingFallsInWhileThePlayerStandsOnTheDoorThenBothTastesFeedOnePerSecond)
{
    ProductionLevel level;
    level.Machines = {{"Blue", 100}, {"Green", 100}};
    StartWithBought(2, level);
    std::vector<Zombie*> carried = Zombies("Blue", 3);
    for (Zombie* green : Zombies("Green", 2))
        carried.push_back(green);
    Carry(carried);
    int added = 0;
    Engine::Subscription heard(Collector()->OnZombieAdded, [&] { ++added; });
    StandOnDoor();
    Collector()->DropZombies(Player()->ZombieStack().RemoveAllItem());
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(Player()->ZombieStack().IsEmpty());
    EXPECT_EQ(Collector()->ZombiesOutside(), 5);
    EXPECT_FALSE(DoorOpen());
    Run(3.0f);
    EXPECT_EQ(Collector()->ZombiesOutside(), 5) << "the door stays shut under the player";
    EXPECT_EQ(Machine(0)->CurrentZombiesInside() + Machine(1)->CurrentZombiesInside(), 0);

    Leave();
    EXPECT_TRUE(DoorOpen());
    Run(0.9f);
    EXPECT_EQ(Collector()->ZombiesOutside(), 5);
    Run(0.2f);  // one second after leaving they fall in, and the first of each taste is fed at once
    EXPECT_EQ(Collector()->ZombiesOutside(), 0);
    EXPECT_TRUE(Collector()->IsFeeding(Taste::Blue));
    EXPECT_TRUE(Collector()->IsFeeding(Taste::Green));
    EXPECT_EQ(Machine(0)->CurrentZombiesInside(), 1);
    EXPECT_EQ(Machine(1)->CurrentZombiesInside(), 1);
    Run(1.0f);
    EXPECT_EQ(Machine(0)->CurrentZombiesInside(), 2);
    EXPECT_EQ(Machine(1)->CurrentZombiesInside(), 2);
    Run(1.0f);
    EXPECT_EQ(Machine(0)->CurrentZombiesInside(), 3);
    EXPECT_EQ(Machine(1)->CurrentZombiesInside(), 2);
    EXPECT_FALSE(Collector()->IsFeeding(Taste::Green)) << "green ran out";
}

TEST_F(Collectors, ZombiesDroppedFromAnywhereOnThePadFallInWhileThePlayerStaysThere)
{
    // Where on the pad the player stops, up to pressing against the bin's wall: none of it is
    // over the door, so the drop falls in after the fall time with the player still standing.
    struct Case
    {
        const char* where;
        glm::vec3 offset;
    };
    const Case cases[] = {
        {"the middle", {0.0f, 0.0f, 0.0f}},
        {"the outer edge", {-0.6f, 0.0f, 0.0f}},
        {"against the bin", {0.35f, 0.0f, 0.0f}},
        {"the front corner at the bin", {0.35f, 0.0f, -0.8f}},
        {"the back corner at the bin", {0.35f, 0.0f, 0.8f}},
    };
    ProductionLevel level;
    level.Machines = {{"Green", 100, 10}};
    StartWithBought(1, level);
    const Engine::Transform& collector = Collector()->GetTransform();
    const float fall = 1.0f;  // the prefab's fallDownDuration
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        Leave();
        Run(0.2f);
        Carry(Zombies("Green", 2));
        const glm::vec3 pad = Object("CollectorPlayerPad")->GetTransform().Position();
        PlayerBody().SetPosition(pad + collector.Rotation() * c.offset);
        Frame();
        Frame();
        EXPECT_TRUE(Player()->ZombieStack().IsEmpty()) << "the pad took the zombies";
        EXPECT_TRUE(DoorOpen()) << "the player is not over the door";
        Run(fall + 0.1f);
        EXPECT_EQ(Collector()->ZombiesOutside(), 0) << "fell in while the player stands on the pad";
    }
}

TEST_F(Collectors, AFullMachineStopsTheFeedAndEachProductLetsExactlyOneMoreIn)
{
    ProductionLevel level;
    // The third value is the capacity, so two of the four zombies must wait in the collector.
    level.Machines = {{"Green", 100, 2}};
    StartWithBought(1, level);
    Carry(Zombies("Green", 4));
    StandOnPad();
    Leave();
    Run(1.1f + 2.0f + 0.3f);  // two fed a second apart, then the routine finds the machine full
    EXPECT_EQ(Machine(0)->CurrentZombiesInside(), 2);
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Green), 2);
    EXPECT_FALSE(Collector()->IsFeeding(Taste::Green));
    EXPECT_TRUE(DoorOpen()) << "open while zombies wait inside";

    // Gets one entry per product. Its length is therefore the number of zombies used up, which the
    // sum at the end needs.
    std::vector<int> waitingAtProduct;
    Engine::Subscription heard(Machine(0)->OnProduced,
                               [&](Extractor&) { waitingAtProduct.push_back(Collector()->ZombiesInside(Taste::Green)); });
    Run(7.0f);
    ASSERT_GE(waitingAtProduct.size(), 2u);
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Green), 0);
    EXPECT_LE(Machine(0)->CurrentZombiesInside(), 2);
    // The collector is empty by now, so the four dropped zombies are either in the machine or
    // already turned into products.
    EXPECT_EQ(Machine(0)->CurrentZombiesInside() + static_cast<int>(waitingAtProduct.size()), 4) << "no zombie lost or doubled";
}

TEST_F(Collectors, AnEmptyDropIsReportedAndOpensNothing)
{
    StartWithBought(1);
    int added = 0;
    Engine::Subscription heard(Collector()->OnZombieAdded, [&] { ++added; });
    StandOnPad();
    Leave();
    // Longer than the one-second wait after leaving, so a door that opened late would show as
    // well.
    Run(1.5f);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(DoorOpen());
}

TEST_F(Collectors, ZombiesOfALockedMachineWaitInsideUntilAnotherOfTheirTasteArrives)
{
    StartWithBought(1);  // Green bought, Blue locked
    Carry(Zombies("Blue", 2));
    StandOnPad();
    Leave();
    Run(1.5f);
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Blue), 2);
    EXPECT_TRUE(DoorOpen());

    // Plenty of coins and a price of 1, so money cannot hold up the purchase.
    Save().Game.Coins.SetValue(1000);
    Save().UpgradeData.CurrentExtractorPrice.SetValue(1);
    StepOntoPad();
    Run(1.5f);
    StepOff();
    ASSERT_EQ(Controller()->Level(), 2);
    // Time enough for two feeds, had the purchase started any.
    Run(2.0f);
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Blue), 2) << "buying the machine moves nothing by itself";

    Carry(Zombies("Blue", 1));
    StandOnPad();
    Leave();
    // The new zombie falls in after a second and restarts the feed; two seconds later the pair
    // that had waited has gone in too.
    Run(1.2f);
    EXPECT_EQ(Machine(1)->CurrentZombiesInside(), 1);
    Run(2.0f);
    EXPECT_EQ(Machine(1)->CurrentZombiesInside(), 3);
}

namespace
{
    int PrefabValue(const std::string& prefab, const char* field)
    {
        std::ifstream in(std::string(BRAINSQUEEZE_ASSET_DIR) + "/prefabs/production/" + prefab);
        return nlohmann::json::parse(in)["components"][0][field].get<int>();
    }
}

TEST_F(Collectors, ADropBeyondTheWaitingLimitStaysCarriedUntilZombiesMoveOn)
{
    const int maxWaiting = PrefabValue("Collector.prefab.json", "maxWaitingZombies");
    StartWithBought(1);  // Green bought, Blue locked: blue zombies wait inside
    Carry(Zombies("Blue", maxWaiting + 5));
    StandOnPad();
    EXPECT_EQ(Collector()->ZombiesWaiting(), maxWaiting);
    EXPECT_EQ(Player()->ZombieStack().Count(), 5) << "what found no room is still carried";
    Run(2.0f);
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Blue), maxWaiting);
    EXPECT_EQ(Player()->ZombieStack().Count(), 5);
}

namespace
{
    // One hunter assistant as the collector sees it: hands over its catch when asked.
    class OneAssistant : public IHuntersDropOff
    {
    public:
        std::vector<Zombie*> Catch;
        int Asked = 0;
        bool DropZombies(Engine::Collider&, std::vector<Zombie*>& out) override
        {
            ++Asked;
            out = Catch;
            Catch.clear();
            return true;
        }
    };
}

TEST_F(Collectors, AnAssistantArrivingAtAFullCollectorWaitsAndHandsItsCatchInOnceZombiesMoveOn)
{
    const int maxWaiting = PrefabValue("Collector.prefab.json", "maxWaitingZombies");
    ProductionLevel level;
    level.Machines = {{"Green", 100, 1}};
    StartWithBought(1, level);
    OneAssistant assistant;
    Collector()->SetHuntersManager(&assistant);
    Carry(Zombies("Green", maxWaiting));
    StandOnPad();
    Leave();
    ASSERT_EQ(Collector()->ZombiesWaiting(), maxWaiting);

    assistant.Catch = Zombies("Green", 3);
    Engine::Collider* pad = Object("CollectorAssistantPad")->GetComponent<Engine::Collider>();
    ASSERT_NE(pad, nullptr);
    Collector()->OnAssistantInteract(*pad);
    EXPECT_EQ(assistant.Asked, 0) << "no room: the catch stays with the assistant";
    EXPECT_EQ(Collector()->ZombiesWaiting(), maxWaiting);

    Run(1.5f);  // the zombies fall in and the first goes on to the machine
    EXPECT_EQ(assistant.Asked, 1) << "room made: the waiting assistant hands its catch in";
    EXPECT_LE(Collector()->ZombiesWaiting(), maxWaiting + 3);
    Collector()->SetHuntersManager(nullptr);
}

TEST_F(Collectors, AMachineWhoseBottlesNobodyFetchesStopsTakingZombiesAtItsPileLimit)
{
    const int maxBottles = PrefabValue("SquishExtractor.prefab.json", "maxProducts");
    ProductionLevel level;
    level.Machines = {{"Green", 100, 1}};
    level.WorkDuration = 0.3f;
    level.WorkDelay = 0.1f;
    StartWithBought(1, level);
    const int dropped = std::min(maxBottles + 6, PrefabValue("Collector.prefab.json", "maxWaitingZombies"));
    for (int given = 0; given < maxBottles + 6; given += dropped)
    {
        Carry(Zombies("Green", dropped));
        StandOnPad();
        Leave();
        Run(static_cast<float>(dropped) * 1.1f + 1.5f);
    }
    Run(3.0f);
    EXPECT_EQ(Machine(0)->ProductStack().Count(), maxBottles);
    EXPECT_GT(Collector()->ZombiesInside(Taste::Green), 0) << "the rest wait for the pile to be fetched";
    EXPECT_FALSE(Collector()->IsFeeding(Taste::Green));
}
