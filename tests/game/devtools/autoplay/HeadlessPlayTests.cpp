// A run that draws no frames skips the picture-only work (rope strands, sight-cone fans,
// billboards, bone poses nobody reads). The game it plays must be the same one.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/devtools/autoplay/AutoplaySession.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "tests/core/ShippedGame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // A busy base: four extractors, both assistants, coins to spend.
    std::string BusySave()
    {
        nlohmann::ordered_json save;
        save["Game"]["IsBasicTutorialComplete"]["Value"] = true;
        save["Game"]["Level"]["Value"] = 1;
        save["Game"]["Coins"]["Value"] = 200;
        nlohmann::ordered_json records = nlohmann::ordered_json::array();
        for (int i = 0; i < 4; ++i)
            records.push_back({{"Capacity", {{"Value", 0}}}, {"Income", {{"Value", 0}}}});
        save["UpgradeData"]["ExtractorsData"]["Extractors"] = records;
        save["UpgradeData"]["UnlockedHunters"]["Value"] = 1;
        save["UpgradeData"]["UnlockeSalers"]["Value"] = 1;
        return save.dump();
    }

    // What the run did, a line per event and per point of the coin curve.
    std::vector<std::string> PlayHere(bool drawsFrames, float seconds)
    {
        std::vector<std::string> outcome;
        ShippedGame game;
        std::string error;
        if (!game.Start(11, &error, BusySave()))
            return {"cannot start: " + error};
        game.World().SetDrawsFrames(drawsFrames);
        AutoplaySession::Options options;
        options.SettingsPath = std::string(BRAINSQUEEZE_ASSET_DIR) + "/data/autoplay/AutoPlayer.json";
        AutoplaySession session(game.World(), game.Runtime().GetInput(), options);
        if (!session.Start(&error))
            return {"cannot start the autoplay: " + error};
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            game.Frame();
            session.AfterFrame();
        }
        outcome.push_back("zombies caught: " + std::to_string(session.Recorder().ZombiesCaught()));
        for (const EconomyEvent& event : session.Recorder().Report().Events())
            outcome.push_back(EconomyReport::Line(event));
        for (const CoinPoint& point : session.Recorder().Report().Points())
            outcome.push_back("at " + std::to_string(point.Time) + " s: " + std::to_string(point.Coins) + " coins");
        if (SceneController* level = SceneController::InstanceOrNull())
            if (PlayerController* player = level->Player())
            {
                const glm::vec3 at = player->GetTransform().Position();
                outcome.push_back("player at " + std::to_string(at.x) + ", " + std::to_string(at.z));
            }
        return outcome;
    }

    // A run in a process of its own: object ids count on from the last world's, and which frame
    // a far animator poses on follows its id.
    class ForkedRun
    {
    public:
        ForkedRun(bool drawsFrames, float seconds)
        {
            const int file = mkstemp(path);
            if (file < 0)
                return;
            close(file);
            std::fflush(nullptr);
            child = fork();
            if (child == 0)
            {
                std::ofstream out(path);
                for (const std::string& line : PlayHere(drawsFrames, seconds))
                    out << line << '\n';
                out.close();
                _exit(out ? 0 : 1);
            }
        }
        ~ForkedRun() { std::remove(path); }

        std::vector<std::string> Lines()
        {
            int status = 0;
            if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return {"the run's process failed"};
            std::vector<std::string> lines;
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines;
        }

    private:
        char path[64] = "/tmp/brainsqueeze-headless-play-XXXXXX";
        pid_t child = -1;
    };
}

TEST(HeadlessPlay, ARunThatDrawsNothingPlaysTheSameGame)
{
    // Long enough for nets thrown at animated bones and zombies dropped from an animated stack.
    const float seconds = 300.0f;
    ForkedRun drawnRun(true, seconds);
    ForkedRun headlessRun(false, seconds);
    const std::vector<std::string> drawn = drawnRun.Lines();
    const std::vector<std::string> headless = headlessRun.Lines();
    // The run must have done something worth comparing: upgrades bought with coins from zombies
    // caught on ropes.
    ASSERT_GE(drawn.size(), 10u) << (drawn.empty() ? "" : drawn[0]);
    EXPECT_NE(drawn[0], "zombies caught: 0");
    EXPECT_NE(std::find_if(drawn.begin(), drawn.end(), [](const std::string& line) { return line.find("upgrade") != std::string::npos; }),
              drawn.end());
    EXPECT_EQ(headless, drawn);
}
