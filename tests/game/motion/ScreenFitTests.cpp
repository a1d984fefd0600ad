#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/ProjectFixture.h"

// The safe-area fitter and the camera snapper read the screen once, when they wake: the objects
// start inactive so each test can shape the screen first.
class ScreenFitTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        StartProject({{"objects",
                       {{{"name", "HUD"},
                         {"active", false},
                         {"components",
                          {{{"type", "Canvas"}},
                           {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                           {{"type", "SafeAreaFitter"}}}}},
                        {{"name", "Tall"}, {"position", {0, 30, -10}}, {"rotation", {40, 0, 0}}},
                        {{"name", "Short"}, {"position", {0, 20, -15}}, {"rotation", {50, 0, 0}}},
                        {{"name", "Same"}, {"position", {5, 5, 5}}},
                        {{"name", "CameraHolder"}},
                        {{"name", "Snapper"},
                         {"active", false},
                         {"components",
                          {{{"type", "AspectRatioManager"},
                            {"cameraHolder", {{"ref", "CameraHolder"}}},
                            {"states",
                             {{{"ScreenResolution", {1080, 1920}}, {"Point", {{"ref", "Short"}}}},
                              {{"ScreenResolution", {1080, 2400}}, {"Point", {{"ref", "Tall"}}}},
                              {{"ScreenResolution", {540, 1200}}, {"Point", {{"ref", "Same"}}}}}}}}}}}}});
        Frame();
    }

    Engine::Input& Screen() { return runtime->GetInput(); }
};

TEST_F(ScreenFitTest, TheHudFitsIntoTheSafeArea)
{
    Screen().SetScreenSize(1000, 2000);
    Screen().SetSafeAreaInsets({0.06f, 0.035f, 0.02f, 0.01f});  // top, bottom, left, right
    Object("HUD")->SetActive(true);
    auto* rect = Object("HUD")->GetComponent<Engine::RectTransform>();
    // Anchors count from the bottom-left: the home bar lifts the bottom, the notch lowers the top.
    EXPECT_NEAR(rect->AnchorMin.x, 0.02f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMin.y, 0.035f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax.x, 0.99f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax.y, 0.94f, 1e-5f);
}

TEST_F(ScreenFitTest, WithoutInsetsTheHudKeepsTheWholeScreen)
{
    Object("HUD")->SetActive(true);
    auto* rect = Object("HUD")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin, glm::vec2(0.0f));
    EXPECT_EQ(rect->AnchorMax, glm::vec2(1.0f));
}

TEST_F(ScreenFitTest, TheCameraTakesThePlaceOfTheClosestScreenShape)
{
    // 1080 x 2340 (2.17) is closer to 1080 x 2400 (2.22) than to 1080 x 1920 (1.78); 2400 and
    // 1200 over 540 are the same shape, and the earlier state wins the tie.
    Screen().SetScreenSize(1080, 2340);
    Object("Snapper")->SetActive(true);
    Engine::Transform& holder = Object("CameraHolder")->GetTransform();
    const Engine::Transform& tall = Object("Tall")->GetTransform();
    EXPECT_EQ(holder.Position(), tall.Position());
    EXPECT_NEAR(glm::dot(holder.Rotation(), tall.Rotation()), 1.0f, 1e-5f);
}

TEST_F(ScreenFitTest, AWideScreenPicksTheShortState)
{
    Screen().SetScreenSize(1080, 1500);
    Object("Snapper")->SetActive(true);
    EXPECT_EQ(Object("CameraHolder")->GetTransform().Position(), Object("Short")->GetTransform().Position());
}

// A desktop window turned full screen on a wide monitor changes shape while the level runs: the
// camera moves to the place made for the new shape on the next frame.
TEST_F(ScreenFitTest, TheCameraFollowsTheWindowWhenItChangesShape)
{
    Screen().SetScreenSize(1080, 2340);
    Object("Snapper")->SetActive(true);
    Frame();
    EXPECT_EQ(Object("CameraHolder")->GetTransform().Position(), Object("Tall")->GetTransform().Position());
    Screen().SetScreenSize(1080, 1500);
    Frame();
    EXPECT_EQ(Object("CameraHolder")->GetTransform().Position(), Object("Short")->GetTransform().Position());
}
