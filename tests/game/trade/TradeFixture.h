#pragma once

#include "engine/core/Log.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/player/PlayerController.h"
#include "game/production/Product.h"
#include "game/trade/CoinsAnimator.h"
#include "game/trade/Customer.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "game/zombies/TasteDataProvider.h"
#include "tests/core/ProjectFixture.h"
#include "tests/support/TreePaths.h"

#include <fstream>
#include <sstream>

// Stands in for the extractors: how many are bought, and a purchase.
class FakeExtractorsLevel : public IExtractorsLevel
{
public:
    // Level returns this directly, so writing to it changes the level without telling listeners;
    // Buy is the way to do both.
    int Bought = 1;
    Engine::Event<int> LevelUp;
    int Level() const override { return Bought; }
    Engine::Event<int>& LevelUpEvent() override { return LevelUp; }
    // The count goes up before the event is raised, so a listener that reads Level sees the number
    // it was passed: from 1, both are 2.
    void Buy() { LevelUp.Invoke(++Bought); }
};

// StartLevel takes a copy, so changing the caller's struct after the level has started has no
// effect.
struct TradeLevelOptions
{
    int Bought = 1;
    // One slot object is made for each, 0.05 above the last, so the default 8 reach from 0 to 0.35
    // above the money stack.
    int MoneySlots = 8;
    // Customers come from the shipped template; zero keeps the counter to itself.
    bool InitCustomers = true;
};

// A floor with a navigation mesh, the taste catalogue, a player carrying a product stack, a counter
// of four sell points (Green, Blue, Yellow, Giant; queues run towards -z from z = -1.5), the delivery
// zone at z = +1.5, a money stack with its zone at x = +6, the shipped customer template, and a HUD
// coin icon for coin flights. Sell points and customers follow a fake extractors level.
class TradeFixture : public ProjectFixture
{
protected:
    using json = nlohmann::json;
    // These paths are both the keys under which StartLevel supplies the prefab files and the
    // values the scene's components refer to, so one constant keeps the two in step. MakeBottle
    // instantiates through the same path.
    static constexpr const char* BottlePrefab = "prefabs/Bottle.prefab.json";
    static constexpr const char* NotePrefab = "prefabs/Note.prefab.json";
    static constexpr const char* CoinPrefab = "prefabs/Coin.prefab.json";
    static constexpr const char* CustomerPrefab = "prefabs/trade/Customer.prefab.json";
    // Measured from the sell point, which itself stands at z = 0, so it is also the world z of the
    // first place in a queue.
    static constexpr float QueueZ = -1.5f;

    // The objects in this scene carry no separate id, so a reference holds the object's name. A
    // new object that others refer to therefore needs a name of its own.
    static json Ref(const std::string& name) { return {{"ref", name}}; }
    // The size gives the extent along x and z; the box is 2 high and its centre is raised by 1, so
    // it stands on the given position. Delivery, at z = 1.5 with size 3 by 1.4, covers x from -1.5
    // to 1.5 and z from 0.8 to 2.2.
    static json Zone(const std::string& name, glm::vec3 at, glm::vec2 size)
    {
        return {{"name", name},
                {"layer", "Trigger"},
                {"position", {at.x, at.y, at.z}},
                {"components",
                 {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {size.x, 2, size.y}}},
                  {{"type", "Trigger"}, {"interactionMask", {"Player"}}}}}};
    }
    static json ShippedFile(const std::string& path)
    {
        // A file that cannot be opened yields empty text, on which the JSON parser throws, so a
        // wrong path fails here and not later as an odd scene.
        std::ifstream in(std::string(BRAINSQUEEZE_ASSET_DIR) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str());
    }

    void StartLevel(const TradeLevelOptions& chosen = {})
    {
        options = chosen;
        // Set before either Init receives the level, so both start from the number the test chose,
        // and no LevelUp is raised for it.
        level.Bought = options.Bought;
        json objects = json::array();
        objects.push_back(
            {{"name", "Hub"},
             {"components", {{{"type", "SceneController"}, {"player", Ref("Player")}, {"tasteDataProvider", Ref("Tastes")}}}}});
        objects.push_back({{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}});
        objects.push_back({{"name", "Pools"}, {"components", {{{"type", "PoolManager"}}}}});
        json tastes = json::array();
        for (const char* taste : {"Green", "Blue", "Yellow", "Giant"})
            tastes.push_back({{"taste", taste}, {"price", 1}, {"sprite", std::string("taste_") + taste}});
        objects.push_back({{"name", "Tastes"}, {"components", {{{"type", "TasteDataProvider"}, {"tastesData", tastes}}}}});
        // Starts at z = 8, outside both zones, whose far edge is at 1.5 + 0.7 = 2.2, so deliveries
        // and pick-ups wait until a test moves the player. The kinematic body without gravity
        // leaves the position to the test.
        objects.push_back({{"name", "Player"},
                           {"layer", "Player"},
                           {"position", {0, 0, 8}},
                           {"components",
                            {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
                             {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                             {{"type", "PlayerController"}, {"productStack", {{"origin", Ref("Back")}, {"capacity", 20}}}}}},
                           {"children", {{{"name", "Back"}, {"position", {0, 1, -0.4}}}}}});
        objects.push_back({{"name", "Eye"},
                           {"tag", "MainCamera"},
                           {"position", {0, 14, -12}},
                           {"rotation", {45, 0, 0}},
                           {"components", {{{"type", "Camera"}}}}});
        // The canvas object holds the icon that CoinsAnimator names as its target. Equal minimum
        // and maximum anchors pin the icon to one point near a screen corner.
        objects.push_back(
            {{"name", "HUD"},
             {"components",
              {{{"type", "Canvas"}}, {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
             {"children",
              {{{"name", "CoinIcon"},
                {"components",
                 {{{"type", "RectTransform"}, {"anchorMin", {0.9, 0.95}}, {"anchorMax", {0.9, 0.95}}, {"sizeDelta", {80, 80}}},
                  {{"type", "Image"}, {"sprite", "coin"}}}}}}}});

        json sellPoints = json::array(), points = json::array();
        // Each string is used both as the taste value and as part of object names: Green gives
        // SellGreen and SellGreenQueue. Point and QueuePlace rebuild those names from TasteName,
        // so the spelling has to agree with it.
        const char* order[] = {"Green", "Blue", "Yellow", "Giant"};
        for (int i = 0; i < 4; ++i)
        {
            std::string name = std::string("Sell") + order[i];
            sellPoints.push_back(Ref(name));
            // The four points stand at x = -1.5, -0.5, 0.5 and 1.5, centred on the counter. The
            // queue child is lowered by 1 to cancel the height of its sell point, which puts the
            // customers' places on the floor, and is turned by 180 degrees to face away from the
            // counter.
            points.push_back({{"name", name},
                              {"position", {-1.5 + i, 1, 0}},
                              {"components",
                               {{{"type", "SellPoint"},
                                 {"sellTaste", order[i]},
                                 {"productStack", {{"origin", Ref(name)}, {"capacity", 50}}},
                                 {"queueOrigin", Ref(name + "Queue")},
                                 {"queueInterval", 1.5}}}},
                              {"children", {{{"name", name + "Queue"}, {"position", {0, -1, QueueZ}}, {"rotation", {0, 180, 0}}}}}});
        }
        json slots = json::array(), slotRefs = json::array();
        // Objects and references are filled in the same pass, so entry i of presetPositions is
        // Slot i and the list runs from the bottom up.
        for (int i = 0; i < options.MoneySlots; ++i)
        {
            slots.push_back({{"name", "Slot" + std::to_string(i)}, {"position", {0, 0.05 * i, 0}}});
            slotRefs.push_back(Ref("Slot" + std::to_string(i)));
        }
        json counter = {{"name", "Counter"},
                        {"components",
                         {{{"type", "SellController"},
                           {"sellPoints", sellPoints},
                           {"interactionTrigger", Ref("Delivery")},
                           {"moneyTrigger", Ref("MoneyZone")},
                           {"assistentInteractionPoint", Ref("Delivery")},
                           {"moneyPrefab", NotePrefab},
                           {"moneyStack", Ref("Money")},
                           {"moneyPerBucks", 10}}}},
                        {"children", points}};
        // The two zones are far apart, x up to 1.5 here and from 5.2 in the next, so a test can
        // put the player in one without touching the other.
        counter["children"].push_back(Zone("Delivery", {0, 0, 1.5}, {3, 1.4}));
        counter["children"].push_back(Zone("MoneyZone", {6, 0, 1.5}, {1.6, 1.4}));
        counter["children"].push_back({{"name", "Money"},
                                       {"position", {6, 1, 0}},
                                       {"components",
                                        {{{"type", "MoneyStack"},
                                          {"itemHolder", Ref("Money")},
                                          {"presetPositions", slotRefs},
                                          {"moveItemDuration", 0.5},
                                          {"removeElevation", 1},
                                          {"removeDuration", 1},
                                          {"removeCooldown", 0.1}}}},
                                       {"children", slots}});
        counter["children"].push_back(
            {{"name", "Customers"},
             {"components",
              {{{"type", "CustomerManager"},
                {"customerPrefab", CustomerPrefab},
                {"spawnPoint", Ref("Spawn")},
                {"exitPoint", Ref("Exit")},
                {"customersPerTaste", 3},
                {"initialSpawnInterval", 1}}}},
             {"children", {{{"name", "Spawn"}, {"position", {-8, 0, -4}}}, {{"name", "Exit"}, {"position", {-8, 0, 3}}}}}});
        // The JSON is copied here, so children have to be added to the counter before this line to
        // reach the scene.
        objects.push_back(counter);
        objects.push_back({{"name", "Coins"},
                           {"components",
                            {{{"type", "CoinsAnimator"},
                              {"target", Ref("CoinIcon")},
                              {"coinPrefab", CoinPrefab},
                              {"poolSize", 30},
                              {"radius", 100},
                              {"delayTime", 0.1},
                              {"popUpTime", 0.2},
                              {"moveDelay", 0.1},
                              {"moveSpeed", 1000}}}}});

        // MakeBottle takes the Product from the root of the copy, so the component has to sit on
        // the root object.
        json bottle = {{"name", "Bottle"}, {"components", {{{"type", "Product"}}, {{"type", "MeshRenderer"}, {"mesh", "cylinder"}}}}};
        json note = {{"name", "Note"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}};
        json coin = {
            {"name", "Coin"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {60, 60}}}, {{"type", "Image"}, {"sprite", "coin"}}, {{"type", "PoolObject"}}}}};
        // The small project has no customer layer; nothing here depends on it.
        json customer = ShippedFile(CustomerPrefab);
        customer.erase("layer");
        StartProject({{"objects", objects}}, {{BottlePrefab, bottle},
                                              {NotePrefab, note},
                                              {CoinPrefab, coin},
                                              {CustomerPrefab, customer},
                                              {"animation/Player.controller.json", ShippedFile("animation/Player.controller.json")}});
        // The mesh goes in after the project has started, because NavigationWorld is a service of
        // the running world, and before the customers are initialised, so they have ground to walk
        // on from the start.
        Engine::NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), 60.0f, 60.0f);
        Engine::NavMeshData data;
        std::string error;
        // A failed ASSERT leaves StartLevel only; the calling test carries on, and on a first
        // start the component pointers are then still null.
        ASSERT_TRUE(Engine::NavMeshBuilder::Build(geometry, {}, data, &error)) << error;
        ASSERT_TRUE(World().GetService<Engine::NavigationWorld>()->SetNavMesh(data, &error)) << error;
        Frame();
        player = Object("Player")->GetComponent<PlayerController>();
        sell = Object("Counter")->GetComponent<SellController>();
        customers = Object("Customers")->GetComponent<CustomerManager>();
        money = Object("Money")->GetComponent<MoneyStack>();
        ASSERT_TRUE(player && sell && customers && money);
        // The counter is initialised first because the customer manager is handed it next. With
        // InitCustomers off, the manager still exists and its pointer is set, but it gets no Init.
        sell->Init(player, &level);
        if (options.InitCustomers)
            customers->Init(sell, &level);
        Frame();
    }

    // Meant for the four tastes that StartLevel creates sell points for; the result is used
    // without a null check.
    SellPoint* Point(Taste taste) { return Object(std::string("Sell") + TasteName(taste))->GetComponent<SellPoint>(); }

    // The catalogue's base prices are 1, so the multiplier is the price.
    Product* MakeBottle(Taste taste, int price)
    {
        Engine::GameObject* copy = World().GetService<Engine::SceneManager>()->Instantiate(BottlePrefab);
        Product* product = copy->GetComponent<Product>();
        // The int becomes the multiplier on a base price of 1, so 10 gives a bottle worth 10.
        product->Init(taste, static_cast<float>(price), Object("Tastes")->GetComponent<TasteDataProvider>());
        return product;
    }

    // Goes straight onto the player's stack without any pick-up, and that stack is set up with a
    // capacity of 20.
    void Carry(Taste taste, int price = 10) { player->ProductStack().AddItem(MakeBottle(taste, price)); }
    // Runs no frame itself, so step the level before checking how it reacts to the new place.
    void PlacePlayer(glm::vec3 at) { player->GetTransform().SetPosition(at); }
    // Index 0 is the queue origin and each further place is 1.5 along -z, so index 2 is at z =
    // -4.5. This step repeats the queueInterval of StartLevel, not QueueZ, though the numbers are
    // equal; change it together with the interval.
    glm::vec3 QueuePlace(Taste taste, int index)
    {
        return Object(std::string("Sell") + TasteName(taste) + "Queue")->GetTransform().Position() +
               glm::vec3(0, 0, -1.5f * static_cast<float>(index));
    }
    // Ignores height: from (0, 0, 0) to (3, 5, 4) is 5.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    int Coins() { return SLS::Data()->Game.Coins.Value(); }
    void SetCoins(int value) { SLS::Data()->Game.Coins.SetValue(value); }
    int CountNamed(const std::string& name)
    {
        // The match is on the exact name, in all loaded scenes, and inactive objects count too.
        // Objects marked as destroyed are left out, but their children are still visited.
        int count = 0;
        // Held in a std::function because the lambda calls itself by name.
        std::function<void(Engine::GameObject&)> walk = [&](Engine::GameObject& at)
        {
            if (at.Name() == name && !at.IsDestroyed())
                ++count;
            for (auto* child : at.GetTransform().Children())
                walk(child->GetGameObject());
        };
        for (int i = 0; i < World().SceneCount(); ++i)
            for (auto* top : World().GetSceneAt(i)->RootObjects())
                walk(*top);
        return count;
    }
    // Runs until done() holds, at most limit seconds; false if it never did.
    bool RunUntil(const std::function<bool()>& done, float limit)
    {
        // Takes 60 frames to the second, so a limit of 0.5 allows 30. The condition is tested
        // before each frame, so one that already holds costs no time.
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i)
        {
            if (done())
                return true;
            Frame();
        }
        // The loop tests before stepping, so this last test is what sees the result of the final
        // frame.
        return done();
    }
    // A customer standing at its place, facing the counter, done walking.
    bool Settled(Customer* customer) { return customer != nullptr && !customer->IsWalkingToPlace() && !customer->IsLeaving(); }

    TradeLevelOptions options;
    FakeExtractorsLevel level;
    // Borrowed from the running scene and filled by StartLevel; the fixture does not delete them.
    PlayerController* player = nullptr;
    SellController* sell = nullptr;
    CustomerManager* customers = nullptr;
    MoneyStack* money = nullptr;
};
