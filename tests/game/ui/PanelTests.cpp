/*
 * Tests UI panels and the star display in a bare world that is stepped by hand, so the state at a
 * given moment depends only on how many frames have run. The fixture supplies a tween service, a
 * scene and a GameC, and MakePanel builds a panel whose content is a child object that can be
 * switched off on its own. Panels are configured before the first step, because their start-up
 * work runs in later frames. After that each panel test alternates calls with Run, separating what
 * changes inside the call from what needs time.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/flow/GameC.h"
#include "game/ui/AnimatedPanelsScreenUI.h"
#include "game/ui/BaseCanvasGroupUI.h"
#include "game/ui/StarsUI.h"

#include <gtest/gtest.h>

using namespace Morvane::UI;

namespace
{
    // A panel type that exposes its designer fields for the tests.
    template <class Base>
    class Exposed : public Base
    {
    public:
        void Configure(Engine::GameObject* content, bool hideOnInit)
        {
            // The base is a template parameter, so its fields are only found through this->; here
            // it also tells the field from the parameter of the same name.
            this->content = content;
            this->hideOnInit = hideOnInit;
        }
        void SetFadeTime(float seconds) { this->fadeTime = seconds; }
    };

    class PanelFixture : public ::testing::Test
    {
    protected:
        PanelFixture()
        {
            world.AddService(std::make_shared<Engine::TweenManager>());
            world.CreateScene("Panels", "", 0);
            game = world.CreateGameObject("Game")->AddComponent<GameC>();
        }

        // The CanvasGroup goes on the root before the panel, so it is already there when the panel
        // is added. Content hangs below the root: switching it off leaves the object that carries
        // the panel itself active.
        template <class Panel>
        Exposed<Panel>* MakePanel(bool hideOnInit, Engine::GameObject** contentOut = nullptr)
        {
            Engine::GameObject* root = world.CreateGameObject("Panel");
            root->AddComponent<Engine::CanvasGroup>();
            Engine::GameObject* content = world.CreateGameObject("Content");
            content->GetTransform().SetParent(&root->GetTransform());
            auto* panel = root->AddComponent<Exposed<Panel>>();
            panel->Configure(content, hideOnInit);
            if (contentOut)
                *contentOut = content;
            return panel;
        }

        void Run(float seconds)
        {
            // Adding 0.5 before the cut rounds to the nearest frame, so a product that lands just
            // under a whole number does not lose one. For 0.1 s the sum is 6.5 and 6 frames run;
            // for 0.25 s it is 15.5 and 15 run.
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                world.Step(1.0f / 60.0f);
        }

        Engine::World world;
        GameC* game = nullptr;
    };
}

TEST_F(PanelFixture, HideOnInitHidesOnceWhenStartUpCompletes)
{
    Engine::GameObject* content = nullptr;
    auto* panel = MakePanel<BaseUIBehaviour>(true, &content);
    // The control case: the same set-up without the flag must never raise OnHide.
    auto* kept = MakePanel<BaseUIBehaviour>(false);
    int hides = 0, keptHides = 0;
    panel->OnHide.Subscribe([&] { ++hides; });
    kept->OnHide.Subscribe([&] { ++keptHides; });
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(hides, 0);  // not before the game controller's deferred start-up step
    Run(0.1f);
    // Exactly one, since the seven frames run so far must not hide the panel a second time.
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_EQ(keptHides, 0);
    panel->Show();
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(PanelFixture, CanvasGroupHideWaitsForTheFadeBeforeHiding)
{
    Engine::GameObject* content = nullptr;
    auto* panel = MakePanel<BaseCanvasGroupUI>(false, &content);
    Run(0.1f);
    auto* group = panel->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);  // Init clears the alpha in every case

    panel->Show();
    // No frame has run since Show, so this pins the starting value of the fade.
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);

    int hides = 0;
    panel->OnHide.Subscribe([&] { ++hides; });
    panel->Hide();
    // 15 frames end inside the fade, so the alpha must lie strictly between its two ends.
    Run(0.25f);
    EXPECT_TRUE(content->ActiveSelf());  // still visible while fading
    EXPECT_GT(group->Alpha, 0.0f);
    EXPECT_LT(group->Alpha, 1.0f);
    EXPECT_EQ(hides, 0);
    // Another 21 frames bring the total to 36, the same 0.6 s that was enough for the fade in.
    Run(0.35f);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_EQ(hides, 1);

    // HideInstant leaves the alpha alone; the next Show fades from 0 anyway.
    panel->Show();
    Run(0.6f);
    panel->HideInstant();
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_FALSE(content->ActiveSelf());
    panel->Show();
    // The alpha drops from 1 to 0 within the call itself; no frame runs in between.
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
}

TEST_F(PanelFixture, PopInStaggersElementsAndRestartsCleanly)
{
    auto* screen = MakePanel<AnimatedPanelsScreenUI>(false);
    std::vector<Engine::GameObject*> elements;
    for (int i = 0; i < 3; ++i)
    {
        Engine::GameObject* element = world.CreateGameObject("Element");
        element->GetTransform().SetParent(&screen->Content()->GetTransform());
        elements.push_back(element);
        UIElementAppearData row;
        row.elementTransform = element;
        // The order of the rows is the order in which the elements pop in, which the checks on
        // elements 0 and 1 rely on.
        screen->Panels().push_back(row);
    }
    Run(0.1f);
    screen->Show();
    for (auto* element : elements)
        EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 0.0f);  // zeroed in the same frame
    Run(0.25f);                                                         // first element started at 0.2 s
    EXPECT_GT(elements[0]->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(elements[1]->GetTransform().LocalScale().x, 0.0f);
    // 27 frames, or 0.45 s, after Show the second element has begun as well.
    Run(0.2f);
    EXPECT_GT(elements[1]->GetTransform().LocalScale().x, 0.0f);

    // Showing again mid-way resets everything to zero before the new pop-in.
    screen->Show();
    for (auto* element : elements)
        EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 0.0f);
    Run(1.2f);
    for (auto* element : elements)
        EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 1.0f);

    // The scales are zeroed inside the call, without waiting for a tween.
    screen->HideInstant();
    for (auto* element : elements)
        EXPECT_FLOAT_EQ(element->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(PanelFixture, StarsShowTheirCount)
{
    auto* stars = world.CreateGameObject("Stars")->AddComponent<StarsUI>();
    std::vector<Engine::Image*> images;
    for (int i = 0; i < 3; ++i)
    {
        images.push_back(world.CreateGameObject("Star")->AddComponent<Engine::Image>());
        stars->Stars().push_back(images.back());
    }
    struct Case
    {
        int Count;
        std::vector<std::string> Sprites;
    };
    // The counts cover none, some and more than there are images: 5 fills all three and goes no
    // further. No world step is needed, as SetCount writes the sprites directly.
    for (const Case& c :
         {Case{0, {"star_empty", "star_empty", "star_empty"}}, Case{2, {"star", "star", "star_empty"}}, Case{5, {"star", "star", "star"}}})
    {
        stars->SetCount(c.Count);
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i]->Sprite, c.Sprites[i]) << "count " << c.Count << " star " << i;
    }
}
