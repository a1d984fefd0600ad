#pragma once

#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hunting/HarpoonAnimator.h"
#include "game/hunting/HunterController.h"
#include "game/hunting/HunterUI.h"
#include "game/hunting/Net.h"
#include "game/hunting/NetAnimator.h"
#include "game/hunting/RopeDrawer.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/core/ProjectFixture.h"

// Choices a test makes before the level exists. The builders read them while making the JSON, so
// changing them after StartLevel has no effect on the running level.
struct HuntingLevelOptions
{
    // The default level holds five zombies, these four greens and the giant, which the manager
    // adds without an option here.
    int Green = 4;
    int Blue = 0;
    int Yellow = 0;
    bool AiMode = false;
    // A body the rope can pull: gravity off so only the rope moves it.
    bool FreeHips = true;
    // Sets both the child objects and the references to them in the net prefab, and so the largest
    // catch one net can hold.
    int NetPlaces = 4;
};

// A flat 60 x 60 level: the taste catalogue, a zombie manager whose zombies stand still, and a
// character at the origin with the whole hunting kit (sight trigger, harpoon gun, net launcher,
// ropes, aim bar, stacks) and a HUD with the hunt-zone panel. The hunter's values and level are
// set by each test; zombies are placed by warping them.
class HuntingFixture : public ProjectFixture
{
protected:
    using json = nlohmann::json;
    using Options = HuntingLevelOptions;

    // A braced list of pairs that start with a string becomes a JSON object, so this yields
    // {"ref": name}. The name must match that of an object in the same prefab or scene.
    static json Ref(const std::string& name) { return {{"ref", name}}; }
    static json Vec(glm::vec3 v) { return {v.x, v.y, v.z}; }

    json ZombiePrefab() const
    {
        // The hip is the part the rope holds. Its mass of 2 goes into the expected speed in the
        // rope test, and its Ragdoll layer keeps it out of the sight trigger, which looks for
        // Zombie. It starts kinematic; after a catch it has to be dynamic.
        json hip = {{"name", "Hip"},
                    {"layer", "Ragdoll"},
                    {"position", {0, 1, 0}},
                    {"components",
                     {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}, {"isTrigger", true}},
                      {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", !options.FreeHips}, {"mass", 2}}}}};
        // With all speeds at 0 a zombie stays where Place puts it, and equal ends for randomDelay
        // take the chance out of it. The Zombie layer must match the hunter's huntedLayers and the
        // sight trigger's mask, or no zombie would be noticed.
        return {{"name", "Zombie"},
                {"layer", "Zombie"},
                {"components",
                 {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}},
                  {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "NavMeshAgent"}, {"speed", 0.0}, {"stoppingDistance", 0.3}},
                  {{"type", "UnitMovement"}, {"rotationDuration", 0.3}},
                  {{"type", "ZombieAnimationController"}, {"ragdollRBs", {Ref("Hip")}}, {"ragdollCols", {Ref("Hip")}}},
                  {{"type", "ZombieBehaviour"},
                   {"movement", Ref("Zombie")},
                   {"idleSpeed", 0.0},
                   {"huntingSpeed", 0.0},
                   {"randomDelay", {100, 100}}},
                  {{"type", "Zombie"},
                   {"behaviour", Ref("Zombie")},
                   {"animationController", Ref("Zombie")},
                   {"col", Ref("Zombie")},
                   {"mainRB", Ref("Zombie")},
                   {"hipRB", Ref("Hip")},
                   {"ropeAnchors", {Ref("Hip")}}}}},
                {"children", {hip}}};
    }

    static json RopePrefab()
    {
        // The Rope component starts disabled, so a fresh copy does not simulate by itself. Origin
        // and Target are empty children that serve as the two ends, and the drawer finds the rope
        // and the line on its own root object.
        return {{"name", "Rope"},
                {"components",
                 {{{"type", "Rope"}, {"enabled", false}, {"segments", 6}},
                  {{"type", "LineRenderer"}, {"width", 0.05}},
                  {{"type", "RopeDrawer"},
                   {"ropeActor", Ref("Rope")},
                   {"line", Ref("Rope")},
                   {"originAttachment", Ref("Origin")},
                   {"targetAttachment", Ref("Target")}}}},
                {"children", {{{"name", "Origin"}}, {{"name", "Target"}}}}};
    }

    json NetPrefab() const
    {
        // Starting from json::array() keeps itemPositions a list even when NetPlaces is 0; a plain
        // json value would stay null.
        json places = json::array(), refs = json::array();
        for (int i = 0; i < options.NetPlaces; ++i)
        {
            // The places stand in a row 0.3 apart, at x = 0, 0.3, 0.6 and 0.9 for the default
            // four. The name made here and the reference on the next line must stay the same.
            places.push_back({{"name", "Place" + std::to_string(i)}, {"position", {0.3 * i, 0.2, 0}}});
            refs.push_back(Ref("Place" + std::to_string(i)));
        }
        // With gravity off and rotation frozen on all three axes, the net slides along behind the
        // rope without falling or spinning. Unlike the zombie's hip, it is dynamic from the start.
        return {{"name", "Net"},
                {"layer", "Ragdoll"},
                {"components",
                 {{{"type", "SphereCollider"}, {"radius", 0.5}},
                  {{"type", "Rigidbody"},
                   {"mass", 4},
                   {"useGravity", false},
                   {"freezeRotationX", true},
                   {"freezeRotationY", true},
                   {"freezeRotationZ", true}},
                  {{"type", "Net"},
                   {"itemsHolder", Ref("Items")},
                   {"itemPositions", refs},
                   {"meshRenderer", Ref("Mesh")},
                   {"rb", Ref("Net")},
                   {"col", Ref("Net")}}}},
                {"children", {{{"name", "Mesh"}}, {{"name", "Items"}, {"children", places}}}}};
    }

    json PlayerObject() const
    {
        // The aiHarpoon values are an assistant's own range and amount; a test that uses AiMode
        // calls Reload after entering the zone to fill up from them. The references name children
        // of the player, built further down.
        json hunter = {{"type", "HunterController"},
                       {"isAiMode", options.AiMode},
                       {"aiHarpoonRange", 5},
                       {"aiHarpoonAmount", 3},
                       {"hunterRopeAnchor", Ref("RopeAnchor")},
                       {"huntedLayers", {"Zombie"}},
                       {"sightTrigger", Ref("Sight")},
                       {"aimZone", Ref("AimZone")},
                       {"harpoonAnimator", Ref("Weapon")},
                       {"netAnimator", Ref("NetLauncher")},
                       {"netSplash", Ref("Splash")},
                       {"sightZonePivot", Ref("SightPivot")}};
        json stack = {{"origin", Ref("ZombieStack")}};
        // The player is kinematic, so it moves by Teleport and is not pushed about. Its Trigger
        // reacts to the Trigger layer, which is the layer of the zone borders. The respawn delay
        // of 1 s is what the test of dying while dragging waits out.
        json components = json::array(
            {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
             {{"type", "Rigidbody"}, {"isKinematic", true}},
             {{"type", "Trigger"}, {"interactionMask", {"Trigger"}}},
             {{"type", "PlayerHealthController"}, {"respawnPoint", Ref("Respawn")}, {"immortalDuration", 0.1}, {"respawnDelay", 1.0}},
             hunter,
             {{"type", "PlayerController"},
              {"healthController", Ref("Player")},
              {"hunterController", Ref("Player")},
              {"playerUI", Ref("Panel")},
              {"zoneSwitchTrigger", Ref("Player")},
              {"zombieStack", stack}}});
        // PlayerUI and HunterUI share this object, which is why tests read the aim bar's fill from
        // "Panel" and its visibility from "AimBack". At a world scale of 0.01 the 100 x 20 canvas
        // is 1 unit wide and 0.2 high.
        json panel = {{"name", "Panel"},
                      {"position", {0, 2.5, 0}},
                      {"components",
                       {{{"type", "Canvas"}, {"mode", 1}, {"worldSize", {100, 20}}, {"worldScale", 0.01}},
                        {{"type", "RectTransform"}, {"sizeDelta", {100, 20}}},
                        {{"type", "PlayerUI"}, {"unitCanvas", Ref("Panel")}, {"hunterUI", Ref("Panel")}},
                        {{"type", "HunterUI"}, {"progressBarFilled", Ref("AimFill")}, {"content", Ref("AimBack")}}}},
                      {"children",
                       {{{"name", "AimBack"},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}},
                         {"children", {{{"name", "AimFill"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}}}}};
        // The weapon serves as its own rope anchor, shell holder and resting place, so a loaded
        // shell is a direct child of "Weapon". The net launcher below it uses the same
        // RopeController, so both weapons draw their ropes from one place.
        json weapon = {{"name", "Weapon"},
                       {"position", {0, 1, 0.5}},
                       {"components",
                        {{{"type", "RopeController"},
                          {"ropeDrawerPrefab", "prefabs/Rope.prefab.json"},
                          {"ropeAnchor", Ref("Weapon")},
                          {"ropeSolver", Ref("Ropes")}},
                         {{"type", "HarpoonAnimator"},
                          {"ropeController", Ref("Weapon")},
                          {"shellPrefab", "prefabs/Shell.prefab.json"},
                          {"shellStayPosition", Ref("Weapon")},
                          {"shellHolder", Ref("Weapon")}}}},
                       {"children",
                        {{{"name", "NetLauncher"},
                          {"components",
                           {{{"type", "NetAnimator"},
                             {"ropeController", Ref("Weapon")},
                             {"netPrefab", "prefabs/Net.prefab.json"},
                             {"shellStayPosition", Ref("NetLauncher")},
                             {"shellHolder", Ref("NetLauncher")}}}}}}}};
        // Sight starts inactive and is expected to be inactive again after the player dies. Its
        // mask names the Zombie layer alone, so neither the Ragdoll parts nor a thrown net count
        // as arrivals.
        json sight = {{"name", "SightPivot"},
                      {"children",
                       {{{"name", "Sight"},
                         {"layer", "Ignore Raycast"},
                         {"active", false},
                         {"components",
                          {{{"type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}},
                           {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                           {{"type", "Trigger"}, {"interactionMask", {"Zombie"}}}}}},
                        {{"name", "AimZone"}}}}};
        // Ropes and RopeAnchor are bare objects that the components above refer to. ZombieStack,
        // behind the back at height 1.5, is the parent that stacked zombies end up under.
        json children =
            json::array({panel,
                         weapon,
                         sight,
                         {{"name", "Ropes"}},
                         {{"name", "RopeAnchor"}, {"position", {0, 1, 0}}},
                         {{"name", "ZombieStack"}, {"position", {0, 1.5, -0.5}}},
                         {{"name", "Splash"},
                          {"children", {{{"name", "SplashDisc"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}}}}}});
        return {{"name", "Player"}, {"layer", "Player"}, {"components", components}, {"children", children}};
    }

    static json Hud()
    {
        // One text component is reused for the three labels. Tests read the warning from "Alarm"
        // and the ammunition from "AmmoText", so those names must stay.
        json text = {{"type", "Text"}};
        return {{"name", "Hud"},
                {"components",
                 {{{"type", "Canvas"}},
                  {{"type", "RectTransform"}},
                  {{"type", "LevelUI"}, {"alarmText", Ref("Alarm")}, {"huntZoneUI", Ref("HuntPanel")}}}},
                {"children",
                 {{{"name", "Alarm"}, {"components", {{{"type", "RectTransform"}}, text}}},
                  {{"name", "HuntPanel"},
                   {"components",
                    {{{"type", "RectTransform"}},
                     {{"type", "HuntZoneUI"},
                      {"content", Ref("HuntContent")},
                      {"ammoText", Ref("AmmoText")},
                      {"levelText", Ref("LevelText")}}}},
                   {"children",
                    {{{"name", "HuntContent"}, {"components", {{{"type", "RectTransform"}}}}},
                     {{"name", "AmmoText"}, {"components", {{{"type", "RectTransform"}}, text}}},
                     {{"name", "LevelText"}, {"components", {{{"type", "RectTransform"}}, text}}}}}}}}};
    }

    static json Border(const std::string& name, const std::string& tag, float z)
    {
        // The scale stretches this strip across the full width of the level but leaves it just 0.4
        // deep. The player has to stand on it for the trigger to fire, and the tag tells which
        // zone it leads to.
        return {{"name", name},
                {"tag", tag},
                {"layer", "Trigger"},
                {"position", {0, 1, z}},
                {"scale", {60, 2, 0.4}},
                {"components",
                 {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}};
    }

    void StartLevel() { StartLevel(Options()); }
    void StartLevel(const Options& chosen)
    {
        // This has to come first: ZombiePrefab, NetPrefab and PlayerObject read the member, not
        // the parameter.
        options = chosen;
        // The spawn zone covers 15 to 25 on both axes, so its nearest corner is about 21 units
        // from the origin. Replacements for caught zombies appear there, beyond the longest range
        // of 12 used in the tests, and do not disturb a count.
        json zone = {
            {"name", "Zone"},
            {"components",
             {{{"type", "ZoneBounds"}, {"upperCorner", Ref("Upper")}, {"bottomCorner", Ref("Bottom")}, {"spawns", {Ref("Spawn")}}}}},
            {"children",
             {{{"name", "Upper"}, {"position", {25, 0, 25}}},
              {{"name", "Bottom"}, {"position", {15, 0, 15}}},
              {{"name", "Spawn"}, {"position", {20, 0, 20}}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}}}}};
        json tastes = json::array();
        // Each kind of zombie that can spawn gets an entry, including the giant. Price and sprite
        // are the same throughout.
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
        // The three kinds and the giant share one prefab and one zone. What sets them apart in
        // these tests is the taste the manager gives them, not their shape.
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
        // Both borders lie between this point and the hunting ground, so a player who respawns is
        // already on the cafe side.
        objects.push_back({{"name", "Respawn"}, {"position", {0, 0, -25}}});
        // The origin is on the hunt side of z = -4, and the base starts past z = -8. The gap
        // between the strips lets a teleport touch one border without the other.
        objects.push_back(Border("HuntBorder", "HuntZone", -4.0f));
        objects.push_back(Border("CafeBorder", "CafeZone", -8.0f));
        objects.push_back(Hud());
        objects.push_back(PlayerObject());
        // The harpoon shell needs no components here; a bare named object can be parented to the
        // weapon or to a caught body.
        json shell = {{"name", "Shell"}};
        // The keys of the second argument must equal the prefab paths written into the components
        // above, or those prefabs would not be found.
        StartProject({{"objects", objects}}, {{prefab, ZombiePrefab()},
                                              {"prefabs/Rope.prefab.json", RopePrefab()},
                                              {"prefabs/Shell.prefab.json", shell},
                                              {"prefabs/Net.prefab.json", NetPrefab()}});
        // The mesh goes to a service of the running world, so it can be installed only after
        // StartProject. The plane has the same 60 x 60 size as the level.
        Engine::NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), 60.0f, 60.0f);
        Engine::NavMeshData data;
        std::string error;
        ASSERT_TRUE(Engine::NavMeshBuilder::Build(geometry, {}, data, &error)) << error;
        ASSERT_TRUE(World().GetService<Engine::NavigationWorld>()->SetNavMesh(data, &error)) << error;
        Frame();
        // Going through InstanceOrNull turns a scene controller that failed to start into a
        // readable assertion failure instead of a crash.
        manager = SceneController::InstanceOrNull() != nullptr ? SceneController::InstanceOrNull()->ZombieManager() : nullptr;
        ASSERT_NE(manager, nullptr);
        player = Object("Player")->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        hunter = player->HunterController();
        ASSERT_NE(hunter, nullptr);
        Frame();
    }

    // Places zombie i at a point and lets physics see it there.
    void Place(Zombie* zombie, glm::vec3 at)
    {
        // The agent is warped along with the transform so that both agree on where the zombie is.
        // No frame runs in here, so callers run time themselves before expecting the hunter to
        // notice.
        if (auto* agent = zombie->GetGameObject().GetComponent<Engine::NavMeshAgent>())
            agent->Warp(at);
        zombie->GetTransform().SetPosition(at);
    }
    // Every zombie from index `from` on goes far out of any range.
    void SendAway(size_t from)
    {
        std::vector<Zombie*> zombies = manager->Zombies();
        // Stepping z down by one per index keeps the zombies from standing inside each other:
        // index 0 goes to (25, 25), index 4 to (25, 21). With x at 25 they are beyond every range
        // the tests use.
        for (size_t i = from; i < zombies.size(); ++i)
            Place(zombies[i], {25.0f, 0.0f, 25.0f - static_cast<float>(i)});
    }

    // The character crosses into the hunt zone (refilled) with the given harpoon range and amount.
    void EnterHunt(float range, float amount, Weapon weapon = Weapon::Harpoon, float netWidth = 2.0f)
    {
        // The arguments are harpoon range and amount, net range and amount, then net width. Both
        // weapons get the same numbers, and they must be in place before the crossing because the
        // refill on entry uses them.
        hunter->SetValues(range, amount, range, amount, netWidth);
        hunter->OnWeaponChosen(weapon);
        // The first stop is on the border so that the trigger sees the player, the second is past
        // it on the hunt side. A single jump over the thin strip would not touch it.
        Teleport({0, 0, -4});
        Teleport({0, 0, 0});
        ASSERT_EQ(player->CurrentZone(), Zone::Hunt);
    }
    void EnterCafe()
    {
        // Jumping from the origin straight to -8 skips the hunt border at -4, so one crossing
        // raises a single change of zone.
        Teleport({0, 0, -8});
        Teleport({0, 0, -10});
    }
    void Teleport(glm::vec3 at)
    {
        player->GetTransform().SetPosition(at);
        // Gives physics time to report the overlap at this spot before the next teleport leaves it
        // again.
        Run(0.05f);
    }

    int Carried() const { return hunter->CarriedZombiesAmount(); }

    Options options;
    // These three point into the running level and are set again by each StartLevel. In tests that
    // call TearDown in a loop they must not be used until the next level has started.
    ZombieManager* manager = nullptr;
    PlayerController* player = nullptr;
    HunterController* hunter = nullptr;
};
