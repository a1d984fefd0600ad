#pragma once

#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/StealthController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZombieUI.h"
#include "tests/core/ProjectFixture.h"

struct ZombieLevelOptions
{
    int Green = 1;
    int Blue = 0;
    int Yellow = 0;
    // Spawn markers of the single zone (every taste lives there), and whether a camera sees the first.
    std::vector<glm::vec3> Markers{{0, 0, 0}};
    bool CameraOnFirstMarker = false;
    float SightRadius = 4.0f;
};

// A 60 x 60 floor with a navigation mesh, the taste catalogue (Green, Blue, Yellow, Giant), a
// player with a grass sensor, and a zombie manager whose zombies stand still where they spawn
// (speeds zero, long pauses) so that sight can be tested by placing the player.
class ZombieFixture : public ProjectFixture
{
protected:
    using json = nlohmann::json;

    using Options = ZombieLevelOptions;

    static json Ref(const std::string& name) { return {{"ref", name}}; }

    static json Sensor(const std::string& name, float radius, glm::vec3 center)
    {
        return {{"name", name},
                {"layer", "Ignore Raycast"},
                {"components",
                 {{{"type", "SphereCollider"}, {"radius", radius}, {"center", {center.x, center.y, center.z}}, {"isTrigger", true}},
                  {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "Trigger"}, {"interactionMask", {"Player"}}}}}};
    }

    static json Icon(const std::string& name)
    {
        return {{"name", name}, {"components", {{{"type", "RectTransform"}, {"sizeDelta", {30, 30}}}, {{"type", "Image"}}}}};
    }

    json ZombiePrefab() const
    {
        json panel = {{"name", "Panel"},
                      {"components",
                       {{{"type", "Canvas"}, {"mode", 1}, {"worldSize", {100, 30}}, {"worldScale", 0.01}},
                        {{"type", "RectTransform"}, {"sizeDelta", {100, 30}}},
                        {{"type", "ZombieUI"},
                         {"unitCanvas", Ref("Panel")},
                         {"levelIcon", Ref("LevelIcon")},
                         {"aimIcon", Ref("AimIcon")},
                         {"alarmIcon", Ref("AlarmIcon")},
                         {"questionIcon", Ref("QuestionIcon")},
                         {"levelText", Ref("LevelText")}}}},
                      {"children",
                       {Icon("LevelIcon"),
                        Icon("AimIcon"),
                        Icon("AlarmIcon"),
                        Icon("QuestionIcon"),
                        {{"name", "LevelText"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}};
        return {{"name", "Zombie"},
                {"layer", "Zombie"},
                {"components",
                 {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}},
                  {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "NavMeshAgent"}, {"speed", 0.0}, {"stoppingDistance", 0.3}},
                  {{"type", "UnitMovement"}, {"rotationDuration", 0.3}},
                  {{"type", "ZombieAnimationController"}},
                  {{"type", "ZombieBehaviour"},
                   {"movement", Ref("Zombie")},
                   {"alertZone", Ref("AlertZone")},
                   {"sightTrigger", Ref("Sight")},
                   {"idleSpeed", 0.0},
                   {"huntingSpeed", 0.0},
                   {"randomDelay", {100, 100}}},
                  {{"type", "ZombieAttack"}, {"damageTrigger", Ref("Reach")}},
                  {{"type", "Zombie"},
                   {"behaviour", Ref("Zombie")},
                   {"animationController", Ref("Zombie")},
                   {"zombieAttack", Ref("Zombie")},
                   {"zombieUI", Ref("Panel")},
                   {"col", Ref("Zombie")},
                   {"mainRB", Ref("Zombie")},
                   {"hipRB", Ref("Hip")}}}},
                {"children",
                 {Sensor("Sight", options.SightRadius, {0, 1, 0}),
                  Sensor("Reach", 0.9, {0, 1, 0}),
                  {{"name", "AlertZone"}},
                  {{"name", "Hip"}, {"position", {0, 1, 0}}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}}},
                  panel}}};
    }

    void StartLevel() { StartLevel(Options()); }
    void StartLevel(const Options& chosen)
    {
        options = chosen;
        json markers = json::array(), spawnRefs = json::array();
        for (size_t i = 0; i < options.Markers.size(); ++i)
        {
            const glm::vec3& at = options.Markers[i];
            std::string name = "Spawn" + std::to_string(i);
            markers.push_back(
                {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}});
            spawnRefs.push_back(Ref(name));
        }
        json zone = {
            {"name", "Zone"},
            {"components",
             {{{"type", "ZoneBounds"}, {"upperCorner", Ref("Upper")}, {"bottomCorner", Ref("Bottom")}, {"spawns", spawnRefs}}}},
            {"children", json::array({{{"name", "Upper"}, {"position", {8, 0, 8}}}, {{"name", "Bottom"}, {"position", {-8, 0, -8}}}})}};
        for (auto& marker : markers)
            zone["children"].push_back(marker);
        json tastes = json::array();
        for (const char* taste : {"Green", "Blue", "Yellow", "Giant"})
            tastes.push_back({{"taste", taste}, {"price", 10}, {"sprite", "circle"}});
        const std::string prefab = "prefabs/Z.prefab.json";
        json objects = json::array();
        objects.push_back({{"name", "Level"},
                           {"components",
                            {{{"type", "SceneController"},
                              {"player", Ref("Player")},
                              {"zombieManager", Ref("Manager")},
                              {"tasteDataProvider", Ref("Tastes")}}}}});
        objects.push_back({{"name", "Tastes"}, {"components", {{{"type", "TasteDataProvider"}, {"tastesData", tastes}}}}});
        objects.push_back({{"name", "Manager"},
                           {"components",
                            {{{"type", "ZombieManager"},
                              {"zombiePrefabs", {prefab, prefab, prefab}},
                              {"giantZombiePrefab", prefab},
                              {"greenZombiesAmount", options.Green},
                              {"blueZombiesAmount", options.Blue},
                              {"yellowZombiesAmount", options.Yellow},
                              {"levelZones", {Ref("Zone"), Ref("Zone"), Ref("Zone")}},
                              {"giantZone", Ref("Zone")},
                              {"zombieContainer", Ref("Zombies")}}}}});
        objects.push_back({{"name", "Zombies"}});
        objects.push_back(zone);
        objects.push_back({{"name", "Grass"},
                           {"layer", "Grass"},
                           {"position", {-20, 0.5, 0}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {2, 1, 2}}, {"isTrigger", true}}}}});
        objects.push_back({{"name", "Respawn"}, {"position", {0, 0, -25}}});
        json sensor = {{"name", "GrassSensor"},
                       {"layer", "Ignore Raycast"},
                       {"position", {0, 0.3, 0}},
                       {"components",
                        {{{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}},
                         {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                         {{"type", "Trigger"}, {"interactionMask", {"Grass"}}}}}};
        json playerComponents = json::array();
        playerComponents.push_back({{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}});
        playerComponents.push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
        playerComponents.push_back(
            {{"type", "PlayerHealthController"}, {"respawnPoint", Ref("Respawn")}, {"immortalDuration", 0.1}, {"maxHealth", 5}});
        playerComponents.push_back({{"type", "StealthController"}, {"grassTrigger", Ref("GrassSensor")}});
        playerComponents.push_back(
            {{"type", "PlayerController"}, {"healthController", Ref("Player")}, {"stealthController", Ref("Player")}});
        objects.push_back({{"name", "Player"},
                           {"layer", "Player"},
                           {"position", {25, 0, 25}},
                           {"components", playerComponents},
                           {"children", json::array({sensor})}});
        if (options.CameraOnFirstMarker && !options.Markers.empty())
        {
            const glm::vec3& at = options.Markers.front();
            objects.push_back({{"name", "Eye"},
                               {"position", {at.x, at.y + 8, at.z - 8}},
                               {"rotation", {45, 0, 0}},
                               {"tag", "MainCamera"},
                               {"components", {{{"type", "Camera"}, {"fieldOfView", 30}}}}});
        }
        StartProject({{"objects", objects}}, {{prefab, ZombiePrefab()}});
        Engine::NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), 60.0f, 60.0f);
        Engine::NavMeshData data;
        std::string error;
        ASSERT_TRUE(Engine::NavMeshBuilder::Build(geometry, {}, data, &error)) << error;
        ASSERT_TRUE(World().GetService<Engine::NavigationWorld>()->SetNavMesh(data, &error)) << error;
        Frame();
        manager = SceneController::InstanceOrNull() != nullptr ? SceneController::InstanceOrNull()->ZombieManager() : nullptr;
        ASSERT_NE(manager, nullptr);
        player = Object("Player");
        ASSERT_NE(player, nullptr);
        Frame();
    }

    Zombie* First() const { return manager->Zombies().front(); }
    // The first zombie, with every other one (the giant at least) sent to a far corner.
    Zombie* Alone() { return SendAway(1); }
    // Sends the live zombies from index `from` on to a far corner.
    Zombie* SendAway(size_t from)
    {
        std::vector<Zombie*> zombies = manager->Zombies();
        for (size_t i = from; i < zombies.size(); ++i)
            if (auto* agent = zombies[i]->GetGameObject().GetComponent<Engine::NavMeshAgent>())
                agent->Warp({-25.0f, 0.0f, -25.0f + static_cast<float>(i)});
        Frame();
        return zombies.front();
    }
    ZombieBehaviour::BehaviourState StateOf(Zombie* zombie) const { return zombie->Behaviour()->CurrentBehaviourState(); }
    bool Shown(Engine::GameObject* icon) const { return icon != nullptr && icon->ActiveSelf(); }

    // Places the player and lets the triggers report.
    void PlaceAt(glm::vec3 position)
    {
        player->GetTransform().SetPosition(position);
        Run(0.1f);
    }
    glm::vec3 GrassSpot() const { return {-20, 0, 0}; }
    void IntoGrassInSight()
    {
        // The grass patch moves next to the zombie, then the player steps into it.
        Object("Grass")->GetTransform().SetPosition(First()->GetTransform().Position() + glm::vec3(1.5f, 0.5f, 1.5f));
        Run(0.05f);
        PlaceAt(First()->GetTransform().Position() + glm::vec3(1.5f, 0, 1.5f));
    }

    Options options;
    ZombieManager* manager = nullptr;
    Engine::GameObject* player = nullptr;
};
