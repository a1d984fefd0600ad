/*
 * Checks that a FeedbackPlayer starts its effects by their delays, restores what they changed and
 * drops waiting ones when stopped, and that effects are read from JSON with useful errors. The
 * fixture adds a tween manager and a sound service to the world, and the service's Play callback
 * only writes down the requests. Tests fill in the effect list, call Play and step the world at 60
 * frames per second.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSound.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    class FeedbackFixture : public ::testing::Test
    {
    protected:
        FeedbackFixture()
        {
            world.AddService(std::make_shared<TweenManager>());
            sound->Play = [this](const std::string& name, float volume)
            {
                // An entry is the sound name, an @ and the frame count, which is why the tests
                // compare only the leading letters.
                played.push_back(name + "@" + std::to_string(world.GetTime().FrameCount()));
                (void)volume;
            };
            world.AddService(sound);
            world.CreateScene("Level", "", 1);
            object = world.CreateGameObject("Crate");
            renderer = object->AddComponent<MeshRenderer>();
            player = object->AddComponent<FeedbackPlayer>();
        }
        void Run(float seconds)
        {
            // Adding a half before the cast rounds to the nearest frame: 0.6 s gives 36 frames
            // even if the product lands just below 36.
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                world.Step(1.0f / 60.0f);
        }

        World world;
        std::shared_ptr<FeedbackSound> sound = std::make_shared<FeedbackSound>();
        std::vector<std::string> played;
        GameObject* object = nullptr;
        MeshRenderer* renderer = nullptr;
        FeedbackPlayer* player = nullptr;
    };
}

TEST_F(FeedbackFixture, EffectsPlayInDelayOrderAndSettleBack)
{
    FeedbackEffect punch;
    punch.Kind = FeedbackKind::ScalePunch;
    punch.Amount = glm::vec3(0.5f);
    punch.Duration = 0.3f;
    FeedbackEffect flash;
    flash.Kind = FeedbackKind::ColorFlash;
    flash.FlashColor = Color(1, 0, 0, 1);
    flash.Duration = 0.2f;
    FeedbackEffect late;
    late.Kind = FeedbackKind::Sound;
    late.SoundName = "pop";
    late.Delay = 0.5f;
    FeedbackEffect early;
    early.Kind = FeedbackKind::Sound;
    early.SoundName = "coin";
    // The late sound is listed first, so list order alone would give the wrong result.
    player->Effects = {late, punch, flash, early};

    world.Step(1.0f / 60.0f);
    player->Play();
    EXPECT_EQ(renderer->Tint, Color(1, 0, 0, 1));  // the flash shows at once
    // The sound with no delay set must be requested inside Play itself, before the world steps
    // again.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].substr(0, 4), "coin");
    bool grew = false;
    // These 12 frames cover 0.2 s of the 0.3 s punch. The growth is remembered because the scale
    // swings back later.
    for (int i = 0; i < 12; ++i)
    {
        world.Step(1.0f / 60.0f);
        grew = grew || object->GetTransform().LocalScale().x > 1.05f;
    }
    EXPECT_TRUE(grew);
    // Brings the total to 48 frames or 0.8 s, past the late sound at 0.5 s and the end of both
    // visual effects.
    Run(0.6f);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].substr(0, 3), "pop");
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(renderer->Tint, Color(1, 1, 1, 1));
}

TEST_F(FeedbackFixture, StoppingCancelsEffectsNotYetStarted)
{
    FeedbackEffect later;
    later.Kind = FeedbackKind::Sound;
    later.SoundName = "splash";
    later.Delay = 0.3f;
    player->Effects = {later};
    world.Step(1.0f / 60.0f);
    player->Play();
    Run(0.1f);
    player->Stop();
    // Runs to 0.6 s in all, well past the 0.3 s at which the sound was due.
    Run(0.5f);
    EXPECT_TRUE(played.empty());
}

TEST(FeedbackFile, EffectsAreReadByKindAndBadOnesAreNamed)
{
    FieldContext context;
    FeedbackEffect effect;
    std::vector<std::function<bool(const ReferenceResolver&, std::string&)>> deferred;
    // The context keeps a pointer to this local list, so the list must live until the last read
    // below.
    context.Deferred = &deferred;
    ASSERT_TRUE(FieldCodec<FeedbackEffect>::Read({{"kind", "sound"}, {"sound", "hum"}, {"delay", 0.2}}, effect, context)) << context.Error;
    EXPECT_EQ(effect.Kind, FeedbackKind::Sound);
    EXPECT_EQ(effect.SoundName, "hum");
    struct Bad
    {
        nlohmann::json Value;
        const char* Says;
    };
    // In order: a kind that does not exist, no kind at all, a value of the wrong type and a key
    // the effect does not have. The context is shared, so each failed read must leave its own
    // message in Error.
    for (const Bad& bad : {Bad{{{"kind", "wobble"}}, "unknown effect kind"}, Bad{{{"sound", "pop"}}, "\"kind\""},
                           Bad{{{"kind", "punch"}, {"amount", "big"}}, "amount"}, Bad{{{"kind", "flash"}, {"glow", 1}}, "glow"}})
    {
        FeedbackEffect out;
        EXPECT_FALSE(FieldCodec<FeedbackEffect>::Read(bad.Value, out, context)) << bad.Value.dump();
        EXPECT_NE(context.Error.find(bad.Says), std::string::npos) << context.Error;
    }
}
