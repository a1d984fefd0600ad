#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/motion/ScreenRatioRectState.h"
#include "tests/core/ProjectFixture.h"

#include <string>

// A HUD plate laid out by screen shape: the scene's own layout is the phone's, a landscape state
// moves it to a side column with a smaller text, and a square state without a text size gets
// the scene's back, even straight after the landscape one.
class ScreenRatioRectTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        StartProject(
            {{"objects",
              {{{"name", "HUD"},
                {"components",
                 {{{"type", "Canvas"}}, {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
                {"children",
                 {{{"name", "Plate"},
                   {"components",
                    {{{"type", "RectTransform"},
                      {"anchorMin", {0.5, 0.9}},
                      {"anchorMax", {0.5, 0.9}},
                      {"sizeDelta", {820, 150}},
                      {"anchoredPosition", {0, -274}}},
                     {{"type", "Text"}, {"text", "guide"}, {"fontSize", 76}}}}}}}},
               {{"name", "Layout"},
                {"active", false},
                {"components",
                 {{{"type", "ScreenRatioRect"},
                   {"target", {{"ref", "HUD/Plate"}}},
                   {"states",
                    {{{"ScreenResolution", {1080, 1080}}, {"sizeDelta", {700, 150}}, {"anchorMin", {0.5, 0.9}}, {"anchorMax", {0.5, 0.9}}},
                     {{"ScreenResolution", {1280, 800}},
                      {"anchorMin", {0.015, 0.93}},
                      {"anchorMax", {0.015, 0.93}},
                      {"pivot", {0, 0.5}},
                      {"sizeDelta", {540, 150}},
                      {"fontSize", 60}}}}}}}}}}});
        Frame();
    }

    Engine::RectTransform& Plate() { return *Object("Plate")->GetComponent<Engine::RectTransform>(); }
    float FontSize() { return Object("Plate")->GetComponent<Engine::Text>()->FontSize; }
};

TEST_F(ScreenRatioRectTest, ThePlateTakesTheLayoutOfTheClosestShapeAndFollowsTheWindow)
{
    struct Case
    {
        int Width;
        int Height;
        glm::vec2 Anchor;
        glm::vec2 Pivot;
        glm::vec2 Size;
        float Font;
    };
    // Woken at the first shape, then the window changes shape through the rest; 1600 x 900 is
    // closer to the landscape state than to the square one, and back on a phone the scene's own
    // layout and text size return.
    const Case cases[] = {
        {540, 960, {0.5f, 0.9f}, {0.5f, 0.5f}, {820, 150}, 76},   {1280, 800, {0.015f, 0.93f}, {0, 0.5f}, {540, 150}, 60},
        {1080, 1080, {0.5f, 0.9f}, {0.5f, 0.5f}, {700, 150}, 76}, {1600, 900, {0.015f, 0.93f}, {0, 0.5f}, {540, 150}, 60},
        {1080, 2340, {0.5f, 0.9f}, {0.5f, 0.5f}, {820, 150}, 76},
    };
    runtime->GetInput().SetScreenSize(cases[0].Width, cases[0].Height);
    Object("Layout")->SetActive(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        runtime->GetInput().SetScreenSize(c.Width, c.Height);
        Frame();
        EXPECT_EQ(Plate().AnchorMin, c.Anchor);
        EXPECT_EQ(Plate().AnchorMax, c.Anchor);
        EXPECT_EQ(Plate().Pivot, c.Pivot);
        EXPECT_EQ(Plate().SizeDelta, c.Size);
        EXPECT_EQ(FontSize(), c.Font);
        // The offset is the HUD's to animate.
        EXPECT_EQ(Plate().AnchoredPosition, glm::vec2(0, -274));
    }
}

TEST(ScreenRatioRectState, BrokenStatesNameTheirFault)
{
    struct Case
    {
        nlohmann::json State;
        const char* Error;
    };
    const Case cases[] = {
        {{{"ScreenResolution", {1280, 0}}}, "ScreenResolution: width and height must be above 0"},
        {{{"fontSize", -2}}, "fontSize: must be 0"},
        {{{"anchorMin", "left"}}, "anchorMin: "},
        {{{"size", {1, 2}}}, "unknown key 'size'"},
        {nlohmann::json::array(), "is an object"},
    };
    for (const Case& c : cases)
    {
        Veltrix::CameraAspectSnapper::ScreenRatioRectState state;
        Engine::FieldContext context;
        EXPECT_FALSE(Engine::FieldCodec<Veltrix::CameraAspectSnapper::ScreenRatioRectState>::Read(c.State, state, context)) << c.State;
        EXPECT_NE(context.Error.find(c.Error), std::string::npos) << context.Error;
    }
}
