/*
 * Feeds input to a World through its Input service, from timed JSON scripts or by direct pushes,
 * and checks what each frame reports. The fixture registers an InputScript as a source of Input;
 * each Step moves time on by 1/60 s, and script steps that have come due show up in that frame's
 * keys, stick and pointer events. Tests load their script before stepping. Those on a bare
 * InputScript cover loading, where errors must name the file and the problem.
 */
#include "tests/engine/core/TempAssetFolder.h"
#include "tests/engine/core/WorldFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    class InputTest : public WorldFixture
    {
    protected:
        InputTest()
        {
            world.AddService(input);
            // Hands over the address of the script, which therefore has to live for as long as
            // frames are stepped; as a fixture member it does.
            input->AddSource(&script);
        }

        // A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling
        // test carries on.
        void Load(const char* text)
        {
            std::string error;
            ASSERT_TRUE(script.LoadJson(nlohmann::json::parse(text), "test.json", &error)) << error;
        }

        std::shared_ptr<Input> input = std::make_shared<Input>();
        InputScript script;
    };

    // Loads text that must be refused and returns the message. The text has to be well-formed
    // JSON, because parse throws before the script ever sees it. The step count of 0 shows that
    // good steps ahead of a bad one are not kept.
    std::string LoadError(const std::string& text)
    {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.LoadJson(nlohmann::json::parse(text), "bad.json", &error)) << text;
        EXPECT_EQ(script.StepCount(), 0u);
        return error;
    }
}

TEST(InputScript, BadScriptsNameTheStepAndTheProblem)
{
    struct Case
    {
        const char* Name;
        const char* Text;
        const char* Step;  // null: not about one step
        // A fragment the message must contain, so the rest of the wording is free to change.
        const char* Expected;
    };
    // Steps are counted from 0: in the negative t case the first step is good, and the second is
    // reported as step 1.
    const Case cases[] = {
        {"not a list", R"({"t": 0, "key": "A"})", nullptr, "expected a list of steps"},
        {"step not an object", R"([{"t": 0, "key": "A"}, 3])", "step 1", "each step is an object"},
        {"missing t", R"([{"key": "A"}])", "step 0", "\"t\""},
        {"t not a number", R"([{"t": "soon", "key": "A"}])", "step 0", "\"t\""},
        {"negative t", R"([{"t": 0, "key": "A"}, {"t": -1, "key": "B"}])", "step 1", "0 or more"},
        {"no kind", R"([{"t": 1}])", "step 0", "exactly one of"},
        {"two kinds in one step", R"([{"t": 1, "key": "A", "joystick": [0, 1]}])", "step 0", "exactly one of"},
        {"unknown key", R"([{"t": 1, "key": "A", "hold": 2}])", "step 0", "unknown key \"hold\""},
        {"empty key name", R"([{"t": 1, "key": ""}])", "step 0", "\"key\" must name a key"},
        {"bad key action", R"([{"t": 1, "key": "A", "action": "press"}])", "step 0", "\"action\""},
        {"joystick out of range", R"([{"t": 1, "joystick": [0, 1.5]}])", "step 0", "-1..1"},
        {"joystick not a pair", R"([{"t": 1, "joystick": [0]}])", "step 0", "[x, y]"},
        {"pointer phase unknown", R"([{"t": 1, "pointer": "drag", "x": 1, "y": 2}])", "step 0", "\"down\", \"move\", \"up\""},
        {"missing x", R"([{"t": 1, "pointer": "down", "y": 2}])", "step 0", "\"x\" and \"y\""},
        {"x not a number", R"([{"t": 1, "pointer": "down", "x": "left", "y": 2}])", "step 0", "\"x\" and \"y\""},
        {"pointer id not whole", R"([{"t": 1, "pointer": "down", "x": 1, "y": 2, "id": 0.5}])", "step 0", "\"id\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::string error = LoadError(c.Text);
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        if (c.Step != nullptr)
        {
            EXPECT_NE(error.find(c.Step), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

TEST(InputScript, LoadFileNamesTheFile)
{
    TempAssetFolder folder;
    // Cut off after the colon, so the parser itself fails and none of the step checks is reached.
    folder.Write("broken.json", "[{\"t\": ");
    folder.Write("good.json", R"([{"t": 0.5, "key": "Space"}, {"t": 0.25, "joystick": [1, 0]}])");
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.LoadFile(folder.Path() + "/missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_FALSE(script.LoadFile(folder.Path() + "/broken.json", &error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    // The same script object must load normally after two failed attempts.
    ASSERT_TRUE(script.LoadFile(folder.Path() + "/good.json", &error)) << error;
    EXPECT_EQ(script.StepCount(), 2u);
    // The last step listed is at 0.25, so 0.5 shows that the latest time counts, not the last
    // entry in the file.
    EXPECT_DOUBLE_EQ(script.Duration(), 0.5);  // steps are put in time order
}

TEST_F(InputTest, JoystickHoldsUntilTheNextStep)
{
    Load(R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 1.0, "joystick": [-1, 0]}, {"t": 1.5, "joystick": [0, 0]}])");
    std::vector<glm::vec2> stick;
    for (int frame = 1; frame <= 120; ++frame)
    {
        Step();
        // Frame 1 lands at index 0, so an index is the frame number minus one.
        stick.push_back(input->Stick());
    }
    // Frame n (1-based) ends at n/60 s.
    EXPECT_EQ(stick[28], glm::vec2(0, 0));   // frame 29
    EXPECT_EQ(stick[29], glm::vec2(0, 1));   // frame 30: t = 0.5
    EXPECT_EQ(stick[58], glm::vec2(0, 1));   // held until the next step
    EXPECT_EQ(stick[59], glm::vec2(-1, 0));  // frame 60: t = 1.0
    EXPECT_EQ(stick[88], glm::vec2(-1, 0));
    EXPECT_EQ(stick[89], glm::vec2(0, 0));
    EXPECT_EQ(stick[119], glm::vec2(0, 0));
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputTest, DiagonalStickIsKeptInTheUnitDisc)
{
    Load(R"([{"t": 0, "joystick": [1, 1]}])");
    Step();
    // The raw (1, 1) is about 1.414 long and is scaled to about (0.707, 0.707): unit length, with
    // the direction kept.
    EXPECT_NEAR(glm::length(input->Stick()), 1.0f, 1e-5f);
    EXPECT_NEAR(input->Stick().x, input->Stick().y, 1e-6f);
}

TEST_F(InputTest, KeyStepsPressOnExactlyOneFrame)
{
    // Without an action a key step is a tap: F11 goes down on frame 15, which is 0.25 * 60, and
    // comes up on the next frame by itself.
    Load(R"([{"t": 0.25, "key": "F11"},
             {"t": 0.5, "key": "Space", "action": "down"}, {"t": 0.75, "key": "Space", "action": "up"}])");
    std::vector<int> downFrames;
    std::vector<int> upFrames;
    std::vector<int> spaceHeld;
    for (int frame = 1; frame <= 60; ++frame)
    {
        Step();
        if (input->GetKeyDown("F11"))
            downFrames.push_back(frame);
        if (input->GetKeyUp("F11"))
            upFrames.push_back(frame);
        if (input->GetKey("Space"))
            spaceHeld.push_back(frame);
        // Negated to tell Space from F11 in the shared list: -30 means Space went down on frame
        // 30.
        if (input->GetKeyDown("Space"))
            downFrames.push_back(-frame);
        EXPECT_FALSE(input->GetKey("F12"));
    }
    EXPECT_EQ(downFrames, (std::vector<int>{15, -30}));
    EXPECT_EQ(upFrames, (std::vector<int>{16}));
    ASSERT_FALSE(spaceHeld.empty());
    EXPECT_EQ(spaceHeld.front(), 30);
    EXPECT_EQ(spaceHeld.back(), 44);  // released on frame 45, t = 0.75
    // Frames 30 to 44 make 15, so the key was held without a gap.
    EXPECT_EQ(spaceHeld.size(), 15u);
}

TEST_F(InputTest, PointerDownMoveUpWithDeltas)
{
    Load(R"([{"t": 0.1, "pointer": "move", "x": 5, "y": 5},
             {"t": 0.2, "pointer": "down", "x": 100, "y": 200},
             {"t": 0.3, "pointer": "move", "x": 110, "y": 190},
             {"t": 0.4, "pointer": "up", "x": 120, "y": 190},
             {"t": 0.5, "pointer": "down", "x": 300, "y": 300, "id": 2}])");
    // A copy of each event with its frame number, needed because the event list is replaced from
    // frame to frame.
    struct Seen
    {
        int Frame;
        PointerPhase Phase;
        int Id;
        glm::vec2 Position;
        glm::vec2 Delta;
    };
    std::vector<Seen> seen;
    std::vector<int> heldFrames;
    for (int frame = 1; frame <= 40; ++frame)
    {
        Step();
        for (const auto& event : input->PointerEvents())
            seen.push_back({frame, event.Phase, event.PointerId, event.Position, event.Delta});
        // Without an argument this asks about pointer 0: pointer 2 goes down on frame 30 and stays
        // down, yet the list ends at 23.
        if (input->PointerHeld())
            heldFrames.push_back(frame);
    }
    // A move without a press is hover: tracked, not reported.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].Frame, 12);
    EXPECT_EQ(seen[0].Phase, PointerPhase::Down);
    // A press starts afresh: its delta is zero, not the (95, 195) travelled since the hover at (5,
    // 5).
    EXPECT_EQ(seen[0].Delta, glm::vec2(0, 0));
    EXPECT_EQ(seen[1].Frame, 18);
    EXPECT_EQ(seen[1].Phase, PointerPhase::Move);
    EXPECT_EQ(seen[1].Position, glm::vec2(110, 190));
    // Measured from the previous position: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(seen[1].Delta, glm::vec2(10, -10));
    EXPECT_EQ(seen[2].Frame, 24);
    EXPECT_EQ(seen[2].Phase, PointerPhase::Up);
    // Lifting the pointer reports its last bit of travel as well, from x 110 to 120.
    EXPECT_EQ(seen[2].Delta, glm::vec2(10, 0));
    EXPECT_EQ(seen[3].Id, 2);
    EXPECT_EQ(seen[3].Frame, 30);
    EXPECT_EQ(heldFrames.front(), 12);
    EXPECT_EQ(heldFrames.back(), 23);
    EXPECT_FALSE(input->PointerHeld(0));
    EXPECT_TRUE(input->PointerHeld(2));
    EXPECT_EQ(input->TouchCount(), 1);
    // A released pointer keeps the position where it was lifted.
    EXPECT_EQ(input->PointerPosition(0), glm::vec2(120, 190));
}

TEST_F(InputTest, EventsLastOneFrame)
{
    input->PushPointer(PointerPhase::Down, {1, 2});
    input->PushKey("A", true);
    EXPECT_TRUE(input->PointerEvents().empty());  // queued for the next frame
    Step();
    EXPECT_EQ(input->PointerEvents().size(), 1u);
    EXPECT_TRUE(input->GetKeyDown("A"));
    Step();
    EXPECT_TRUE(input->PointerEvents().empty());
    EXPECT_FALSE(input->GetKeyDown("A"));
    // The press itself is news for one frame, but the held state lasts until a release arrives,
    // and none is pushed here.
    EXPECT_TRUE(input->GetKey("A"));
    EXPECT_TRUE(input->PointerHeld());
}

TEST_F(InputTest, SingleTouchIgnoresOtherPointers)
{
    input->SetMultiTouchEnabled(false);
    input->PushPointer(PointerPhase::Down, {1, 2}, 1);
    // With multi-touch off the id decides, not the order: pointer 1 is pushed first, yet only
    // pointer 0 gets through.
    input->PushPointer(PointerPhase::Down, {3, 4}, 0);
    Step();
    ASSERT_EQ(input->PointerEvents().size(), 1u);
    EXPECT_EQ(input->PointerEvents()[0].PointerId, 0);
    EXPECT_EQ(input->TouchCount(), 1);
}
