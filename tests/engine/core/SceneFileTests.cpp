/*
 * Checks how scene, prefab and project files written as JSON become objects with bound fields, and
 * what message a broken file gives. The scene tests write a project file and assets to a folder,
 * call Boot with RegisterTypes, and then inspect the world or the error text. Two reflected
 * components, FieldHolder and Partner, supply the fields to bind; their static counters and the
 * value read in Awake show when binding happened relative to waking. Later tests cover references
 * and overrides across prefab copies, nested prefabs and variants. The last two load project
 * settings directly, without a runtime.
 */
#include "tests/engine/core/AssetRuntimeFixture.h"
#include "tests/engine/core/TempAssetFolder.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    class Partner : public Component
    {
    public:
        int Value = 0;
        // Shared by all instances and not cleared by a new world, so each test has to start it
        // from 0.
        static inline int Awakes = 0;
        void Awake() override { ++Awakes; }
        static void Reflect(TypeBuilder<Partner>& type) { type.Field("value", &Partner::Value); }
    };

    // One field of every kind a designer can write.
    class FieldHolder : public Component
    {
    public:
        bool Flag = false;
        int Count = 0;
        // Holds 0 to 255; the broken-file cases try 256 and -1 to see that a value is refused and
        // not wrapped.
        uint8_t Small = 0;
        float Speed = 0.0f;
        std::string Label;
        glm::vec3 Offset{0.0f};
        Color Tint;
        AnimationCurve Curve;
        LayerMask Mask;
        Ref<GameObject> Target;
        Ref<Partner> Buddy;
        std::vector<int> Steps;
        std::vector<Ref<GameObject>> Waypoints;

        // Stays -1 if Awake has not run or found no buddy. Any other value is what the partner
        // held at that moment, which shows whether references and the partner's own fields were
        // filled in before waking.
        int BuddyValueInAwake = -1;
        bool EnabledCalled = false;
        static inline int Awakes = 0;
        static inline int Destroys = 0;

        void Awake() override
        {
            ++Awakes;
            BuddyValueInAwake = Buddy ? Buddy->Value : -1;
        }
        void OnEnable() override { EnabledCalled = true; }
        void OnDestroy() override { ++Destroys; }

        // The strings are the keys used in the JSON files, and the error messages quote them too.
        // A key that is not listed here is reported as an unknown field.
        static void Reflect(TypeBuilder<FieldHolder>& type)
        {
            type.Field("flag", &FieldHolder::Flag)
                .Field("count", &FieldHolder::Count)
                .Field("small", &FieldHolder::Small)
                .Field("speed", &FieldHolder::Speed)
                .Field("label", &FieldHolder::Label)
                .Field("offset", &FieldHolder::Offset)
                .Field("tint", &FieldHolder::Tint)
                .Field("curve", &FieldHolder::Curve)
                .Field("mask", &FieldHolder::Mask)
                .Field("target", &FieldHolder::Target)
                .Field("buddy", &FieldHolder::Buddy)
                .Field("steps", &FieldHolder::Steps)
                .Field("waypoints", &FieldHolder::Waypoints);
        }
    };

    // Handed to Boot by the tests. The strings are what a file writes as a component's "type", and
    // what TypeName returns for a loaded component.
    void RegisterTypes(ComponentRegistry& registry)
    {
        registry.Register<FieldHolder>("FieldHolder");
        registry.Register<Partner>("Partner");
    }

    // Takes the whole JSON list as text, brackets included, and makes it the scene's "objects".
    std::string SceneOf(const std::string& objects) { return R"({"objects": )" + objects + "}"; }

    // The text goes in after a comma, so it must hold at least one "key": value pair; an empty
    // string would leave a trailing comma and turn the scene into invalid JSON.
    std::string HeroWith(const std::string& fields)
    {
        return SceneOf(R"([{"name": "Hero", "components": [{"type": "FieldHolder", )" + fields + "}]}]");
    }

    class SceneFileTest : public AssetRuntimeFixture
    {
    protected:
        SceneFileTest()
        {
            // Static counters carry over from earlier tests in the same process, and the tests
            // compare them with exact totals.
            FieldHolder::Awakes = 0;
            FieldHolder::Destroys = 0;
            Partner::Awakes = 0;
        }

        // Needs a runtime, so call it after Boot. A Boot that failed is enough: the broken-file
        // test looks into the world afterwards.
        World& GetWorld() { return runtime->GetWorld(); }
        GameObject* Find(const std::string& name) { return GetWorld().Find(name); }
    };

    // Pairs whose first part is a string become a JSON object, here {"6": "Player", "8":
    // "Ground"}, with layer numbers as string keys as in project.json.
    const nlohmann::json layers = {{"6", "Player"}, {"8", "Ground"}};
    const char* broken = "scenes/Broken.scene.json";
}

// Table test: each case writes its files, expects Boot to fail, and looks for every listed part in
// the message. The parts may come in any order. Errors inside a prefab are expected to name the
// prefab file and also the scene that asked for it.
TEST_F(SceneFileTest, BrokenFilesFailWithAMessageThatSaysWhere)
{
    struct Case
    {
        const char* Name;
        std::map<std::string, std::string> Files;  // asset files besides project.json
        std::vector<std::string> Expected;         // parts of the message
        const char* ScenePath = broken;
    };
    const std::string prefabTurret = R"({"name": "Turret", "children": [{"name": "Barrel"}]})";
    const char* gunPath = "prefabs/Gun.prefab.json";
    // Barrel has two components of one type, so an override there needs an "index" of 0 or 1.
    // Sight has an id that only the prefab itself may use; a scene override that refers to it is
    // an error.
    const std::string prefabGun = R"({"name": "Gun", "components": [{"type": "FieldHolder"}],
        "children": [{"name": "Barrel", "components": [{"type": "Partner"}, {"type": "Partner"}]}, {"name": "Sight", "id": "sight"}]})";
    // A copy of the gun named Copy, with the given overrides, and a hero whose FieldHolder has the given fields.
    auto gunScene = [](const std::string& overrides, const std::string& heroFields = R"("count": 1)")
    {
        // The overrides are inserted as raw JSON, so a case can also pass something that is not a
        // list, such as {}. The hero comes after the copy and is used by the cases that refer into
        // the copy by path.
        return SceneOf(R"([{"name": "Copy", "prefab": "prefabs/Gun.prefab.json", "overrides": )" + overrides +
                       R"(}, {"name": "Hero", "components": [{"type": "FieldHolder", )" + heroFields + "}]}]");
    };
    // Several numbers sit just past a limit. 3000000000 exceeds the int maximum of 2147483647, and
    // 4294967296 is 2^32, one more than a 32-bit mask can hold. 18446744073709551615 is 2^64 - 1:
    // converted to a signed 64-bit number it would become -1 and slip through an int range check.
    // 1e30 is a whole number but too large for any 64-bit integer, and 1e300 fits a double but not
    // a float.
    const std::vector<Case> cases = {
        {"missing file", {}, {broken, "file not found"}},
        {"invalid JSON", {{broken, R"({"objects": [ {"name": )"}}, {broken, "not valid JSON"}},
        {"not a scene", {{broken, "[1, 2]"}}, {broken, "\"objects\" list"}},
        {"entry not an object", {{broken, SceneOf("[42]")}}, {broken, "an object entry must be a JSON object"}},
        {"unknown object key",
         {{broken, SceneOf(R"([{"name": "Hero", "colour": "red"}])")}},
         {broken, "object 'Hero'", "unknown key 'colour'"}},
        {"unknown component type",
         {{broken, SceneOf(R"([{"name": "Hero", "components": [{"type": "Jetpack"}]}])")}},
         {broken, "object 'Hero'", "component 'Jetpack'", "unknown component type"}},
        {"component without a type",
         {{broken, SceneOf(R"([{"name": "Hero", "components": [{"speed": 1}]}])")}},
         {broken, "object 'Hero'", "\"type\""}},
        {"unknown field",
         {{broken, HeroWith(R"("sped": 1)")}},
         {broken, "object 'Hero'", "component 'FieldHolder'", "field 'sped'", "unknown field"}},
        {"string for a float",
         {{broken, HeroWith(R"("speed": "fast")")}},
         {broken, "object 'Hero'", "component 'FieldHolder'", "field 'speed'", "expected a number", "\"fast\""}},
        {"float for an int", {{broken, HeroWith(R"("count": 2.5)")}}, {broken, "field 'count'", "expected a whole number", "2.5"}},
        {"int out of range", {{broken, HeroWith(R"("count": 3000000000)")}}, {broken, "field 'count'", "out of range"}},
        {"int beyond 64 bits", {{broken, HeroWith(R"("count": 18446744073709551615)")}}, {broken, "field 'count'", "out of range"}},
        {"whole float beyond 64 bits", {{broken, HeroWith(R"("count": 1e30)")}}, {broken, "field 'count'", "out of range"}},
        {"byte above 255", {{broken, HeroWith(R"("small": 256)")}}, {broken, "field 'small'", "out of range"}},
        {"negative byte", {{broken, HeroWith(R"("small": -1)")}}, {broken, "field 'small'", "out of range"}},
        {"float beyond float", {{broken, HeroWith(R"("speed": 1e300)")}}, {broken, "field 'speed'", "out of range"}},
        {"number for a bool", {{broken, HeroWith(R"("flag": 1)")}}, {broken, "field 'flag'", "expected true or false"}},
        {"short vector", {{broken, HeroWith(R"("offset": [1, 2])")}}, {broken, "field 'offset'", "3 numbers"}},
        {"bad colour", {{broken, HeroWith(R"("tint": "#12345")")}}, {broken, "field 'tint'", "#RRGGBB"}},
        {"bad curve", {{broken, HeroWith(R"("curve": [[0]])")}}, {broken, "field 'curve'", "curve keys"}},
        {"bad list item", {{broken, HeroWith(R"("steps": [1, "two"])")}}, {broken, "field 'steps'", "item 1", "whole number"}},
        {"junk in enabled", {{broken, HeroWith(R"("enabled": "yes")")}}, {broken, "field 'enabled'", "true or false"}},
        {"bad field on a child",
         {{broken, SceneOf(R"([{"name": "Root", "children": [{"name": "Arm", "components": [{"type": "FieldHolder", "flag": 1}]}]}])")}},
         {broken, "object 'Root/Arm'", "component 'FieldHolder'", "field 'flag'"}},
        {"dangling reference",
         {{broken, HeroWith(R"("target": {"ref": "ghost"})")}},
         {broken, "object 'Hero'", "component 'FieldHolder'", "field 'target'", "no object with id or name 'ghost'"}},
        {"malformed reference", {{broken, HeroWith(R"("target": "Hero")")}}, {broken, "field 'target'", "{\"ref\""}},
        {"ambiguous reference by name",
         {{broken, SceneOf(R"([{"name": "Twin"}, {"name": "Twin"},
                                {"name": "Hero", "components": [{"type": "FieldHolder", "target": {"ref": "Twin"}}]}])")}},
         {broken, "object 'Hero'", "field 'target'", "more than one object is named 'Twin'"}},
        {"reference to an object without the component",
         {{broken,
           SceneOf(R"([{"name": "Plain"}, {"name": "Hero", "components": [{"type": "FieldHolder", "buddy": {"ref": "Plain"}}]}])")}},
         {broken, "object 'Hero'", "field 'buddy'", "no component of the field's type"}},
        {"duplicate id",
         {{broken, SceneOf(R"([{"name": "First", "id": "a"}, {"name": "Second", "id": "a"}])")}},
         {broken, "object 'Second'", "field 'id'", "id 'a' is used twice"}},
        {"unknown layer name",
         {{broken, SceneOf(R"([{"name": "Hero", "layer": "Lava"}])")}},
         {broken, "object 'Hero'", "field 'layer'", "unknown layer 'Lava'"}},
        {"layer number out of range",
         {{broken, SceneOf(R"([{"name": "Hero", "layer": 32}])")}},
         {broken, "object 'Hero'", "field 'layer'"}},
        {"mask beyond 32 bits", {{broken, HeroWith(R"("mask": 4294967296)")}}, {broken, "field 'mask'", "32 bits"}},
        {"unknown layer in a mask",
         {{broken, HeroWith(R"("mask": ["Player", "Lava"])")}},
         {broken, "field 'mask'", "unknown layer 'Lava'"}},
        {"prefab missing",
         {{broken, SceneOf(R"([{"name": "Spawner", "prefab": "prefabs/Nope.prefab.json"}])")}},
         {broken, "object 'Spawner'", "prefabs/Nope.prefab.json", "file not found"}},
        {"prefab that includes itself",
         {{broken, SceneOf(R"([{"name": "Start", "prefab": "prefabs/Loop.prefab.json"}])")},
          {"prefabs/Loop.prefab.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/Loop.prefab.json"}]})"}},
         {broken, "prefabs/Loop.prefab.json", "nest too deeply"}},
        {"prefabs that include each other",
         {{broken, SceneOf(R"([{"prefab": "prefabs/A.prefab.json"}])")},
          {"prefabs/A.prefab.json", R"({"name": "A", "children": [{"prefab": "prefabs/B.prefab.json"}]})"},
          {"prefabs/B.prefab.json", R"({"name": "B", "children": [{"prefab": "prefabs/A.prefab.json"}]})"}},
         {broken, "nest too deeply"}},
        {"broken field inside a prefab",
         {{broken, SceneOf(R"([{"name": "Copy", "prefab": "prefabs/Bad.prefab.json"}])")},
          {"prefabs/Bad.prefab.json", R"({"name": "Bad", "components": [{"type": "FieldHolder", "count": "x"}]})"}},
         {"prefabs/Bad.prefab.json", "object 'Bad'", "component 'FieldHolder'", "field 'count'", broken, "object 'Copy'"}},
        {"components added to a prefab copy",
         {{broken, SceneOf(R"([{"name": "Copy", "prefab": "prefabs/Turret.prefab.json", "components": [{"type": "Partner"}]}])")},
          {"prefabs/Turret.prefab.json", prefabTurret}},
         {broken, "object 'Copy'", "components cannot be added"}},
        {"path reference to a missing child",
         {{broken, gunScene("[]", R"("target": {"ref": "Copy/Barrel/Tip"})")}, {gunPath, prefabGun}},
         {broken, "object 'Hero'", "field 'target'", "no child 'Tip' under 'Copy/Barrel'"}},
        {"path reference from an unknown object",
         {{broken, HeroWith(R"("target": {"ref": "Ghost/Arm"})")}},
         {broken, "object 'Hero'", "field 'target'", "no object with id or name 'Ghost'"}},
        {"path reference to twin children",
         {{broken, SceneOf(R"([{"name": "Root", "children": [{"name": "Twin"}, {"name": "Twin"}]},
                                {"name": "Hero", "components": [{"type": "FieldHolder", "target": {"ref": "Root/Twin"}}]}])")}},
         {broken, "object 'Hero'", "field 'target'", "more than one child of 'Root' is named 'Twin'"}},
        {"path reference with an empty name",
         {{broken, gunScene("[]", R"("target": {"ref": "Copy//Barrel"})")}, {gunPath, prefabGun}},
         {broken, "field 'target'", "empty name"}},
        {"component reference by path to an object without it",
         {{broken, gunScene("[]", R"("buddy": {"ref": "Copy/Sight"})")}, {gunPath, prefabGun}},
         {broken, "object 'Hero'", "field 'buddy'", "no component of the field's type"}},
        {"broken path reference inside a prefab",
         {{broken, SceneOf(R"([{"name": "Copy", "prefab": "prefabs/Lone.prefab.json"}])")},
          {"prefabs/Lone.prefab.json", R"({"name": "Lone", "components": [{"type": "FieldHolder", "target": {"ref": "Lone/Missing"}}]})"}},
         {"prefabs/Lone.prefab.json", "object 'Lone'", "field 'target'", "no child 'Missing' under 'Lone'", broken, "object 'Copy'"}},
        {"override of a missing object",
         {{broken, gunScene(R"([{"object": "Stock", "type": "FieldHolder", "count": 1}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Stock', component 'FieldHolder'", "no child 'Stock' under 'Copy'"}},
        {"placement override with a component field",
         {{broken, gunScene(R"([{"object": "Sight", "position": [0, 1, 0], "count": 2}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Sight'", "sets only position, rotation, scale or active"}},
        {"placement override with a bad position",
         {{broken, gunScene(R"([{"object": "Sight", "position": [0, 1]}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Sight'", "field 'position'"}},
        {"override of a component the object lacks",
         {{broken, gunScene(R"([{"object": "Sight", "type": "Partner", "value": 1}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Sight', component 'Partner'", "no component of this type"}},
        {"override of an unknown component type",
         {{broken, gunScene(R"([{"type": "Jetpack"}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy', component 'Jetpack'", "unknown component type"}},
        {"override of an unknown field",
         {{broken, gunScene(R"([{"type": "FieldHolder", "sped": 1}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy', component 'FieldHolder'", "field 'sped'", "unknown field"}},
        {"override with a bad value",
         {{broken, gunScene(R"([{"object": "Barrel", "type": "Partner", "index": 1, "value": "x"}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Barrel', component 'Partner' #1", "field 'value'", "expected a whole number"}},
        {"override reference into the prefab's own ids",
         {{broken, gunScene(R"([{"type": "FieldHolder", "target": {"ref": "sight"}}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy', component 'FieldHolder'", "field 'target'", "no object with id or name 'sight'"}},
        {"override of one of several components without an index",
         {{broken, gunScene(R"([{"object": "Barrel", "type": "Partner", "value": 1}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Barrel', component 'Partner'", "2 components of this type", "\"index\""}},
        {"override index out of range",
         {{broken, gunScene(R"([{"object": "Barrel", "type": "Partner", "index": 2, "value": 1}])")}, {gunPath, prefabGun}},
         {broken, "object 'Copy/Barrel', component 'Partner'", "field 'index'", "0..1"}},
        {"overrides not a list",
         {{broken, gunScene("{}")}, {gunPath, prefabGun}},
         {broken, "object 'Copy'", "\"overrides\" must be a list"}},
        {"the same field overridden twice",
         {{broken, gunScene(R"([{"type": "FieldHolder", "waypoints": [{"ref": "Hero"}]}, {"type": "FieldHolder", "waypoints": []}])")},
          {gunPath, prefabGun}},
         {broken, "object 'Copy', component 'FieldHolder'", "field 'waypoints'", "overridden twice"}},
        {"overrides on an ordinary object",
         {{broken, SceneOf(R"([{"name": "Hero", "overrides": []}])")}},
         {broken, "object 'Hero'", "unknown key 'overrides'"}},
        {"broken override inside a prefab",
         {{broken, SceneOf(R"([{"name": "Copy", "prefab": "prefabs/Rack.prefab.json"}])")},
          {gunPath, prefabGun},
          {"prefabs/Rack.prefab.json", R"({"name": "Rack", "children": [{"name": "Slot", "prefab": "prefabs/Gun.prefab.json",
                                           "overrides": [{"type": "FieldHolder", "target": {"ref": "nowhere"}}]}]})"}},
         {"prefabs/Rack.prefab.json", "object 'Rack/Slot', component 'FieldHolder'", "field 'target'",
          "no object with id or name 'nowhere'", broken}},
        {"prefab path out of the asset folder",
         {{broken, SceneOf(R"([{"name": "Sneaky", "prefab": "../secret.prefab.json"}])")}},
         {broken, "object 'Sneaky'", "../secret.prefab.json", "not a path inside the asset folder"}},
        {"absolute prefab path",
         {{broken, SceneOf(R"([{"name": "Sneaky", "prefab": "/etc/hostname"}])")}},
         {broken, "/etc/hostname", "not a path inside the asset folder"}},
        {"scene path out of the asset folder", {}, {"../secret.scene.json", "not a path inside the asset folder"}, "../secret.scene.json"},
    };
    // Real files next to the asset folder, so only the path check can stop them.
    WriteOutside("secret.prefab.json", R"({"name": "Secret"})");
    WriteOutside("secret.scene.json", SceneOf(R"([{"name": "Secret"}])"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Goes before the counters are set to 0 below, so callbacks from tearing down the previous
        // case cannot be counted in this one.
        runtime.reset();
        // The case's scene is the only one in the build list, so Boot has to load it and run into
        // the fault.
        WriteProject({c.ScenePath}, layers);
        // The asset folder is shared by all cases, so a file left by an earlier one could hide a
        // missing file. Removing a path that does not exist is not an error. A new case that
        // writes another file name should add it to this list.
        for (const char* stale :
             {broken, "prefabs/Loop.prefab.json", "prefabs/A.prefab.json", "prefabs/B.prefab.json", "prefabs/Bad.prefab.json",
              "prefabs/Turret.prefab.json", gunPath, "prefabs/Lone.prefab.json", "prefabs/Rack.prefab.json"})
            std::filesystem::remove(AssetRoot() + "/" + stale);
        for (const auto& [path, text] : c.Files)
            WriteAsset(path, text);
        FieldHolder::Awakes = 0;
        FieldHolder::Destroys = 0;
        Partner::Awakes = 0;

        std::string error;
        EXPECT_FALSE(Boot(RegisterTypes, &error));
        // Each part is checked separately and the full message is printed, so one run shows every
        // part that is missing.
        for (const auto& part : c.Expected)
            EXPECT_NE(error.find(part), std::string::npos) << "missing '" << part << "' in: " << error;

        // Nothing half-built stays behind, and nothing of it ever woke.
        World& world = GetWorld();
        EXPECT_EQ(world.SceneCount(), 0);
        // One frame runs before the objects are counted. That leaves room for removal that
        // completes during a frame, and it would also bring out a late Awake.
        Frames(1);
        EXPECT_EQ(world.ObjectCount(), 0u);
        EXPECT_EQ(FieldHolder::Awakes, 0);
        EXPECT_EQ(Partner::Awakes, 0);
        // Objects that never woke must not get OnDestroy either, so a failed load leaves no trace
        // in component code.
        EXPECT_EQ(FieldHolder::Destroys, 0);
    }
}

// Loads one scene that uses the accepted spellings of each field kind and compares the bound
// values. It is the counterpart of the broken-file table: 2.5 is refused for an int there, while
// 3.0 is taken here.
TEST_F(SceneFileTest, FieldsAreBoundByName)
{
    WriteProject({"scenes/Main.scene.json"}, layers);
    // Hero refers to an object below it in the tree by id and to one later in the file by name.
    // Sleepy and Everything give the same fields in other forms: a colour as numbers, a named
    // curve, and masks as plain numbers.
    WriteAsset("scenes/Main.scene.json", SceneOf(R"([
        {"name": "Hero", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "FieldHolder", "flag": true, "count": -7, "small": 255, "speed": 2.5, "label": "hi",
                         "offset": [1, -2, 3.5], "tint": "#FF8000", "curve": [[0, 0], [1, 10]], "mask": ["Player", "Ground"],
                         "target": {"ref": "door"}, "buddy": {"ref": "Friend"}, "steps": [3, 1, 2],
                         "waypoints": [{"ref": "door"}, null, {"ref": "Friend"}]}],
         "children": [{"name": "Door", "id": "door", "active": false, "layer": 8}]},
        {"name": "Friend", "components": [{"type": "Partner", "value": 42}]},
        {"name": "Sleepy", "components": [{"type": "FieldHolder", "enabled": false, "count": 3.0, "tint": [0.5, 0.25, 0], "curve": "linear", "mask": 5}]},
        {"name": "Everything", "components": [{"type": "FieldHolder", "mask": 4294967295, "count": 2147483647, "small": 0}]}
    ])"));
    ASSERT_TRUE(Boot(RegisterTypes));

    GameObject* hero = Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Tag(), "Player");
    // The name "Player" is looked up in the project's layers, where it is number 6.
    EXPECT_EQ(hero->Layer(), 6);
    const Transform& transform = hero->GetTransform();
    EXPECT_NEAR(glm::distance(transform.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The file gives rotation in degrees; 90 about the y axis turns the forward direction to +X.
    EXPECT_NEAR(glm::distance(transform.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(transform.LossyScale(), glm::vec3(2)), 0.0f, 1e-5f);

    auto* fields = hero->GetComponent<FieldHolder>();
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->TypeName(), "FieldHolder");
    EXPECT_TRUE(fields->Flag);
    EXPECT_EQ(fields->Count, -7);
    EXPECT_EQ(fields->Small, 255);
    EXPECT_FLOAT_EQ(fields->Speed, 2.5f);
    EXPECT_EQ(fields->Label, "hi");
    EXPECT_EQ(fields->Offset, glm::vec3(1, -2, 3.5f));
    // Hex 80 is 128, so green becomes 128/255, about 0.502. No alpha was written, so it is 1.
    EXPECT_EQ(fields->Tint, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // Halfway between the keys (0, 0) and (1, 10) the curve gives 5. Past the last key, as in the
    // next check at 2, it stays at that key's value.
    EXPECT_NEAR(fields->Curve.Evaluate(0.5f), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(fields->Curve.Evaluate(2.0f), 10.0f);
    // A list of layer names becomes one bit per layer: 64 for layer 6 plus 256 for layer 8, which
    // is 320.
    EXPECT_EQ(fields->Mask.Value, (1 << 6) | (1 << 8));
    EXPECT_EQ(fields->Steps, (std::vector<int>{3, 1, 2}));

    // Looked up below the hero's transform, which finds the child even though it is inactive. The
    // reference to it must work as well.
    GameObject* door = hero->GetTransform().Find("Door") ? &hero->GetTransform().Find("Door")->GetGameObject() : nullptr;
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->ActiveSelf());
    EXPECT_EQ(door->Layer(), 8);
    EXPECT_EQ(fields->Target.Get(), door);
    GameObject* friendObject = Find("Friend");
    // The file names an object, but the field wants a Partner, so the reference is bound to the
    // component on that object.
    EXPECT_EQ(fields->Buddy.Get(), friendObject->GetComponent<Partner>());
    ASSERT_EQ(fields->Waypoints.size(), 3u);
    EXPECT_EQ(fields->Waypoints[0].Get(), door);
    // A null item keeps its place in the list as an empty reference, so the items after it do not
    // move up.
    EXPECT_FALSE(fields->Waypoints[1]);
    EXPECT_EQ(fields->Waypoints[2].Get(), friendObject);

    // The partner comes later in the file, yet it was bound before the hero woke.
    EXPECT_EQ(fields->BuddyValueInAwake, 42);

    auto* sleepy = Find("Sleepy")->GetComponent<FieldHolder>();
    // Written as 3.0 in the file: a number with a decimal point is accepted for an int as long as
    // its value is whole.
    EXPECT_EQ(sleepy->Count, 3);
    // Three numbers are enough for a colour; alpha is 1 as with the hex form.
    EXPECT_EQ(sleepy->Tint, Color(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(sleepy->Curve.Evaluate(0.25f), 0.25f);
    // A mask given as a number is taken as the bits themselves: 5 is layers 0 and 2, not layer 5.
    EXPECT_EQ(sleepy->Mask.Value, 5);
    EXPECT_FALSE(sleepy->Enabled());
    // The component was disabled in the file, so it must wake without ever having been enabled,
    // not be enabled first and switched off afterwards.
    EXPECT_FALSE(sleepy->EnabledCalled);
    auto* everything = Find("Everything")->GetComponent<FieldHolder>();
    // 4294967295 has all 32 bits set, which reads as -1 in the signed Value. The int beside it
    // sits exactly at its maximum and must still be accepted.
    EXPECT_EQ(everything->Mask.Value, -1);
    EXPECT_EQ(everything->Count, 2147483647);
    EXPECT_EQ(FieldHolder::Awakes, 3);  // a disabled component still wakes
    EXPECT_EQ(Partner::Awakes, 1);
}

// Places the same prefab twice. Both copies contain the id "barrel", yet neither counts as a
// duplicate and each copy's reference must lead to its own barrel, so ids in a prefab have to be
// resolved per copy.
TEST_F(SceneFileTest, PrefabCopiesInASceneKeepTheirOwnReferences)
{
    WriteProject({"scenes/Main.scene.json"});
    WriteAsset("prefabs/Turret.prefab.json", R"({"name": "Turret",
        "components": [{"type": "FieldHolder", "target": {"ref": "barrel"}}],
        "children": [{"name": "Barrel", "id": "barrel", "position": [0, 1, 0]}]})");
    // The commander reaches one copy by the id given in the scene and the other by its name. Right
    // also gets a child of its own: children may be added to a copy, while added components are
    // refused.
    WriteAsset("scenes/Main.scene.json", SceneOf(R"([
        {"name": "Left", "id": "left", "prefab": "prefabs/Turret.prefab.json", "position": [-5, 0, 0]},
        {"name": "Right", "prefab": "prefabs/Turret.prefab.json", "position": [5, 0, 0], "children": [{"name": "Flag"}]},
        {"name": "Commander", "components": [{"type": "FieldHolder", "target": {"ref": "left"}, "waypoints": [{"ref": "Right"}]}]}
    ])"));
    ASSERT_TRUE(Boot(RegisterTypes));

    GameObject* left = Find("Left");
    GameObject* right = Find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    Transform* leftBarrel = left->GetTransform().Find("Barrel");
    Transform* rightBarrel = right->GetTransform().Find("Barrel");
    ASSERT_NE(leftBarrel, nullptr);
    ASSERT_NE(rightBarrel, nullptr);
    // A lookup shared by both copies would give the two turrets the same barrel, and one of these
    // two checks would fail.
    EXPECT_EQ(left->GetComponent<FieldHolder>()->Target.Get(), &leftBarrel->GetGameObject());
    EXPECT_EQ(right->GetComponent<FieldHolder>()->Target.Get(), &rightBarrel->GetGameObject());
    // The copy's position of (-5, 0, 0) from the scene plus the barrel's local (0, 1, 0) from the
    // prefab.
    EXPECT_NEAR(glm::distance(leftBarrel->Position(), glm::vec3(-5, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NE(right->GetTransform().Find("Flag"), nullptr);

    auto* commander = Find("Commander")->GetComponent<FieldHolder>();
    EXPECT_EQ(commander->Target.Get(), left);
    ASSERT_EQ(commander->Waypoints.size(), 1u);
    EXPECT_EQ(commander->Waypoints[0].Get(), right);
    // One FieldHolder per turret copy and one on the commander.
    EXPECT_EQ(FieldHolder::Awakes, 3);
    // Left, Right and Commander. The barrels and the flag hang below a copy and are not roots.
    EXPECT_EQ(GetWorld().GetSceneAt(0)->RootObjects().size(), 3u);
}

namespace
{
    // Refers to its own parts by path, and has two components of one type on a child.
    const char* playerPrefab = R"({"name": "Player",
        "components": [{"type": "FieldHolder", "count": 1, "speed": 3, "target": {"ref": "Player/Body/Head"}, "buddy": {"ref": "Player/Body"}}],
        "children": [{"name": "Body", "components": [{"type": "Partner", "value": 1}, {"type": "Partner", "value": 2}],
                      "children": [{"name": "Head"}]},
                     {"name": "CafeViewTarget", "position": [0, 2, 0]}]})";

    // Takes a path such as "Body/Head". A null object gives null, so calls can be chained and the
    // test's null check at the end catches a break anywhere along the way.
    GameObject* Child(GameObject* object, const std::string& path)
    {
        Transform* found = object != nullptr ? object->GetTransform().Find(path) : nullptr;
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
}

// Covers three ways into a prefab copy: overrides on the copy, references by path from another
// object, and the prefab's own path references. A second copy without overrides serves as the
// control.
TEST_F(SceneFileTest, ScenesReachIntoPrefabCopiesByPathAndOverrideTheirFields)
{
    WriteProject({"scenes/Main.scene.json"});
    WriteAsset("prefabs/Player.prefab.json", playerPrefab);
    // An override without "object" means the root of the copy; "Body" is a path below that root.
    // The paths to the view target start with Hero, the name the copy has in this scene and not
    // the one in the prefab file.
    WriteAsset("scenes/Main.scene.json", SceneOf(R"([
        {"name": "Respawn", "id": "respawn"},
        {"name": "Hero", "prefab": "prefabs/Player.prefab.json", "overrides": [
            {"type": "FieldHolder", "count": 5, "target": {"ref": "respawn"}, "waypoints": [{"ref": "Hero/CafeViewTarget"}, {"ref": "Respawn"}]},
            {"object": "Body", "type": "Partner", "index": 0, "value": 7},
            {"object": "Body", "type": "Partner", "index": 1, "value": 8, "enabled": false}]},
        {"name": "Plain", "prefab": "prefabs/Player.prefab.json"},
        {"name": "Camera", "components": [{"type": "FieldHolder", "target": {"ref": "Hero/CafeViewTarget"}, "buddy": {"ref": "Hero/Body"}}]}
    ])"));
    ASSERT_TRUE(Boot(RegisterTypes));

    GameObject* hero = Find("Hero");
    GameObject* heroBody = Child(hero, "Body");
    GameObject* heroView = Child(hero, "CafeViewTarget");
    ASSERT_NE(heroBody, nullptr);
    ASSERT_NE(heroView, nullptr);
    // The list is in file order, so position 0 is the component that "index": 0 refers to. The
    // checks below rely on that.
    auto heroPartners = heroBody->GetComponents<Partner>();
    ASSERT_EQ(heroPartners.size(), 2u);

    // Overrides win over the prefab's values and its own references; the rest stays as the prefab has it,
    // and the prefab's path references still work although the copy was renamed.
    auto* fields = hero->GetComponent<FieldHolder>();
    EXPECT_EQ(fields->Count, 5);
    // No override names the speed, so the prefab's 3 must come through.
    EXPECT_FLOAT_EQ(fields->Speed, 3.0f);
    EXPECT_EQ(fields->Target.Get(), Find("Respawn"));
    // Body has two partners and the prefab's reference says only "Player/Body"; the first one is
    // taken.
    EXPECT_EQ(fields->Buddy.Get(), heroPartners[0]);
    ASSERT_EQ(fields->Waypoints.size(), 2u);
    EXPECT_EQ(fields->Waypoints[0].Get(), heroView);
    EXPECT_EQ(fields->Waypoints[1].Get(), Find("Respawn"));
    EXPECT_EQ(heroPartners[0]->Value, 7);
    EXPECT_EQ(heroPartners[1]->Value, 8);
    EXPECT_TRUE(heroPartners[0]->Enabled());
    // An override can switch off one component while its neighbour of the same type stays enabled.
    EXPECT_FALSE(heroPartners[1]->Enabled());
    EXPECT_EQ(fields->BuddyValueInAwake, 7);  // overridden before anything woke

    // Another copy of the same prefab is untouched by the first one's overrides.
    GameObject* plain = Find("Plain");
    auto* plainFields = plain->GetComponent<FieldHolder>();
    EXPECT_EQ(plainFields->Count, 1);
    // The prefab's "Player/Body/Head" starts with the name from its own file, although this copy
    // is called Plain. The first part therefore stands for the root of the copy, whatever its
    // name.
    EXPECT_EQ(plainFields->Target.Get(), Child(plain, "Body/Head"));
    // The first copy was given a list of two; the prefab itself has none, and that is what this
    // copy must show.
    EXPECT_TRUE(plainFields->Waypoints.empty());
    EXPECT_EQ(Child(plain, "Body")->GetComponent<Partner>()->Value, 1);

    auto* camera = Find("Camera")->GetComponent<FieldHolder>();
    EXPECT_EQ(camera->Target.Get(), heroView);
    EXPECT_EQ(camera->Buddy.Get(), heroPartners[0]);
}

// Nests a prefab copy in another prefab and overrides it at both levels. A reference must be
// looked up in the file that wrote it, and where both levels set the same field, the scene comes
// last.
TEST_F(SceneFileTest, OverridesInsideAPrefabResolveInThatPrefab)
{
    WriteProject({"scenes/Main.scene.json"});
    WriteAsset("prefabs/Player.prefab.json", playerPrefab);
    // The rig overrides its rider's target with its own anchor and sets the second partner to 20.
    // The scene below leaves both of these alone.
    WriteAsset("prefabs/Rig.prefab.json", R"({"name": "Rig", "children": [
        {"name": "Anchor", "id": "anchor"},
        {"name": "Rider", "prefab": "prefabs/Player.prefab.json",
         "overrides": [{"type": "FieldHolder", "target": {"ref": "anchor"}, "label": "rig"},
                       {"object": "Body", "type": "Partner", "index": 1, "value": 20}]}]})");
    // The scene has its own object with the name and id of the rig's anchor. If the rig's override
    // were resolved in the scene, it would find this one, and the test could tell.
    WriteAsset("scenes/Main.scene.json", SceneOf(R"([
        {"name": "Anchor", "id": "anchor"},
        {"name": "Rig", "prefab": "prefabs/Rig.prefab.json", "overrides": [
            {"object": "Rider", "type": "FieldHolder", "label": "scene"},
            {"object": "Rider/Body", "type": "Partner", "index": 0, "value": 10}]},
        {"name": "Watcher", "components": [{"type": "FieldHolder", "target": {"ref": "Rig/Rider/Body/Head"}}]}
    ])"));
    ASSERT_TRUE(Boot(RegisterTypes));

    GameObject* rig = Find("Rig");
    GameObject* rider = Child(rig, "Rider");
    ASSERT_NE(rider, nullptr);
    auto* fields = rider->GetComponent<FieldHolder>();
    EXPECT_EQ(fields->Target.Get(), Child(rig, "Anchor"));  // the rig's anchor, not the scene's
    EXPECT_EQ(fields->Label, "scene");                      // the outer file wins
    auto partners = Child(rider, "Body")->GetComponents<Partner>();
    ASSERT_EQ(partners.size(), 2u);
    // The two levels add up: the scene sets partner 0 to 10, while partner 1 keeps the 20 from the
    // rig. A scene override does not discard the rig's other overrides on the same object.
    EXPECT_EQ(partners[0]->Value, 10);
    EXPECT_EQ(partners[1]->Value, 20);
    // The path crosses two prefab levels, from the rig through the rider to a part of the player.
    EXPECT_EQ(Find("Watcher")->GetComponent<FieldHolder>()->Target.Get(), Child(rider, "Body/Head"));

    // A copy made at run time gets the prefab's own overrides and path references.
    std::string error;
    // Instantiate returns null on failure and puts the reason into error, which the assert prints.
    GameObject* spawned = runtime->Scenes().Instantiate("prefabs/Rig.prefab.json", nullptr, &error);
    ASSERT_NE(spawned, nullptr) << error;
    GameObject* spawnedRider = Child(spawned, "Rider");
    auto* spawnedFields = spawnedRider->GetComponent<FieldHolder>();
    EXPECT_EQ(spawnedFields->Target.Get(), Child(spawned, "Anchor"));
    // The scene's override belonged to the copy in that scene, so a fresh copy shows the label
    // from the rig file.
    EXPECT_EQ(spawnedFields->Label, "rig");
    EXPECT_EQ(spawnedFields->Buddy.Get(), Child(spawnedRider, "Body")->GetComponent<Partner>());
    // The first partner has the player prefab's value of 1, as the 10 came from the scene. No
    // frame has run since Instantiate, so the copy is already bound and awake when the call
    // returns.
    EXPECT_EQ(spawnedFields->BuddyValueInAwake, 1);
}

// The root of a prefab file may itself be a copy of another prefab, with its own name, scale,
// overrides and extra children. The scene then uses the variant like any other prefab.
TEST_F(SceneFileTest, APrefabFileCanBeAVariantOfAnotherPrefab)
{
    WriteProject({"scenes/Main.scene.json"});
    WriteAsset("prefabs/Player.prefab.json", playerPrefab);
    // The second override has no "type", so it places an object and does not set component fields.
    // Position, rotation, scale and active are the keys allowed in that form.
    WriteAsset("prefabs/BigPlayer.prefab.json", R"({"prefab": "prefabs/Player.prefab.json", "name": "BigPlayer", "scale": [2, 2, 2],
        "overrides": [{"type": "FieldHolder", "label": "big"}, {"object": "CafeViewTarget", "position": [0, 5, 0]}],
        "children": [{"name": "Hat"}]})");
    // Names itself as its base. The scene does not use it, so Boot still succeeds and the fault
    // appears only when the test instantiates it below.
    WriteAsset("prefabs/Loop.prefab.json", R"({"prefab": "prefabs/Loop.prefab.json"})");
    WriteAsset("scenes/Main.scene.json", SceneOf(R"([{"name": "Copy", "prefab": "prefabs/BigPlayer.prefab.json"}])"));
    ASSERT_TRUE(Boot(RegisterTypes));

    GameObject* copy = Find("Copy");
    ASSERT_NE(copy, nullptr);
    // The variant sets the scale on its root, and it must reach a copy for which the scene gives
    // no scale.
    EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(copy->GetComponent<FieldHolder>()->Label, "big");
    EXPECT_NE(Child(copy, "Hat"), nullptr);
    EXPECT_NE(Child(copy, "Body"), nullptr);  // the base prefab's own hierarchy is there
    // The base prefab puts this object at (0, 2, 0); the variant's placement override replaces
    // that value and is not added to it.
    EXPECT_EQ(Child(copy, "CafeViewTarget")->GetTransform().LocalPosition(), glm::vec3(0, 5, 0));

    std::string error;
    // The loop has to end in an error and a null result, not in endless recursion.
    EXPECT_EQ(runtime->Scenes().Instantiate("prefabs/Loop.prefab.json", nullptr, &error), nullptr);
    EXPECT_NE(error.find("nest too deeply"), std::string::npos) << error;
}

// Loads faulty project.json texts one by one. The message must name the file as well as the
// problem, even when the file is absent.
TEST(ProjectSettings, BrokenProjectFilesNameTheFileAndTheProblem)
{
    struct Case
    {
        const char* Name;
        const char* Text;  // null: no file at all
        const char* Expected;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot open"},
        {"invalid JSON", "{\"scenes\": [", "not valid JSON"},
        {"not an object", "[]", "JSON object"},
        {"unknown key", R"({"scenes": ["a.json"], "levels": 3})", "unknown key 'levels'"},
        {"empty build list", R"({"scenes": []})", "non-empty list"},
        {"scene not a string", R"({"scenes": [1]})", "only strings"},
        {"layer out of range", R"({"layers": {"32": "Sky"}})", "'32' is not within 0..31"},
        {"layer not a number", R"({"layers": {"six": "Sky"}})", "'six'"},
        {"layer name not a string", R"({"layers": {"6": 6}})", "named by a string"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Made anew for every case, so the "missing" case cannot find a file from another round.
        TempAssetFolder folder;
        if (c.Text != nullptr)
            folder.Write("project.json", c.Text);
        Engine::ProjectSettings settings;
        std::string error;
        EXPECT_FALSE(settings.Load(folder.Path(), &error));
        EXPECT_NE(error.find("project.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

// Loads a valid file and checks the lookups in both directions, together with the rules for
// turning an asset path into a file path.
TEST(ProjectSettings, ReadsTheBuildListAndLayersAndResolvesPaths)
{
    TempAssetFolder folder;
    // The layer numbers are string keys, since JSON allows no others. 31 is the highest one
    // accepted; the broken cases above show 32 refused.
    folder.Write("project.json", R"({"scenes": ["scenes/A.scene.json", "scenes/B.scene.json"], "layers": {"6": "Player", "31": "Last"}})");
    Engine::ProjectSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Load(folder.Path(), &error)) << error;
    EXPECT_EQ(settings.BuildList(), (std::vector<std::string>{"scenes/A.scene.json", "scenes/B.scene.json"}));
    EXPECT_EQ(settings.LayerIndex("Player"), 6);
    EXPECT_EQ(settings.LayerIndex("Last"), 31);
    // The file does not name layer 0, so "Default" must be known without it and survive the
    // loading of other names.
    EXPECT_EQ(settings.LayerIndex("Default"), 0);
    EXPECT_FALSE(settings.LayerIndex("Nope").has_value());
    EXPECT_FALSE(settings.LayerIndex("").has_value());  // unnamed layers are not matched by an empty name
    EXPECT_EQ(settings.LayerName(6), "Player");
    // A number outside 0 to 31 gives an empty name, so callers need no range check of their own
    // before asking.
    EXPECT_EQ(settings.LayerName(99), "");

    // The result is the asset folder joined with the path. The file does not exist in this test,
    // so resolving must not depend on that.
    EXPECT_EQ(settings.Resolve("scenes/A.scene.json"), (std::filesystem::path(folder.Path()) / "scenes/A.scene.json").string());
    // The third path goes down one folder and up two, so it leaves the asset folder although it
    // does not begin with "..". An absolute path must be refused before joining, because
    // std::filesystem would drop the folder in front of it.
    for (const char* refused : {"", "../x.json", "scenes/../../x.json", "/etc/passwd"})
        EXPECT_FALSE(settings.Resolve(refused).has_value()) << refused;
}
