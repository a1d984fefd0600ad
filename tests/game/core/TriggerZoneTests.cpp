/*
 * Moves box colliders on and off a trigger pad and records what its two components report:
 * DelayedTrigger, which fills a bar for one second before raising its entry, and Trigger, which
 * raises enter, stay and exit directly. The fixture loads the scene, subscribes to both and keeps
 * their events in separate lists, so a test places a walker, runs some time and compares the
 * lists. Both components accept only the Player layer.
 */
#include "game/core/triggers/DelayedTrigger.h"
#include "game/core/triggers/ProgressUI.h"
#include "game/core/triggers/Trigger.h"
#include "tests/core/ProjectFixture.h"

namespace
{
    // A pad for players (layer 6) with a fill bar, and two walkers: a player and a zombie.
    nlohmann::json PadScene()
    {
        nlohmann::json bar = {{"name", "Bar"},
                              {"components",
                               {{{"type", "RectTransform"}},
                                {{"type", "Image"}, {"type", "Image"}, {"fillAmount", 0.0}},
                                {{"type", "ProgressUI"}, {"fullBar", {{"ref", "Bar"}}}}}}};
        bar["components"][1] = {{"type", "Image"}, {"fillAmount", 0.0}};
        // The pad's box reaches 1 unit from its centre and the walkers start 10 units out on
        // different sides, so nothing overlaps until a test moves it. The walkers are kinematic,
        // which keeps gravity and contacts from shifting them.
        return {
            {"objects",
             {{{"name", "Pad"},
               {"components",
                {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                 {{"type", "DelayedTrigger"},
                  {"interactionMask", {"Player"}},
                  {"trigger", {{"ref", "Pad"}}},
                  {"triggerDelay", 1.0},
                  {"progressUI", {{"ref", "Bar"}}}},
                 {{"type", "Trigger"}, {"interactionMask", {"Player"}}}}},
               {"children", {bar}}},
              {{"name", "Walker"},
               {"layer", "Player"},
               {"position", {10, 0, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}},
              {{"name", "Other"},
               {"layer", "Player"},
               {"position", {-10, 0, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}},
              {{"name", "Zombie"},
               {"layer", "Zombie"},
               {"position", {0, 0, 10}},
               {"components", {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}, {{"type", "Rigidbody"}, {"isKinematic", true}}}}}}}};
    }

    class TriggerZoneTest : public ProjectFixture
    {
    protected:
        // The scene runs one frame before subscribing, so the lists hold only what the tests
        // cause.
        void SetUp() override
        {
            StartProject(PadScene());
            Frame();
            pad = Object("Pad")->GetComponent<DelayedTrigger>();
            plain = Object("Pad")->GetComponent<Trigger>();
            bar = Object("Bar")->GetComponent<ProgressUI>();
            pad->OnTriggerEnterE.Subscribe([this](Engine::Collider& c) { events.push_back("enter " + c.GetGameObject().Name()); });
            pad->OnTriggerExitE.Subscribe([this](Engine::Collider& c) { events.push_back("exit " + c.GetGameObject().Name()); });
            plain->OnTriggerEnterE.Subscribe([this](Engine::Collider& c) { plainEvents.push_back("enter " + c.GetGameObject().Name()); });
            plain->OnTriggerExitE.Subscribe([this](Engine::Collider& c) { plainEvents.push_back("exit " + c.GetGameObject().Name()); });
            plain->OnTriggerStayE.Subscribe([this](Engine::Collider&) { ++stays; });
        }
        // Jumps straight to the position. Overlaps are found when physics next runs, so a Run must
        // follow before events are compared.
        void Place(const std::string& name, glm::vec3 position) { Object(name)->GetTransform().SetPosition(position); }

        DelayedTrigger* pad = nullptr;
        Trigger* plain = nullptr;
        ProgressUI* bar = nullptr;
        std::vector<std::string> events;
        std::vector<std::string> plainEvents;
        int stays = 0;
    };
}

TEST_F(TriggerZoneTest, DelayedEntryFiresOnceAfterTheDelay)
{
    struct Step
    {
        const char* What;
        std::function<void(TriggerZoneTest&)> Act;
        float Wait;
        std::vector<std::string> Expected;
    };
    Place("Walker", {0, 0, 0});
    // Half of the one second delay: the bar is filling but no entry is due. The next 0.6 s bring
    // the total to 1.1 s, just past it.
    Run(0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(pad->IsFilling());
    EXPECT_GT(bar->Progress(), 0.0f);
    Run(0.6f);
    ASSERT_EQ(events, (std::vector<std::string>{"enter Walker"}));
    Run(2.0f);  // staying on raises nothing more
    EXPECT_EQ(events.size(), 1u);
    EXPECT_NEAR(bar->Progress(), 0.0f, 1e-4f);  // drained after firing
    Place("Walker", {10, 0, 0});
    Run(0.1f);
    EXPECT_EQ(events.back(), "exit Walker");
    EXPECT_EQ(plainEvents, (std::vector<std::string>{"enter Walker", "exit Walker"}));
    // Walker stands on the pad for about 3.1 s, so more than 100 calls means at least 33 or so a
    // second.
    EXPECT_GT(stays, 100);  // every physics step while inside
}

TEST_F(TriggerZoneTest, LeavingEarlyCancelsAndDrainsTheBar)
{
    Place("Walker", {0, 0, 0});
    Run(0.6f);
    float reached = bar->Progress();
    EXPECT_GT(reached, 0.0f);
    Place("Walker", {10, 0, 0});
    // Shorter than the quarter second drain, so the bar is caught on its way down and not yet
    // judged empty.
    Run(0.05f);
    // The exit is raised although no entry was, so subscribers cannot count on the two coming in
    // pairs.
    EXPECT_EQ(events, (std::vector<std::string>{"exit Walker"}));
    EXPECT_FALSE(pad->IsFilling());
    EXPECT_LT(bar->Progress(), reached);
    Run(0.3f);  // the drain takes a quarter second
    EXPECT_NEAR(bar->Progress(), 0.0f, 1e-4f);
    // The cancelled delay had 0.4 s left; by now 1.35 s have passed, so a timer still running
    // would have fired.
    Run(1.0f);
    EXPECT_EQ(events.size(), 1u);  // no late entry
}

TEST_F(TriggerZoneTest, SecondColliderIsIgnoredAndAnyExitCancels)
{
    Place("Walker", {0, 0, 0});
    Run(0.3f);
    // The walkers' boxes are 0.5 wide, so at 0.3 apart they overlap each other as well as the pad.
    Place("Other", {0.3f, 0, 0});  // a second player enters during the delay (touching the first): ignored
    Run(0.3f);
    Place("Other", {-9, 0, 0});  // ...and its exit cancels the delay, though Walker is still in
    Run(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"exit Other"}));
    EXPECT_FALSE(pad->IsFilling());
    // Longer than a full delay: Walker, who never left the pad, does not start a new one by merely
    // staying.
    Run(1.5f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TriggerZoneTest, CollidersOutsideTheMaskRaiseNothing)
{
    Place("Zombie", {0, 0, 0});
    // Outlasts the delay, so a zombie that wrongly started it would be noticed; moving it away
    // afterwards covers the exit events too.
    Run(1.5f);
    Place("Zombie", {0, 0, 10});
    Run(0.1f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(plainEvents.empty());
    EXPECT_EQ(stays, 0);
}

TEST_F(TriggerZoneTest, SwitchedOffPadHearsNothing)
{
    // Switched off before Walker arrives, so this covers an entry that begins while off, not one
    // already filling.
    pad->SetInteractable(false);
    Place("Walker", {0, 0, 0});
    Run(1.5f);
    EXPECT_TRUE(events.empty());
}
