/*
 * Plays a scripted first purchase, checks the save part of the dumped state, then starts the game
 * again and checks that the scene shows the purchase. The two runs are linked only by what the
 * first one stored, since the second gets no input script. Scene objects are looked up by name in
 * the dumped object tree.
 */
#include "tests/app/AppTest.h"

#include <cmath>
#include <functional>

namespace
{
    using Json = nlohmann::ordered_json;

    // Searches depth first and compares an object before its children, so the first match in dump
    // order wins. The result points into the given JSON and stays valid only while that JSON lives
    // unchanged; it is null when nothing matches. Each object visited must have a name.
    const Json* Find(const Json& objects, const std::string& name)
    {
        for (const Json& object : objects)
        {
            if (object["name"] == name)
                return &object;
            if (object.contains("children"))
                if (const Json* found = Find(object["children"], name))
                    return found;
        }
        return nullptr;
    }

    class AppExtractorPurchaseTest : public AppTest
    {
    };
}

// A new game, played with the stick only: the character walks from its start to the first
// machine's pay pad and stands on it; the 100 coins it starts with buy the first machine.
TEST_F(AppExtractorPurchaseTest, WalkingOntoThePayPadBuysTheFirstMachineAndARestartKeepsIt)
{
    // From the start (0, -1) to the pad in front of the first place (-6.5, 3.8), then stand still.
    std::filesystem::path script = Root() / "buy.json";
    // The way is (-6.5, 4.8), about 8.08 long, so its direction is about (-0.80, 0.59); the
    // stick's (-0.8, 0.6) has length 1 and is held for 1.6 seconds.
    WriteText(script, R"([{"t": 1.0, "joystick": [-0.8, 0.6]}, {"t": 2.6, "joystick": [0, 0]}])");
    std::filesystem::path dump = Root() / "first.json";
    AppResult first = RunHeadless({"--frames", "600", "--seed", "4", "--input-script", script.string(), "--dump-state", dump.string()});
    ASSERT_EQ(first.ExitCode, 0) << first.Describe();
    Json state = ReadJson(dump);
    const Json& save = state["save"];
    ASSERT_EQ(save["UpgradeData"]["ExtractorsData"]["Extractors"].size(), 1u) << save.dump();
    EXPECT_EQ(save["Game"]["Coins"]["Value"], 0);
    EXPECT_EQ(save["UpgradeData"]["CurrentExtractorPrice"]["Value"], 400) << "the next machine's full price";

    std::filesystem::path again = Root() / "second.json";
    AppResult second = RunHeadless({"--frames", "120", "--seed", "4", "--dump-state", again.string()});
    ASSERT_EQ(second.ExitCode, 0) << second.Describe();
    Json reloaded = ReadJson(again);
    // Must come before the [1] below, because indexing a non-const JSON array past its end would
    // add null entries instead of failing.
    ASSERT_GE(reloaded["scenes"].size(), 2u);
    const Json& objects = reloaded["scenes"][1]["objects"];
    const Json* machine = Find(objects, "ExtractorGreen");
    ASSERT_NE(machine, nullptr);
    // Starts from the machine's own children, as a search from the top would return the first
    // "Model" of any object.
    const Json* model = Find((*machine)["children"], "Model");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE((*model)["active"].get<bool>()) << "the bought machine is shown again";
    const Json* nextModel = Find((*Find(objects, "ExtractorBlue"))["children"], "Model");
    ASSERT_NE(nextModel, nullptr);
    EXPECT_FALSE((*nextModel)["active"].get<bool>());
    const Json* pad = Find(objects, "ExtractorPayPad");
    const Json* place = Find(objects, "ExtractorPlace1");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(place, nullptr);
    EXPECT_NEAR((*pad)["position"][0].get<double>(), (*place)["position"][0].get<double>(), 0.01) << "the pad stands at the second place";
}
