/*
 * Exercises shock waves at two levels. The first fixture builds the controller and recording
 * listeners in code and emits through the controller, so arrival time, falloff, channel and radius
 * can be read from what each listener wrote down. The second loads a scene in which a source
 * drives a force, a colour and a position listener, and checks their visible effect. Time moves in
 * frames of a sixtieth of a second, and in the first fixture Step numbers them and stamps the
 * listeners before each one runs. The last test feeds faulty presets straight to the JSON reader.
 */
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/motion/shockwave/ColorShakerSWListener.h"
#include "game/motion/shockwave/PositionShakerSWListener.h"
#include "game/motion/shockwave/ShockWaveController.h"
#include "game/motion/shockwave/ShockWaveListener.h"
#include "game/motion/shockwave/ShockWaveSource.h"
#include "tests/core/ProjectFixture.h"

#include <vector>

using namespace Veltrix::ShockWave;

namespace
{
    // Writes down every impact: when, how far, how strong and from where.
    class RecordingListener : public ShockWaveListener
    {
    public:
        // One recorded hit. Strength is the bare falloff of the source preset at Distance, before
        // multipliers from either side.
        struct Impact
        {
            int Frame;
            float Distance;
            float Strength;
            glm::vec3 Source;
        };
        std::vector<Impact> Impacts;
        // Step writes this before each frame, so an impact carries the number of the frame it
        // happened in. An impact during an emission made between steps carries the last number
        // stamped, or 0 if there was none yet.
        int FrameNow = 0;

        // Swaps in a fresh impact preset instead of changing the current one, so the channel is
        // the single setting that differs from the defaults.
        void SetChanel(int chanel)
        {
            auto preset = std::make_shared<ShockWaveImpactPreset>();
            preset->chanel = chanel;
            swImpactPreset = preset;
        }

    protected:
        void ShockImpact(const Shock& shock, float distance) override
        {
            Impacts.push_back({FrameNow, distance, shock.Preset->Falloff(distance), shock.SourcePosition});
        }
    };

    class ShockWaveTest : public ProjectFixture
    {
    protected:
        // Starts from an empty project, so the controller is its only shock object, and runs one
        // frame before a test adds listeners. The frame counter therefore stands at 1 when a test
        // begins.
        void SetUp() override
        {
            Engine::Log::SetEcho(false);
            StartProject({{"objects", nlohmann::json::array()}});
            controller = World().CreateGameObject("Shocks")->AddComponent<ShockWaveController>();
            Step();
        }

        // Places the object before Init joins the listener to the controller, then remembers it so
        // that Step can stamp it. The list holds plain pointers: a test that destroys a listener
        // must take it out before the next Step.
        RecordingListener* Listener(glm::vec3 position)
        {
            auto* object = World().CreateGameObject("Listener");
            object->GetTransform().SetPosition(position);
            auto* listener = object->AddComponent<RecordingListener>();
            listener->Init(controller);
            listeners.push_back(listener);
            return listener;
        }

        // The curve falls in a straight line from 1 at the epicentre to 0.25 at the full radius.
        // At 50 of 100 units it is read at 0.5 and gives 1 - 0.75 * 0.5 = 0.625.
        std::shared_ptr<ShockWaveSourcePreset> Preset(float speed = 100.0f, float radius = 100.0f)
        {
            auto preset = std::make_shared<ShockWaveSourcePreset>();
            preset->spreadSpeed = speed;
            preset->maxRadius = radius;
            preset->impactCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.25f);
            return preset;
        }

        // Goes straight to the controller, without a source component. The position travels in the
        // Shock and not in the preset, which is why one preset can serve several shocks at once.
        void Emit(std::shared_ptr<const ShockWaveSourcePreset> preset, glm::vec3 at)
        {
            controller->InvokeShockWave(Shock{std::move(preset), at});
        }

        // The stamp has to come before Frame, because impacts are recorded while the frame runs.
        void Step(int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                ++frame;
                for (auto* listener : listeners)
                    listener->FrameNow = frame;
                Frame();
            }
        }

        ShockWaveController* controller = nullptr;
        // Does not own its entries; the world does.
        std::vector<RecordingListener*> listeners;
        int frame = 0;
    };
}

TEST_F(ShockWaveTest, TheWaveArrivesAfterItsTravelTimeWithTheFalloffStrength)
{
    // A 3-4-5 triangle scaled by ten, so the distance is a round 50 and still involves two axes.
    auto* listener = Listener({30.0f, 0.0f, 40.0f});  // 50 units from the origin
    int emittedAt = frame;
    Emit(Preset(), glm::vec3(0.0f));
    // 29 frames are 0.483 s, just short of the 0.5 s journey; the two further ones bring it to
    // 0.517 s, just past it.
    Step(29);
    EXPECT_TRUE(listener->Impacts.empty()) << "the wave needs 0.5 s at 100 units a second";
    Step(2);
    ASSERT_EQ(listener->Impacts.size(), 1u);
    // One and a half frames of slack, since an arrival can only be noticed on a whole frame.
    EXPECT_NEAR(static_cast<float>(listener->Impacts[0].Frame - emittedAt) / 60.0f, 0.5f, 1.5f / 60.0f);
    EXPECT_NEAR(listener->Impacts[0].Distance, 50.0f, 1e-4f);
    EXPECT_NEAR(listener->Impacts[0].Strength, 0.625f, 1e-4f) << "the curve at 0.5";
}

TEST_F(ShockWaveTest, OnlyActiveListenersOfTheChannelWithinTheRadiusReact)
{
    auto* same = Listener({10.0f, 0.0f, 0.0f});
    auto* other = Listener({10.0f, 0.0f, 0.0f});
    // The other listeners keep the default channel, which the emitted preset shares, so the
    // channel alone sets this one apart from the first at the same spot.
    other->SetChanel(3);
    auto* asleep = Listener({10.0f, 0.0f, 0.0f});
    asleep->IsActive = false;
    // The radius is inclusive: exactly 100 away still counts, while 100.01 does not.
    auto* onTheEdge = Listener({0.0f, 0.0f, 100.0f});
    auto* justBeyond = Listener({0.0f, 0.0f, 100.01f});
    // With a speed of 0 the listeners are hit inside this call, so the sleeping one has to be
    // switched off before it.
    Emit(Preset(0.0f), glm::vec3(0.0f));
    // Switching back on after the emission does not catch a shock already on its way.
    asleep->IsActive = true;
    Step(5);
    EXPECT_EQ(same->Impacts.size(), 1u);
    EXPECT_TRUE(other->Impacts.empty());
    EXPECT_TRUE(asleep->Impacts.empty());
    ASSERT_EQ(onTheEdge->Impacts.size(), 1u);
    EXPECT_NEAR(onTheEdge->Impacts[0].Strength, 0.25f, 1e-4f) << "the curve's end";
    EXPECT_TRUE(justBeyond->Impacts.empty());
}

TEST_F(ShockWaveTest, AZeroSpreadSpeedReachesEveryoneAtOnce)
{
    auto* near = Listener({1.0f, 0.0f, 0.0f});
    auto* far = Listener({90.0f, 0.0f, 0.0f});
    Emit(Preset(0.0f), glm::vec3(0.0f));
    // Before any frame has run: the impacts happened during the emission itself.
    ASSERT_EQ(near->Impacts.size(), 1u);
    ASSERT_EQ(far->Impacts.size(), 1u);
    // Both still hold the initial 0, because no Step has run since they were created.
    EXPECT_EQ(near->Impacts[0].Frame, far->Impacts[0].Frame);
}

TEST_F(ShockWaveTest, ShocksOfOnePresetInFlightKeepTheirOwnEpicentre)
{
    auto* listener = Listener({50.0f, 0.0f, 0.0f});
    auto preset = Preset(10.0f);
    Emit(preset, glm::vec3(0.0f));               // 50 away: arrives after 5 s
    Emit(preset, glm::vec3(45.0f, 0.0f, 0.0f));  // 5 away: arrives after 0.5 s
    // Six seconds leave a second to spare after the slower arrival. The shock emitted second lands
    // first, so the order of impacts is the reverse of the order of emission.
    Step(6 * 60);
    ASSERT_EQ(listener->Impacts.size(), 2u);
    EXPECT_EQ(listener->Impacts[0].Source, glm::vec3(45.0f, 0.0f, 0.0f));
    EXPECT_EQ(listener->Impacts[1].Source, glm::vec3(0.0f)) << "the late impact still comes from its own start";
}

TEST_F(ShockWaveTest, AZeroRadiusReachesOnlyTheEpicentreAtFullStrength)
{
    auto* at = Listener({2.0f, 0.0f, 0.0f});
    auto* beside = Listener({2.5f, 0.0f, 0.0f});
    // Distance and radius are both 0 at the epicentre, where their plain ratio would be undefined.
    // The expected strength is the start of the curve, 1, and half a unit to the side is already
    // out of reach.
    Emit(Preset(100.0f, 0.0f), glm::vec3(2.0f, 0.0f, 0.0f));
    Step(2);
    ASSERT_EQ(at->Impacts.size(), 1u);
    EXPECT_FLOAT_EQ(at->Impacts[0].Strength, 1.0f);
    EXPECT_TRUE(beside->Impacts.empty());
}

TEST_F(ShockWaveTest, ListenersLeaveTheBroadcastWhenDestroyedAndPendingShocksDie)
{
    auto* stays = Listener({50.0f, 0.0f, 0.0f});
    auto* goes = Listener({50.0f, 0.0f, 0.0f});
    EXPECT_EQ(controller->OnShockEvent.SubscriberCount(), 2u);
    // The wave needs 0.5 s to cover the 50 units, so the listener is destroyed while the shock is
    // still under way.
    Emit(Preset(), glm::vec3(0.0f));
    World().Destroy(&goes->GetGameObject());
    // The destroyed listener was added last, so this removes exactly that one. Without it, Step
    // would write FrameNow through a dead pointer.
    listeners.pop_back();
    Step(60);
    EXPECT_EQ(controller->OnShockEvent.SubscriberCount(), 1u);
    EXPECT_EQ(stays->Impacts.size(), 1u);
    Emit(Preset(), glm::vec3(0.0f));  // no call reaches the destroyed one
    Step(60);
    EXPECT_EQ(stays->Impacts.size(), 2u);
}

// The three listener kinds, wired by a scene file as a level would be.
class ShockWaveSceneTest : public ProjectFixture
{
protected:
    // Builds the scene and the preset file it names. Crate, Lamp and Post each stand 10 units from
    // the source on different sides, and the radius is 20, so a default shock reaches each at half
    // the radius. The curve drops from 1 to 0 with slopes of -1, which makes it a straight line
    // and the falloff there 0.5. A spreadSpeed of 0 removes travel time from the tests.
    void SetUp() override
    {
        Engine::Log::SetEcho(false);
        // Only the crate gets this preset.
        nlohmann::json listenerPreset = {{"impactMultiplier", 2}};
        StartProject(
            {{"objects",
              {{{"name", "Shocks"},
                {"components",
                 {{{"type", "ShockWaveController"},
                   {"shockWaveSources", {{{"ref", "Source"}}}},
                   {"shockWaveListeners", {{{"ref", "Crate"}}, {{"ref", "Lamp"}}, {{"ref", "Post"}}}}}}}},
               {{"name", "Source"},
                {"position", {0, 0, 0}},
                {"components", {{{"type", "ShockWaveSource"}, {"defaultSWSourcePreset", "data/shocks/Test.json"}}}}},
               {{"name", "Crate"},
                {"position", {10, 0, 0}},
                {"components",
                 {{{"type", "Rigidbody"}, {"mass", 2}, {"useGravity", false}},
                  {{"type", "BoxCollider"}},
                  {{"type", "AddForceSWListener"}, {"listenerRigidbody", {{"ref", "Crate"}}}, {"swImpactPreset", listenerPreset}}}}},
               {{"name", "Lamp"},
                {"position", {0, 0, 10}},
                {"components",
                 {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", "#0000FF"}},
                  {{"type", "ColorShakerSWListener"},
                   {"meshRenderer", {{"ref", "Lamp"}}},
                   {"shakeDuration", 1.0},
                   {"shakeColor", "#FF0000"},
                   {"shakeCurve", {{0, 1}, {1, 1}}}}}}},
               {{"name", "Post"},
                {"position", {0, 0, -10}},
                {"components", {{{"type", "PositionShakerSWListener"}, {"impactedModel", {{"ref", "Model"}}}, {"punchDuration", 0.5}}}},
                {"children", {{{"name", "Model"}, {"position", {0, 1, 0}}}}}}}}},
            {{"data/shocks/Test.json",
              {{"spreadSpeed", 0}, {"maxRadius", 20}, {"sourceMultiplier", 3}, {"impactCurve", {{0, 1, -1, -1}, {1, 0, -1, -1}}}}}});
        Frame();
        source = Object("Source")->GetComponent<ShockWaveSource>();
    }

    ShockWaveSource* source = nullptr;
};

TEST_F(ShockWaveSceneTest, TheControllerJoinsItsListedSourcesAndListeners)
{
    auto* controller = Object("Shocks")->GetComponent<ShockWaveController>();
    EXPECT_EQ(source->Controller(), controller);
    EXPECT_EQ(controller->OnShockEvent.SubscriberCount(), 3u);
}

TEST_F(ShockWaveSceneTest, APushIsAnImpulseAwayFromTheEpicentre)
{
    auto* body = Object("Crate")->GetComponent<Engine::Rigidbody>();
    source->InvokeShock();
    Frame();
    // Strength 0.5 at half the radius, times the listener's 2 and the source's 3, over a mass of 2.
    glm::vec3 velocity = body->Velocity();
    EXPECT_NEAR(velocity.x, 1.5f, 0.05f);
    // Gravity is off for the crate and the epicentre is level with it, so the push has no vertical
    // part.
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
}

TEST_F(ShockWaveSceneTest, AColourFlashScalesWithTheFalloffAndASecondCompletesTheFirst)
{
    auto* lamp = Object("Lamp")->GetComponent<Veltrix::ShockWave::ColorShakerSWListener>();
    auto* renderer = Object("Lamp")->GetComponent<Engine::MeshRenderer>();
    // The flash mixes from this colour, so the later sums hold only if it was read as pure blue.
    ASSERT_NEAR(lamp->InitialColor().b, 1.0f, 1e-4f);
    source->InvokeShock();
    Frame();
    Frame();
    // Half way between blue and red: the curve is 1 throughout and the falloff 0.5.
    Engine::Color now = renderer->GetMaterial().GetColor();
    EXPECT_NEAR(now.r, 0.5f, 0.02f);
    EXPECT_NEAR(now.b, 0.5f, 0.02f);
    EXPECT_TRUE(lamp->Shaking());
    // From nearer the lamp: the first flash is completed and a stronger one starts.
    source->InvokeShock(glm::vec3(0.0f, 0.0f, 6.0f));
    Frame();
    Frame();
    now = renderer->GetMaterial().GetColor();
    // The second flash must start from the original blue. Mixing from the half-red left by the
    // first would give 0.5 + 0.8 * 0.5 = 0.9, outside the tolerance.
    EXPECT_NEAR(now.r, 0.8f, 0.02f);
    EXPECT_TRUE(lamp->Shaking());
    // Longer than the shakeDuration of 1 s, so the second flash has run out.
    Run(1.2f);
    EXPECT_FALSE(lamp->Shaking());
}

TEST_F(ShockWaveSceneTest, APunchSwingsTheModelAndPutsItBack)
{
    Engine::Transform& model = Object("Model")->GetTransform();
    auto* post = Object("Post")->GetComponent<Veltrix::ShockWave::PositionShakerSWListener>();
    source->InvokeShock();
    // A punch swings back and forth, so the largest offset over the frames is kept rather than the
    // one at a chosen moment.
    float furthest = 0.0f;
    // 20 frames are a third of a second, so the 0.5 s punch is still going when Punching is
    // checked.
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        furthest = std::max(furthest, std::abs(model.LocalPosition().z));
    }
    EXPECT_GT(furthest, 0.5f) << "punched along -z, away from the source";
    EXPECT_TRUE(post->Punching());
    Run(0.6f);
    EXPECT_FALSE(post->Punching());
    // Compared exactly: the end of the punch has to restore the starting position itself, since a
    // remainder would add up over repeated shocks.
    EXPECT_EQ(model.LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(ShockWaveSceneTest, BrokenPresetsNameTheirFault)
{
    struct Case
    {
        nlohmann::json File;
        const char* Error;
    };
    const Case cases[] = {
        {{{"spreadSpeed", -1}}, "spreadSpeed must be 0 (instant) or more"},
        {{{"maxRadius", -5}}, "maxRadius must be 0 or more"},
        {{{"radius", 5}}, "unknown key 'radius'"},
    };
    for (const Case& c : cases)
    {
        // A new preset and context for each case, so no error text carries over from the one
        // before.
        ShockWaveSourcePreset preset;
        Engine::FieldContext context;
        EXPECT_FALSE(ShockWaveSourcePreset::FromJson(c.File, preset, context));
        // Searches for a part of the message, which leaves room for the reader to add context
        // around it.
        EXPECT_NE(context.Error.find(c.Error), std::string::npos) << context.Error;
    }
}
