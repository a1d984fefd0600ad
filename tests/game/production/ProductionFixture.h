#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/unlocks/ExtractorUnlocker.h"
#include "game/zombies/Zombie.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a small production level holds: the machines in unlock order (each the shipped press
// prefab with its own taste, prices and capacity), the pay pad, the collector and a bare player.
struct ProductionLevel
{
    struct Machine
    {
        // Must be one of the four names StartLevel writes into the taste catalogue.
        std::string Taste = "Green";
        // The price of unlocking the machine. It goes into the controller's price list and not
        // into the machine's own entry.
        int Price = 100;
        float Capacity = 3;  // capacity at level 0
        float IncomeStep = 0.25f;
        float Income = 1.0f;  // income at level 0
    };
    // The position in this list is the unlock order, and it also gives the object its name:
    // Machine0, Machine1 and so on.
    std::vector<Machine> Machines{Machine{"Green", 100}, Machine{"Blue", 400}};
    // Base prices of the catalogue (Green, Blue, Yellow, Giant).
    std::vector<int> TastePrices{20, 40, 70, 150};
    // Duration and delay are shared by all machines of the level.
    float WorkDuration = 5.0f;
    float WorkDelay = 0.5f;
    // Adds the gate at z = 30 and a worker-layer object named Drone that starts well away from it.
    bool WithGate = false;
    // Extra overrides of every machine entry (placing its pipe points, say).
    nlohmann::json MachineOverrides = nlohmann::json::array();
};

// Runs the real runtime over a project written for the test (the shipped production prefabs and
// a small level), with a data folder that outlives one run, so a second run is a restart.
class ProductionFixture : public ::testing::Test
{
protected:
    using json = nlohmann::json;
    // A reference as scene files write it. The name may be a path to a child, as in
    // Machine0/UnlockPoint.
    static json Ref(const std::string& name) { return {{"ref", name}}; }

    void SetUp() override
    {
        root = TestFolder("production");
        data = TestFolder("production-data");
        std::filesystem::remove_all(root);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        std::filesystem::create_directories(data);
        const std::filesystem::path assets = BRAINSQUEEZE_ASSET_DIR;
        std::filesystem::copy(assets / "prefabs" / "production", root / "prefabs" / "production", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy(assets / "data" / "upgrades", root / "data" / "upgrades", std::filesystem::copy_options::recursive);
    }

    void TearDown() override
    {
        // The runtime must end before its folders are removed, as it may still write to the store
        // while closing.
        runtime.reset();
        std::error_code ignored;
        // With an error code the removal does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::filesystem::remove_all(root, ignored);
        std::filesystem::remove_all(data, ignored);
    }

    // Takes a path relative to the project root and makes its folders as needed. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before a runtime
    // reads it.
    void Write(const std::string& path, const json& value)
    {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << value.dump(1);
    }

    // Describes machine k as an instance of the shipped press prefab with overridden values. The
    // index sets the name, the place (6 units apart along x, so Machine2 is at 12) and the save
    // record its capacity and income belong to. It reads durations and extra overrides from level,
    // which must be set beforehand.
    json MachineEntry(size_t k, const ProductionLevel::Machine& machine) const
    {
        const std::string name = "Machine" + std::to_string(k);
        json entry = {{"name", name},
                      {"prefab", "prefabs/production/SquishExtractor.prefab.json"},
                      {"position", {static_cast<float>(k) * 6.0f, 0, 0}},
                      {"overrides",
                       {{{"type", "Extractor"},
                         {"extractedTaste", machine.Taste},
                         {"workDuration", level.WorkDuration},
                         {"workDelay", level.WorkDelay},
                         {"extractorCapacity",
                          {{"type", "ExtractorCapacity"},
                           {"extractorIndex", k},
                           {"initialValue", machine.Capacity},
                           {"valueStep", 1},
                           {"initialPrice", 10},
                           {"priceStep", 10}}},
                         {"extractorIncome",
                          {{"type", "ExtractorIncome"},
                           {"extractorIndex", k},
                           {"initialValue", machine.Income},
                           {"valueStep", machine.IncomeStep},
                           {"initialPrice", 10},
                           {"priceStep", 10}}}}}}};
        // Each extra goes to every machine, after the machine's own values.
        for (const auto& extra : level.MachineOverrides)
            entry["overrides"].push_back(extra);
        return entry;
    }

    // Writes the project and starts a run over the shared data folder.
    void StartLevel(const ProductionLevel& chosen = ProductionLevel())
    {
        // Stored first because MachineEntry reads the member and not the argument.
        level = chosen;
        // Objects name their layer in words, so each layer used by the scene or the prefabs needs
        // its number here.
        Write("project.json", {{"scenes", {"scenes/Main.scene.json"}},
                               {"layers",
                                {{"6", "Player"},
                                 {"7", "Zombie"},
                                 {"8", "Ground"},
                                 {"9", "Trigger"},
                                 {"10", "Ragdoll"},
                                 {"11", "Customer"},
                                 {"12", "Worker"},
                                 {"14", "Obstacle"},
                                 {"15", "Facilities"}}}});
        json tastes = json::array();
        const char* names[] = {"Green", "Blue", "Yellow", "Giant"};
        // Names and base prices are paired by index, so both lists have to keep the same order.
        for (size_t i = 0; i < 4; ++i)
            tastes.push_back({{"taste", names[i]},
                              {"price", level.TastePrices[i]},
                              {"sprite", "circle"},
                              {"material", {{"kind", "lit"}, {"color", "#FFFFFF"}}}});
        json machines = json::array(), refs = json::array(), places = json::array(), prices = json::array();
        // One loop fills all four lists, so that index k means the same machine in each: its
        // object, the reference to it, the pad's place for selling it and its price.
        for (size_t k = 0; k < level.Machines.size(); ++k)
        {
            machines.push_back(MachineEntry(k, level.Machines[k]));
            refs.push_back(Ref("Machine" + std::to_string(k)));
            places.push_back(Ref("Machine" + std::to_string(k) + "/UnlockPoint"));
            prices.push_back(level.Machines[k].Price);
        }
        json stack = {{"origin", Ref("Back")}, {"elevation", 0.5}, {"capacity", 10}};
        // Starts at z = -20, ten units from the pay pad, so nothing is paid before a test asks for
        // it. The body is kinematic and without gravity, so it stays where a test puts it.
        json player = {{"name", "Player"},
                       {"layer", "Player"},
                       {"position", {0, 0, -20}},
                       {"components",
                        {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
                         {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                         {{"type", "PlayerController"},
                          {"zombieStack", stack},
                          {"productStack", {{"origin", Ref("Hands")}, {"elevation", 0.5}, {"capacity", 10}}}}}},
                       {"children", {{{"name", "Back"}, {"position", {0, 1, -0.5}}}, {{"name", "Hands"}, {"position", {0, 1, 0.5}}}}}};
        json objects = json::array();
        objects.push_back({{"name", "Saves"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.1}}}}});
        // Has to remain the second object, because the gate branch below adds its reference
        // through objects[1].
        objects.push_back({{"name", "Hub"},
                           {"components",
                            {{{"type", "SceneController"},
                              {"player", Ref("Player")},
                              {"tasteDataProvider", Ref("Tastes")},
                              {"extractorsController", Ref("Machines")},
                              {"collector", Ref("Collector")}}}}});
        objects.push_back({{"name", "Tastes"}, {"components", {{{"type", "TasteDataProvider"}, {"tastesData", tastes}}}}});
        objects.push_back(player);
        objects.push_back({{"name", "Machines"},
                           {"components",
                            {{{"type", "ExtractorsController"},
                              {"extractors", refs},
                              {"extractorUnlocker", Ref("PayPad")},
                              {"unlockerPositions", places},
                              {"prices", prices}}}},
                           {"children", machines}});
        // This is only a starting place; the controller moves the pad to the UnlockPoint of the
        // machine on sale.
        objects.push_back({{"name", "PayPad"}, {"prefab", "prefabs/production/ExtractorPayPad.prefab.json"}, {"position", {0, 0, -10}}});
        objects.push_back({{"name", "Collector"}, {"prefab", "prefabs/production/Collector.prefab.json"}, {"position", {-12, 0, 0}}});
        // An empty parent under which NewZombie puts its copies.
        objects.push_back({{"name", "Zombies"}});
        if (level.WithGate)
        {
            objects.push_back({{"name", "Gate"}, {"prefab", "prefabs/production/Gate.prefab.json"}, {"position", {0, 0, 30}}});
            // Extends the hub's component already in the list; without a gate the field is left
            // out altogether.
            objects[1]["components"][0]["gate"] = Ref("Gate");
            // A hunter assistant stand-in: anything on the workers' layer.
            objects.push_back({{"name", "Drone"},
                               {"layer", "Worker"},
                               {"position", {40, 0, 40}},
                               {"components",
                                {{{"type", "SphereCollider"}, {"center", {0, 0.5, 0}}, {"radius", 0.4}},
                                 {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}});
        }
        Write("scenes/Main.scene.json", {{"objects", objects}});
        // The least a zombie needs here: the component and a kinematic body for the hip it refers
        // to. NewZombie makes copies of it.
        Write("prefabs/Z.prefab.json", {{"name", "Z"},
                                        {"components", {{{"type", "Zombie"}, {"hipRB", Ref("Hip")}}}},
                                        {"children",
                                         {{{"name", "Hip"},
                                           {"position", {0, 1, 0}},
                                           {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}}}}});
        Restart();
    }

    // Ends the current run (the store is committed) and starts another over the same data.
    void Restart()
    {
        // The old run must be gone before the next one opens the same data folder. Pointers taken
        // from it, such as a machine, the pad or a save record, are dead from here on.
        runtime.reset();
        AnalyticsHelper::ResetForNewRun();
        Engine::RuntimeOptions options;
        options.AssetRoot = root.string();
        options.DataFolder = data.string();
        // A fixed seed gives each run the same random numbers.
        options.Seed = 3;
        options.LogToFile = false;
        runtime = std::make_unique<Engine::Runtime>(options);
        std::string error;
        ASSERT_TRUE(runtime->Start(
            &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
            << error;
        Frame();
        // Most helpers below use the controller or the hub without a null check, so a level that
        // failed to load is reported here.
        ASSERT_NE(Controller(), nullptr);
    }

    void Frame() { runtime->Frame(1.0f / 60.0f); }
    // Rounds to the nearest whole frame: 0.2 s gives 12 frames. Without the added half, a product
    // just under a whole number would lose a frame.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            Frame();
    }
    Engine::World& World() { return runtime->GetWorld(); }
    // Gives access to the live save data and writes nothing; SLS::Save() is the call that stores
    // it.
    SaveLoadData& Save() { return *SLS::Data(); }

    // The object named name under the object named under.
    Engine::GameObject* Within(const std::string& under, const std::string& name)
    {
        // Searches depth first, starting with the top object itself, and returns the first match,
        // or null if either name is missing. A std::function is used because the lambda has to
        // call itself.
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name)
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        Engine::GameObject* top = Object(under);
        return top != nullptr ? search(*top) : nullptr;
    }

    // Goes through the roots of every loaded scene, parents before children, and returns the first
    // match or null. Where a name occurs more than once, as parts of a prefab do under each
    // machine, Within narrows the search.
    Engine::GameObject* Object(const std::string& name)
    {
        std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
        {
            if (at.Name() == name)
                return &at;
            for (auto* child : at.GetTransform().Children())
                if (auto* found = search(child->GetGameObject()))
                    return found;
            return nullptr;
        };
        for (int i = 0; i < World().SceneCount(); ++i)
            for (auto* top : World().GetSceneAt(i)->RootObjects())
                if (auto* found = search(*top))
                    return found;
        return nullptr;
    }

    // Null as long as no hub exists, which lets Restart check for it.
    ExtractorsController* Controller()
    {
        return SceneController::InstanceOrNull() != nullptr ? SceneController::InstanceOrNull()->ExtractorsController() : nullptr;
    }
    Extractor* Machine(int k) { return Controller()->GetExtractor(k); }
    ::Collector* Collector() { return SceneController::InstanceOrNull()->Collector(); }
    PlayerController* Player() { return SceneController::InstanceOrNull()->Player(); }
    // Looked up by name each time, so it stays right after a restart.
    ExtractorUnlocker* Pad() { return Object("PayPad")->GetComponent<ExtractorUnlocker>(); }
    Engine::Transform& PlayerBody() { return Player()->GetTransform(); }

    // Stands the player on the pay pad until its delay has passed and the first coins flowed.
    void StepOntoPad()
    {
        // The pad moves from machine to machine, so its present place is used. Only one frame runs
        // here; the pad's delay passes in the caller's Run or in RunUntilCoinsSettle.
        PlayerBody().SetPosition(Pad()->GetTransform().Position());
        Frame();
    }
    void StepOff()
    {
        // The player's starting place, clear of the pad, the machines and the gate.
        PlayerBody().SetPosition({0, 0, -20});
        Frame();
    }
    // Physics steps (20 ms) and frames (1/60 s) do not line up, so a payment is followed by
    // counting changes of the stored coins: it waits up to startWithin frames for the first,
    // then counts until the coins have stood still for half a second.
    int RunUntilCoinsSettle(int startWithin = 120, int limit = 3000)
    {
        int changes = 0;
        int still = 0;
        int last = Save().Game.Coins.Value();
        // Until the first change only startWithin counts: 120 frames are 2 s, and a visit that
        // pays nothing returns 0. After it, 30 unchanged frames end the loop, and limit stops a
        // payment that never settles.
        for (int i = 0; i < limit && (changes > 0 ? still < 30 : i < startWithin); ++i)
        {
            Frame();
            int now = Save().Game.Coins.Value();
            if (now != last)
                ++changes, still = 0;
            else
                ++still;
            last = now;
        }
        return changes;
    }

    Zombie* NewZombie(const std::string& taste, glm::vec3 at = {-14, 0, 3})
    {
        auto* scenes = World().GetService<Engine::SceneManager>();
        Engine::GameObject* copy = scenes->Instantiate("prefabs/Z.prefab.json", &Object("Zombies")->GetTransform());
        Zombie* zombie = copy->GetComponent<Zombie>();
        copy->GetTransform().SetPosition(at);
        Taste value = Taste::Green;
        // The taste is read by the same codec that reads scene files, so tests use the same names
        // as the JSON.
        Engine::FieldContext context;
        Engine::FieldCodec<Taste>::Read(json(taste), value, context);
        zombie->Init(nullptr, value, nullptr);
        return zombie;
    }
    // Puts zombies on the player's back as the hunter would on entering the base.
    void Carry(const std::vector<Zombie*>& zombies)
    {
        for (Zombie* zombie : zombies)
            Player()->ZombieStack().AddItem(zombie);
    }

    // The level last started, kept for MachineEntry.
    ProductionLevel level;
    std::filesystem::path root;
    // Kept apart from the project, so a rewritten level can still meet an older save.
    std::filesystem::path data;
    std::unique_ptr<Engine::Runtime> runtime;
};
