/*
 * Checks how pointer input becomes game input: swipe vectors are sorted into eight directions, and
 * presses, drags and releases pass from the engine's Input through InputSystem and SwipeSystem to
 * subscribers. The direction test calls the classifier directly; the others load a small scene,
 * push one pointer phase at a time and run a frame after each. A main camera in the scene decides
 * whether InputSystem passes anything on.
 */
#include "engine/input/Input.h"
#include "game/core/input/InputSystem.h"
#include "game/core/input/SwipeSystem.h"
#include "tests/core/ProjectFixture.h"

#include <cmath>

namespace
{
    // Anchors from 0 to 1 with no size delta stretch the input object over the whole canvas, so
    // the pointer positions used by the tests land on it.
    nlohmann::json Receiver(bool withCamera)
    {
        nlohmann::json objects = {
            {{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
            {{"name", "Canvas"},
             {"components",
              {{{"type", "Canvas"}}, {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
             {"children",
              {{{"name", "Input"},
                {"components",
                 {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                  {{"type", "Image"}, {"color", {0, 0, 0, 0}}},
                  {{"type", "InputSystem"}},
                  {{"type", "SwipeSystem"}}}}}}}}};
        // The tag makes this the main camera; leaving the object out is the only difference
        // between the two scenes.
        if (withCamera)
            objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}});
        return {{"objects", objects}};
    }
}

TEST(SwipeDirections, EightSectorsAroundTheCircle)
{
    struct Case
    {
        float Degrees;  // counter-clockwise from the right, y up
        SwipeDirection Expected;
    };
    // Sectors are 45 degrees wide and centred on multiples of 45, so the edges lie at 22.5, 67.5,
    // 112.5 and so on. The values 20, 60 and 110 sit just inside an edge, and -20 checks that
    // Right continues below zero.
    const Case cases[] = {
        {0, SwipeDirection::Right},  {20, SwipeDirection::Right},      {45, SwipeDirection::UpRight}, {90, SwipeDirection::Up},
        {110, SwipeDirection::Up},   {135, SwipeDirection::UpLeft},    {180, SwipeDirection::Left},   {225, SwipeDirection::DownLeft},
        {270, SwipeDirection::Down}, {315, SwipeDirection::DownRight}, {-20, SwipeDirection::Right},  {60, SwipeDirection::UpRight},
    };
    for (const Case& c : cases)
    {
        float radians = c.Degrees * 3.14159265f / 180.0f;
        glm::vec2 swipe(100.0f * std::cos(radians), 100.0f * std::sin(radians));
        EXPECT_EQ(SwipeSystem::FindSwipeDirection(swipe), c.Expected) << c.Degrees << " degrees";
    }
    // A zero vector has no angle, so it needs an answer of its own.
    EXPECT_EQ(SwipeSystem::FindSwipeDirection({0, 0}), SwipeDirection::None);  // a tap
}

class InputSystemTest : public ProjectFixture
{
};

TEST_F(InputSystemTest, DragsAreFractionsOfTheScreenAndSwipesAreClassified)
{
    StartProject(Receiver(true));
    auto* input = World().GetService<Engine::Input>();
    // Drags are divided by this size, so it has to be known before the first pointer event.
    input->SetScreenSize(1080, 1920);
    Frame();
    InputSystem* receiver = InputSystem::Instance();
    ASSERT_NE(receiver, nullptr);
    std::vector<glm::vec2> drags;
    int touches = 0, releases = 0;
    receiver->OnDragAction.Subscribe([&](glm::vec2 d) { drags.push_back(d); });
    receiver->OnTouch.Subscribe([&] { ++touches; });
    receiver->OnRelease.Subscribe([&] { ++releases; });
    std::vector<SwipeDirection> swipes;
    SwipeSystem::Instance()->OnSwipe.Subscribe([&](const SwipeData& swipe) { swipes.push_back(swipe.Direction); });

    input->PushPointer(Engine::PointerPhase::Down, {500, 1000});
    Frame();
    input->PushPointer(Engine::PointerPhase::Move, {510, 1000});  // past the drag threshold
    Frame();
    // The drag is measured from the previous position, not from the press: (564 - 510) / 1080 =
    // 0.05, where measuring from 500 would give about 0.059.
    input->PushPointer(Engine::PointerPhase::Move, {564, 1000});  // 54 px right on a 1080 px screen
    Frame();
    input->PushPointer(Engine::PointerPhase::Up, {564, 1000});
    Frame();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(releases, 1);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(drags.empty());
    EXPECT_NEAR(drags.back().x, 0.05f, 1e-5f);
    EXPECT_NEAR(drags.back().y, 0.0f, 1e-6f);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], SwipeDirection::Right);

    // Up the screen (window y shrinking) is an upward swipe.
    input->PushPointer(Engine::PointerPhase::Down, {500, 1000});
    Frame();
    // There is no Move in between: the swipe is judged from press to release. Window y falls by
    // 300 while swipe directions take y as pointing up, so the sign has to be flipped on the way.
    input->PushPointer(Engine::PointerPhase::Up, {500, 700});
    Frame();
    EXPECT_EQ(swipes.back(), SwipeDirection::Up);
}

TEST_F(InputSystemTest, WithoutAMainCameraNothingIsPassedOn)
{
    StartProject(Receiver(false));
    auto* input = World().GetService<Engine::Input>();
    Frame();
    InputSystem* receiver = InputSystem::Instance();
    ASSERT_NE(receiver, nullptr);
    // One counter serves all three events, so a single leak of whichever kind fails the test.
    int events = 0;
    receiver->OnTouch.Subscribe([&] { ++events; });
    receiver->OnRelease.Subscribe([&] { ++events; });
    receiver->OnDragAction.Subscribe([&](glm::vec2) { ++events; });
    input->PushPointer(Engine::PointerPhase::Down, {100, 100});
    Frame();
    // 100 px is far beyond the 10 px that already counts as a drag in the test above, so silence
    // here is not due to the drag threshold.
    input->PushPointer(Engine::PointerPhase::Move, {200, 100});
    Frame();
    input->PushPointer(Engine::PointerPhase::Up, {200, 100});
    Frame();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(receiver->IsCameraIncluded());
}
