// A new player who only follows the guide line: each time it looks at the level (the same state
// dump the executable writes), the line's far end is its next goal; it walks there on the stick
// and waits in the middle of the base while no line is shown. Pop-ups it walks into are closed with a tap, as a person would.
#include "engine/input/Input.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/devtools/autoplay/NavSteering.h"
#include "game/hud/PopUpUI.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "tests/game/tutorial/TutorialFixture.h"

#include <glm/glm.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
    using Json = nlohmann::ordered_json;
    using Stage = TutorialManager::Stage;

    const Json* FindIn(const Json& objects, const std::string& name)
    {
        for (const Json& object : objects)
        {
            if (object["name"] == name)
                return &object;
            if (object.contains("children"))
                if (const Json* found = FindIn(object["children"], name))
                    return found;
        }
        return nullptr;
    }

    glm::vec3 PositionOf(const Json& object)
    {
        const Json& p = object["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }

    class LineFollower
    {
    public:
        explicit LineFollower(ShippedGame& game) : game(game)
        {
            steering.SetNavigation(game.World().GetService<Engine::NavigationWorld>());
        }

        // Plays until done() holds or the time runs out; false on time out.
        bool PlayUntil(const std::function<bool()>& done, float seconds)
        {
            Engine::Input& input = game.Runtime().GetInput();
            for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
            {
                if (done())
                    return true;
                if (frame % 20 == 0)
                    Look();  // three looks a second
                if (std::getenv("TUTORIAL_TRACE") != nullptr && frame % 120 == 0)
                    std::fprintf(stderr, "[walk %.0f] at (%.1f, %.1f) goal %s (%.1f, %.1f) stage %d\n", time, player.x, player.z,
                                 goal ? "yes" : "no", goal ? goal->x : 0.0f, goal ? goal->z : 0.0f,
                                 stages.empty() ? -1 : static_cast<int>(stages.back()));
                if (std::getenv("TUTORIAL_TRACE") != nullptr && frame % 120 == 0)
                    if (SceneController* sc = SceneController::InstanceOrNull(); sc != nullptr && sc->Collector() != nullptr)
                        std::fprintf(stderr, "   carrying %d roped %d outside %d inside %d door-open %d\n",
                                     sc->Player()->ZombieStack().Count(), sc->Player()->HunterController()->CarriedZombiesAmount(),
                                     sc->Collector()->ZombiesOutside(), sc->Collector()->IsZombiesInside() ? 1 : 0, 0);
                if (!ClosePopUp(input))
                    input.SetStick(goal ? steering.Steer(player, time) : glm::vec2(0.0f));
                game.Frame();
                time += 1.0 / 60.0;
                Record();
            }
            return done();
        }

        const std::vector<Stage>& Stages() const { return stages; }
        std::vector<glm::vec3> goals;

    private:
        void Look()
        {
            const Json scenes = game.Runtime().DumpScenes();
            const Json* line = nullptr;
            const Json* character = nullptr;
            for (const Json& scene : scenes)
            {
                line = line != nullptr ? line : FindIn(scene["objects"], "TutorialPath");
                character = character != nullptr ? character : FindIn(scene["objects"], "Player");
            }
            if (character != nullptr)
                player = PositionOf(*character);
            if (line == nullptr || !(*line)["active"].get<bool>())
            {
                // Nothing to go to: wait in the middle of the base, off the pads (the collector's
                // door stays shut while someone stands in its way).
                if (!idle)
                {
                    idle = true;
                    goal = IdlePlace;
                    steering.SetGoal(IdlePlace, 0.6f);
                }
                return;
            }
            idle = false;
            glm::vec3 next = PositionOf(*line);
            if (!goal || glm::distance(*goal, next) > 0.3f || goal == IdlePlace)
            {
                goal = next;
                goals.push_back(next);
                steering.SetGoal(next, 0.4f);
            }
        }

        bool ClosePopUp(Engine::Input& input)
        {
            if (tapHeld)
            {
                input.PushPointer(Engine::PointerPhase::Up, tapAt);
                tapHeld = false;
                return true;
            }
            for (Engine::Scene* scene : {game.World().GetSceneAt(game.World().SceneCount() - 1)})
                for (Engine::GameObject* top : scene->RootObjects())
                    for (PopUpUI* panel : top->GetComponentsInChildren<PopUpUI>())
                    {
                        Engine::Button* close = panel->CancelButton() != nullptr ? panel->CancelButton() : panel->BackgroundButton();
                        if (!panel->IsShown() || close == nullptr)
                            continue;
                        auto* rect = close->GetGameObject().GetComponent<Engine::RectTransform>();
                        if (rect == nullptr)
                            continue;
                        if (++settle < 40)
                            return true;  // let it finish opening, as a person reads it first
                        settle = 0;
                        tapAt = rect->ScreenRect().Center();
                        input.SetStick(glm::vec2(0.0f));
                        input.PushPointer(Engine::PointerPhase::Down, tapAt);
                        tapHeld = true;
                        return true;
                    }
            return false;
        }

        void Record()
        {
            TutorialManager* tutorial = TutorialFixture::TutorialOf();
            Stage now = tutorial != nullptr ? tutorial->CurrentStage() : Stage::None;
            if (now != Stage::None && (stages.empty() || stages.back() != now))
                stages.push_back(now);
        }

        static constexpr glm::vec3 IdlePlace{0.0f, 0.0f, 0.5f};

        ShippedGame& game;
        NavSteering steering;
        bool idle = false;
        std::optional<glm::vec3> goal;
        glm::vec3 player{0.0f};
        double time = 0.0;
        std::vector<Stage> stages;
        bool tapHeld = false;
        glm::vec2 tapAt{0.0f};
        int settle = 0;
    };
}

TEST_F(TutorialFixture, APlayerWhoFollowsTheLineReachesTheFirstSaleAndTheTutorialNeverReturns)
{
    StartGame();
    LineFollower player(game);
    const bool sold = player.PlayUntil([] { return Data().Game.IsBasicTutorialComplete.Value(); }, 240.0f);
    ASSERT_TRUE(sold) << "stages seen: " << player.Stages().size() << ", the last "
                      << (player.Stages().empty() ? -1 : static_cast<int>(player.Stages().back())) << ", last goal "
                      << (player.goals.empty() ? glm::vec3(0.0f).x : player.goals.back().x) << ", "
                      << (player.goals.empty() ? 0.0f : player.goals.back().z);
    const std::vector<Stage> expected = {Stage::Purchase, Stage::Hunt, Stage::DragToBase, Stage::WaitForJuice, Stage::PickUp, Stage::Sell};
    EXPECT_EQ(player.Stages(), expected);
    EXPECT_TRUE(Data().Game.IsPurchaseTutorialComplete.Value());
    game.Run(2.0f);  // past the save's quiet time
    const std::string stored = game.Runtime().Store().GetString(SaveLoadSystem::DataKey).value_or("");
    nlohmann::json save = nlohmann::json::parse(stored);
    EXPECT_TRUE(save["Game"]["IsPurchaseTutorialComplete"]["Value"].get<bool>());
    EXPECT_TRUE(save["Game"]["IsBasicTutorialComplete"]["Value"].get<bool>());

    // The next run starts from that save: no basic stage again, only the grass hint.
    game = ShippedGame();
    StartGame(stored);
    LineFollower again(game);
    again.PlayUntil([] { return false; }, 5.0f);
    EXPECT_TRUE(again.Stages().empty());
    EXPECT_TRUE(TutorialOf()->IsGrassHintRunning());
}

TEST_F(TutorialFixture, ASaveLeftDuringTheDeliveryResumesAtTheHuntAndPlaysOnToTheSale)
{
    // Bought the machine, then quit while dragging the catch home: the catch is not kept.
    StartGame(Save({true}));
    ASSERT_EQ(TutorialOf()->CurrentStage(), Stage::Hunt);
    LineFollower player(game);
    ASSERT_TRUE(player.PlayUntil([] { return Data().Game.IsBasicTutorialComplete.Value(); }, 240.0f));
    const std::vector<Stage> expected = {Stage::Hunt, Stage::DragToBase, Stage::WaitForJuice, Stage::PickUp, Stage::Sell};
    EXPECT_EQ(player.Stages(), expected);
}
