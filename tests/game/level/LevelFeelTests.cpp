#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/motion/shockwave/PositionShakerSWListener.h"
#include "game/player/PlayerController.h"
#include "game/visuals/SoundPlayer.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/core/ProjectFixture.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class SoundPlayerTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            Engine::Log::SetEcho(false);
            StartProject({{"objects",
                           {{{"name", "Sounds"},
                             {"components",
                              {{{"type", "SoundPlayer"},
                                {"cues",
                                 {{"cues",
                                   {{"shot", {{"sound", "shot"}, {"volume", 0.5}, {"pitchVariation", 0.1}, {"minInterval", 0.1}}},
                                    {"coin", {{"sound", "coin"}}}}}}}}}}}}}});
            Frame();
            player = SoundPlayer::InstanceOrNull();
            mixer = World().GetService<Engine::AudioMixer>();
        }
        SoundPlayer* player = nullptr;
        Engine::AudioMixer* mixer = nullptr;
    };
}

TEST_F(SoundPlayerTest, CuesPlayTheirSoundAtMostOncePerInterval)
{
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(SoundPlayer::PlayCue("shot"));
    EXPECT_EQ(mixer->VoiceCount(), 1);
    EXPECT_FALSE(SoundPlayer::PlayCue("shot")) << "within its 0.1 s";
    EXPECT_TRUE(SoundPlayer::PlayCue("coin")) << "another cue has its own interval";
    Run(0.15f);
    EXPECT_TRUE(SoundPlayer::PlayCue("shot"));
    EXPECT_FALSE(SoundPlayer::PlayCue("no such cue"));
    EXPECT_EQ(player->PlayedCount(), 3);
}

TEST(SoundCuesTest, BrokenCueFilesNameTheFault)
{
    struct Case
    {
        nlohmann::json File;
        const char* Error;
    };
    const Case cases[] = {
        {{{"cues", {{"shot", {{"volume", 0.5}}}}}}, "cue 'shot': no sound"},
        {{{"cues", {{"shot", {{"sound", "shot"}, {"volume", 3}}}}}}, "volume must be between 0 and 1"},
        {{{"cues", {{"shot", {{"sound", "shot"}, {"pitch", 1}, {"pitchVariation", 2}}}}}}, "above its variation"},
        {{{"cues", {{"shot", {{"sound", "shot"}, {"loud", true}}}}}}, "unknown key 'loud'"},
        {{{"sounds", {}}}, "a sound cue file is an object"},
    };
    for (const Case& c : cases)
    {
        SoundCues cues;
        Engine::FieldContext context;
        EXPECT_FALSE(SoundCues::FromJson(c.File, cues, context)) << c.File.dump();
        EXPECT_NE(context.Error.find(c.Error), std::string::npos) << context.Error;
    }
}

namespace
{
    class LevelOneFeelTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Engine::Log::SetEcho(false);
            std::string error;
            ASSERT_TRUE(game.Start(5, &error)) << error;
            game.Run(2.5f);
            level = SceneController::InstanceOrNull();
            ASSERT_NE(level, nullptr);
            ASSERT_NE(level->Player(), nullptr);
            hunter = level->Player()->HunterController();
            ASSERT_NE(hunter, nullptr);
            sounds = SoundPlayer::InstanceOrNull();
            ASSERT_NE(sounds, nullptr) << "level 1 has no sound player";
        }

        // Any object of the loaded scenes by name.
        Engine::GameObject* Find(const std::string& name)
        {
            std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
            {
                if (at.Name() == name)
                    return &at;
                for (auto* child : at.GetTransform().Children())
                    if (auto* found = search(child->GetGameObject()))
                        return found;
                return nullptr;
            };
            for (int i = 0; i < game.World().SceneCount(); ++i)
                for (Engine::GameObject* root : game.World().GetSceneAt(i)->RootObjects())
                    if (auto* found = search(*root))
                        return found;
            return nullptr;
        }

        ShippedGame game;
        SceneController* level = nullptr;
        HunterController* hunter = nullptr;
        SoundPlayer* sounds = nullptr;
    };
}

TEST_F(LevelOneFeelTest, ShotsCoinsAndPurchasesAreHeard)
{
    SaveLoadData* data = SaveLoadSystem::Instance()->Data();
    int before = sounds->PlayedCount();
    hunter->OnShot.Invoke(glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(sounds->PlayedCount(), before + 1) << "shot";
    game.Run(0.2f);
    data->Game.Coins.SetValue(data->Game.Coins.Value() + 10);
    EXPECT_EQ(sounds->PlayedCount(), before + 2) << "coin";
    game.Run(0.2f);
    data->Game.Coins.SetValue(data->Game.Coins.Value() - 50);
    EXPECT_EQ(sounds->PlayedCount(), before + 3) << "purchase";
    EXPECT_GT(game.World().GetService<Engine::AudioMixer>()->VoiceCount(), 0);
}

TEST_F(LevelOneFeelTest, ACatchShakesTheTreesAroundIt)
{
    ZombieManager* zombies = level->ZombieManager();
    ASSERT_NE(zombies, nullptr);
    std::vector<Zombie*> all = zombies->Zombies();
    ASSERT_FALSE(all.empty()) << "no zombie in level 1";
    Engine::GameObject* nearTree = Find("TreeCSway");
    Engine::GameObject* farTree = Find("TreeFSway");
    ASSERT_NE(nearTree, nullptr);
    ASSERT_NE(farTree, nullptr);
    auto* nearSway = nearTree->GetComponent<Veltrix::ShockWave::PositionShakerSWListener>();
    auto* farSway = farTree->GetComponent<Veltrix::ShockWave::PositionShakerSWListener>();
    ASSERT_NE(Find("TreeC"), nullptr);
    Engine::Transform& crown = *Find("TreeC")->GetTransform().Find("Crown");
    glm::vec3 rest = crown.LocalPosition();

    Zombie& caught = *all.front();
    caught.GetTransform().SetPosition(nearTree->GetTransform().Position() + glm::vec3(2.0f, 0.0f, 0.0f));
    hunter->OnKill.Invoke(caught);
    bool swayed = false;
    for (int i = 0; i < 30; ++i)
    {
        game.Frame();
        swayed = swayed || crown.LocalPosition() != rest;
    }
    EXPECT_TRUE(swayed) << "the crown next to the catch never moved";
    EXPECT_FALSE(farSway->Punching()) << "a tree 20 units away is out of reach";
    game.Run(1.0f);
    EXPECT_FALSE(nearSway->Punching());
    EXPECT_EQ(crown.LocalPosition(), rest);
}
