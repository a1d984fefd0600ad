#include "tests/app/AppTest.h"

#include "engine/storage/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace
{
    class AppAutoplayTest : public AppTest
    {
    protected:
        // The minutes are game time: 15 of them come back as about 900 gameSeconds in the summary.
        std::vector<std::string> Autoplay(const std::filesystem::path& report, double minutes) const
        {
            return {"--headless", "--autoplay",   "--seed", "7", "--data-dir", DataDir().string(), "--minutes", std::to_string(minutes),
                    "--report",   report.string()};
        }
    };

    struct Report
    {
        nlohmann::json Start;
        nlohmann::json Summary;
        std::vector<nlohmann::json> Events;
        std::vector<nlohmann::json> Samples;
        std::vector<nlohmann::json> Returns;
        double LastTime = 0.0;  // game seconds of the last line with a time

        std::vector<nlohmann::json> Kind(const std::string& kind) const
        {
            std::vector<nlohmann::json> found;
            for (const nlohmann::json& event : Events)
                if (event["kind"] == kind)
                    found.push_back(event);
            return found;
        }
        std::vector<nlohmann::json> ExtractorPurchases() const
        {
            std::vector<nlohmann::json> found;
            for (const nlohmann::json& event : Kind("purchase"))
                if (event["what"] == "extractor")
                    found.push_back(event);
            return found;
        }
    };

    // A killed run may leave half a last line; every complete line must parse.
    Report ReadReport(const std::filesystem::path& file, bool mayBeCut = false)
    {
        Report report;
        std::ifstream in(file);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line))
            lines.push_back(line);
        for (size_t i = 0; i < lines.size(); ++i)
        {
            nlohmann::json parsed = nlohmann::json::parse(lines[i], nullptr, false);
            if (parsed.is_discarded())
            {
                EXPECT_TRUE(mayBeCut && i + 1 == lines.size()) << file << " line " << i + 1 << " is not JSON: " << lines[i];
                continue;
            }
            const std::string type = parsed.value("type", "");
            if (parsed.contains("t"))
                report.LastTime = std::max(report.LastTime, parsed["t"].get<double>());
            if (type == "start")
                report.Start = parsed;
            else if (type == "summary")
                report.Summary = parsed;
            else if (type == "event")
                report.Events.push_back(parsed);
            else if (type == "sample")
                report.Samples.push_back(parsed);
            else if (type == "return")
                report.Returns.push_back(parsed);
            else
                ADD_FAILURE() << "unknown line type in " << file << ": " << lines[i];
        }
        return report;
    }

    // The checks in here do not stop the caller, which gets null when the key is absent and a
    // discarded value when the text does not parse. The kill test therefore asserts is_object
    // before it reads any field.
    nlohmann::json StoredSave(const std::filesystem::path& dataDir)
    {
        Engine::KeyValueStore store;
        std::string error;
        EXPECT_TRUE(store.Open((dataDir / "save.db").string(), &error)) << error;
        std::optional<std::string> data = store.GetString("Data");
        EXPECT_TRUE(data) << "no \"Data\" in the store";
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix alone.
        for (const std::string& key : store.Keys())
            EXPECT_EQ(key.rfind("Data.Unreadable.", 0), std::string::npos) << "a backup key was made: " << key;
        nlohmann::json document = data ? nlohmann::json::parse(*data, nullptr, false) : nlohmann::json();
        EXPECT_TRUE(document.is_object()) << (data ? *data : std::string("(none)"));
        return document;
    }

    // The stored level an upgrade event names.
    int StoredLevel(const nlohmann::json& save, const std::string& name)
    {
        const nlohmann::json& upgrades = save["UpgradeData"];
        static const std::map<std::string, std::pair<const char*, const char*>> fields = {
            {"PlayerSpeed", {"PlayerData", "PlayerSpeedLvl"}},
            {"PlayerStrength", {"PlayerData", "PlayerStrengthLvl"}},
            {"CollectorCapacity", {"CollectorData", "Capacity"}},
            {"HarpoonAmount", {"HarpoonData", "RopesAmount"}},
            {"HarpoonRange", {"HarpoonData", "Range"}},
            {"NetWidth", {"NetData", "Width"}},
            {"NetRange", {"NetData", "Range"}},
            {"NetAmount", {"NetData", "Ammo"}},
        };
        // The pair is a section and a field: PlayerSpeed reads UpgradeData, PlayerData,
        // PlayerSpeedLvl, Value.
        if (auto found = fields.find(name); found != fields.end())
            return upgrades[found->second.first][found->second.second]["Value"].get<int>();
        // "Extractor<i>Capacity" / "Extractor<i>Income"
        size_t digits = name.find_first_not_of("0123456789", 9);
        // The number starts at 9, the length of "Extractor". For Extractor12Income the first
        // non-digit is at 11, so two characters give index 12 and the rest, Income, is the field.
        // A name without a digit at that place makes this throw.
        size_t index = std::stoul(name.substr(9, digits - 9));
        const nlohmann::json& records = upgrades["ExtractorsData"]["Extractors"];
        // An extractor the save does not hold gives -1, which fails the caller's comparison with a
        // level of 0 or more instead of reading past the array.
        if (index >= records.size())
            return -1;
        return records[index][name.substr(digits)]["Value"].get<int>();
    }

    // Every purchase the report shows up to `until` game seconds is in the save.
    void ExpectPurchasesSaved(const Report& report, const nlohmann::json& save, double until)
    {
        // Indexes count from 0, so a purchase of index 2 asks for at least 3 stored records.
        int extractors = 0;
        for (const nlohmann::json& event : report.ExtractorPurchases())
            if (event["t"].get<double>() <= until)
                extractors = std::max(extractors, event["index"].get<int>() + 1);
        EXPECT_GE(static_cast<int>(save["UpgradeData"]["ExtractorsData"]["Extractors"].size()), extractors);
        for (const nlohmann::json& event : report.Kind("upgrade"))
            if (event["t"].get<double>() <= until)
            {
                // At least, not equal: the save may already hold a later upgrade of the same
                // thing. If events raise one upgrade to 1, 2 and 3, a stored 3 satisfies all of
                // them.
                EXPECT_GE(StoredLevel(save, event["what"]), event["level"].get<int>()) << event.dump();
            }
        for (const nlohmann::json& event : report.Kind("hire"))
            if (event["t"].get<double>() <= until)
            {
                // The key UnlockeSalers has to match the save letter for letter. Whatever was
                // hired that is not a hunter is looked up there.
                EXPECT_GE(save["UpgradeData"][event["what"] == "hunter" ? "UnlockedHunters" : "UnlockeSalers"]["Value"].get<int>(),
                          event["level"].get<int>())
                    << event.dump();
            }
    }

    // Another process writes the file, so it is read again in full about every 5 ms until the text
    // appears. The steady clock keeps a change of the system time from stretching or cutting the
    // limit.
    bool WaitForText(const std::filesystem::path& file, const std::string& text, std::chrono::seconds limit)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (std::filesystem::exists(file) && AppTest::ReadText(file).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
}

// Fifteen game minutes of level 1 from a fresh save: the economy has to get going, and a second
// run goes on from exactly where the first one stopped.
TEST_F(AppAutoplayTest, FifteenMinutesFromAFreshSaveGrowTheBaseAndTheNextRunContinues)
{
    const std::filesystem::path first = Root() / "first.jsonl";
    const std::filesystem::path chart = Root() / "first.svg";
    std::vector<std::string> arguments = Autoplay(first, 15);
    arguments.insert(arguments.end(), {"--report-chart", chart.string()});
    AppResult run = Run(arguments, std::chrono::minutes(5));
    ASSERT_EQ(run.ExitCode, 0) << run.Describe();

    Report report = ReadReport(first);
    // These two stop the test, because the checks below read fields that a null object does not
    // have.
    ASSERT_FALSE(report.Start.is_null()) << "no start line";
    ASSERT_FALSE(report.Summary.is_null()) << "no summary line";
    EXPECT_EQ(report.Start["coins"], 100);
    EXPECT_EQ(report.Start["extractors"], 0);
    EXPECT_NEAR(report.Summary["gameSeconds"].get<double>(), 900.0, 1.0);
    EXPECT_EQ(report.Samples.size(), 15u);

    // Coins never go below zero, at any line.
    EXPECT_GE(report.Summary["minCoins"].get<int>(), 0);
    for (const nlohmann::json& sample : report.Samples)
        EXPECT_GE(sample["coins"].get<int>(), 0) << sample.dump();
    for (const nlohmann::json& event : report.Events)
        EXPECT_GE(event["coins"].get<int>(), 0) << event.dump();

    std::vector<nlohmann::json> extractors = report.ExtractorPurchases();
    // This has to hold before extractors[0] is read.
    ASSERT_FALSE(extractors.empty()) << "no extractor bought in 15 minutes";
    EXPECT_LE(extractors[0]["t"].get<double>(), 60.0) << "the first extractor took longer than a game minute";
    EXPECT_GE(extractors.size(), 2u) << "fewer than two extractors in 15 minutes";
    EXPECT_GE(report.Summary["endExtractors"].get<int>(), 2);
    EXPECT_GT(report.Samples.back()["bottlesSold"].get<int>(), 0);
    EXPECT_GT(report.Samples.back()["zombiesCaught"].get<int>(), 0);

    nlohmann::json save = StoredSave(DataDir());
    // The run ended by itself, so there is no quiet period to allow for; 1e9 seconds lies far past
    // the 900 of this run and lets every event count.
    ExpectPurchasesSaved(report, save, 1e9);
    EXPECT_EQ(save["Game"]["Coins"]["Value"], report.Summary["endCoins"]);

    std::string svg = ReadText(chart);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("extractor 2"), std::string::npos) << "no marker for the second extractor";

    const std::filesystem::path second = Root() / "second.jsonl";
    // The data folder is the same but the report file is new. Only the start line of this run is
    // compared, so half a game minute is enough.
    AppResult again = Run(Autoplay(second, 0.5), std::chrono::minutes(2));
    ASSERT_EQ(again.ExitCode, 0) << again.Describe();
    Report next = ReadReport(second);
    EXPECT_EQ(next.Start["coins"], report.Summary["endCoins"]) << "coins were lost between runs";
    EXPECT_EQ(next.Start["extractors"], report.Summary["endExtractors"]);
}

// The second level has its own base and prices: from a fresh save stored at level 2 the built-in
// player gets its economy going there as it does on level 1.
TEST_F(AppAutoplayTest, FifteenMinutesOfLevelTwoFromAFreshSaveBuyTwoMachines)
{
    nlohmann::json fresh = nlohmann::json::parse(DefaultSave);
    fresh["Game"]["Level"]["Value"] = 2;
    SetStoreString(DataDir(), "Data", fresh.dump());
    const std::filesystem::path report = Root() / "level2.jsonl";
    AppResult run = Run(Autoplay(report, 15), std::chrono::minutes(5));
    ASSERT_EQ(run.ExitCode, 0) << run.Describe();
    EXPECT_NE(run.Out.find("Loaded scenes: Main, Level2"), std::string::npos) << run.Describe();

    Report level2 = ReadReport(report);
    ASSERT_FALSE(level2.Summary.is_null()) << "no summary line";
    EXPECT_EQ(level2.Start["coins"], 100);
    std::vector<nlohmann::json> extractors = level2.ExtractorPurchases();
    EXPECT_GE(extractors.size(), 2u) << "fewer than two extractors in 15 minutes of level 2";
    EXPECT_GE(level2.Summary["minCoins"].get<int>(), 0);
    EXPECT_EQ(StoredSave(DataDir())["Game"]["Level"]["Value"], 2);
}

// Killed at random moments and started again from the same folder, every run reads its save and
// nothing the report shows as bought (before the last save's quiet period) is missing from it.
// tools/killtest.sh runs many more rounds (BRAINSQUEEZE_KILL_ROUNDS).
TEST_F(AppAutoplayTest, KilledRunsRestartFromTheirSaveWithEveryPurchase)
{
    int rounds = 4;
    // atoi gives 0 for text that is not a number, so such a value keeps the default of 4 rounds,
    // as zero and negative numbers do.
    if (const char* wanted = std::getenv("BRAINSQUEEZE_KILL_ROUNDS"); wanted != nullptr && std::atoi(wanted) > 0)
        rounds = std::atoi(wanted);
    constexpr double saveQuietPeriod = 1.0;  // the save system's throttle window, game seconds
    // The constant seed repeats the same series of delays on each execution with the same library;
    // how far the app has got by then can still differ.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMs(200, 2500);
    std::filesystem::create_directories(DataDir());
    // Round 0 has to start like a fresh game. Each round then replaces both values with what it
    // found in the save, for the next round to start from.
    int expectedCoins = 100;
    int expectedExtractors = 0;
    int purchasesSeen = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::filesystem::path file = Root() / ("round" + std::to_string(round) + ".jsonl");
        // 600 game minutes are meant to outlast the delay of at most 2.5 seconds; a run that ended
        // by itself would fail the check for SIGKILL below.
        AppProcess process(Autoplay(file, 600), Environment());
        std::string error;
        ASSERT_TRUE(process.Start(&error)) << error;
        // The delay counts from the start line, so a slow launch does not use it up and the report
        // has a start to compare.
        ASSERT_TRUE(WaitForText(file, "\"type\":\"start\"", std::chrono::seconds(60))) << "the run never started its report";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        // SIGKILL cannot be caught, so the app gets no chance to save on its way out.
        process.Signal(SIGKILL);
        AppResult killed = process.Wait();
        ASSERT_EQ(killed.TermSignal, SIGKILL) << killed.Describe();
        ExpectNoSanitizerReport(killed);

        Report report = ReadReport(file, true);
        // The restart read what the previous run left.
        EXPECT_EQ(report.Start["coins"], expectedCoins);
        EXPECT_EQ(report.Start["extractors"], expectedExtractors);
        nlohmann::json save = StoredSave(DataDir());
        ASSERT_TRUE(save.is_object());
        // Purchases of the last game second may not have reached the save yet. With a last line at
        // 42.0, those up to 41.0 must be there.
        ExpectPurchasesSaved(report, save, report.LastTime - saveQuietPeriod);
        purchasesSeen += static_cast<int>(report.ExtractorPurchases().size() + report.Kind("upgrade").size());
        // Read from the save, not from the report, which may show coins earned after the last
        // write.
        expectedCoins = save["Game"]["Coins"]["Value"].get<int>();
        expectedExtractors = static_cast<int>(save["UpgradeData"]["ExtractorsData"]["Extractors"].size());
        // The same check as for the backup keys in StoredSave, here for files in the data folder.
        for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
    }
    // Recorded without a check, since a run killed early may have bought nothing.
    RecordProperty("PurchasesSeen", purchasesSeen);
}

// A base with both workers, closed an hour ago by a clock moved on with --clock-offset: the built-in
// player collects the welcome-back reward first, and the report and the save show it once.
TEST_F(AppAutoplayTest, AReturnAfterAnHourIsCollectedAndReported)
{
    std::string save = DefaultSave;
    for (const std::string key : {"\"UnlockedHunters\":{\"Value\":0}", "\"UnlockeSalers\":{\"Value\":0}"})
        save.replace(save.find(key), key.size(), key.substr(0, key.size() - 2) + "1}");
    SetStoreString(DataDir(), "Data", save);
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    SetStoreString(DataDir(), "Away",
                   R"({"LastSeen":)" + std::to_string(now) +
                       R"(,"CoinsPerMinute":100,"MeasuredSeconds":600,"PendingCoins":0,"PendingSeconds":0})");

    const std::filesystem::path file = Root() / "return.jsonl";
    std::vector<std::string> arguments = Autoplay(file, 0.5);
    arguments.insert(arguments.end(), {"--clock-offset", "3600"});
    AppResult result = Run(arguments, std::chrono::minutes(2));
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    Report report = ReadReport(file);
    ASSERT_EQ(report.Returns.size(), 1u) << "one return line";
    const nlohmann::json& line = report.Returns[0];
    int64_t away = line["awaySeconds"].get<int64_t>();
    EXPECT_GE(away, 3600);
    EXPECT_LT(away, 3600 + 120);
    EXPECT_EQ(line["reward"], static_cast<int>(100.0 * static_cast<double>(away) / 60.0 * 0.5));
    EXPECT_EQ(line["coins"], report.Start["coins"].get<int>() + line["reward"].get<int>());

    nlohmann::json stored = nlohmann::json::parse(StoreString("Away").value_or(""), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["PendingCoins"], 0) << "collected, so nothing is left pending";
}

// Killed the moment the report shows a purchase (the coins are spent in that frame): the save
// holds all of it or none of it. A torn save would hold the coins spent and not what they bought.
// tools/killtest.sh runs many more rounds (BRAINSQUEEZE_AIMED_KILL_ROUNDS).
TEST_F(AppAutoplayTest, KillsAimedAtAPurchaseNeverTearIt)
{
    int rounds = 3;
    if (const char* wanted = std::getenv("BRAINSQUEEZE_AIMED_KILL_ROUNDS"); wanted != nullptr && std::atoi(wanted) > 0)
        rounds = std::atoi(wanted);
    std::filesystem::create_directories(DataDir());
    int aimed = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::filesystem::path file = Root() / ("aimed" + std::to_string(round) + ".jsonl");
        AppProcess process(Autoplay(file, 600), Environment());
        std::string error;
        ASSERT_TRUE(process.Start(&error)) << error;
        // The first purchase line of this run, as soon as it is written.
        nlohmann::json bought;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (bought.is_null() && std::chrono::steady_clock::now() < deadline)
        {
            std::istringstream lines(std::filesystem::exists(file) ? ReadText(file) : std::string());
            for (std::string line; std::getline(lines, line) && bought.is_null();)
                if (nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
                    !entry.is_discarded() && entry.value("type", "") == "event" &&
                    (entry.value("kind", "") == "upgrade" || entry.value("kind", "") == "purchase" || entry.value("kind", "") == "hire"))
                    bought = entry;
            if (bought.is_null())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        process.Signal(SIGKILL);
        AppResult killed = process.Wait();
        ASSERT_EQ(killed.TermSignal, SIGKILL) << killed.Describe();
        ExpectNoSanitizerReport(killed);
        if (bought.is_null())
            continue;  // nothing bought this time: the next round goes on from the same save
        ++aimed;
        nlohmann::json save = StoredSave(DataDir());
        ASSERT_TRUE(save.is_object());
        const std::string kind = bought["kind"];
        bool owned = false;
        if (kind == "upgrade")
            owned = StoredLevel(save, bought["what"]) >= bought["level"].get<int>();
        else if (kind == "purchase")
            owned = static_cast<int>(save["UpgradeData"]["ExtractorsData"]["Extractors"].size()) >= bought["index"].get<int>() + 1;
        else
            owned = save["UpgradeData"][bought["what"] == "hunter" ? "UnlockedHunters" : "UnlockeSalers"]["Value"].get<int>() >=
                    bought["level"].get<int>();
        if (!owned && bought.contains("price"))
        {
            // Not saved: then neither are its coins. The save from before the purchase holds at
            // least the coins after it plus most of its price (a quiet period earns little).
            // A machine's pad is paid bit by bit: what is paid of it counts as owned.
            const int coinsAfter = bought["coins"].get<int>();
            const int price = bought["price"].get<int>();
            int wealth = save["Game"]["Coins"]["Value"].get<int>();
            if (const int remaining = save["UpgradeData"]["CurrentExtractorPrice"]["Value"].get<int>(); kind == "purchase" && remaining > 0)
                wealth += price - remaining;
            EXPECT_GT(wealth, coinsAfter + price / 2)
                << "the coins of " << bought.dump() << " were saved without what they bought: " << save.dump();
        }
    }
    RecordProperty("AimedKills", aimed);
}

// Every row has to end with exit code 2 and its message on stderr. The rows cover minutes that are
// zero, negative or not a number, report flags without --autoplay, and a report that cannot be
// created.
TEST_F(AppAutoplayTest, BadAutoplayFlagsAreRefusedWithAMessage)
{
    // The test never creates the parent folder, so the report file cannot be opened.
    const std::string unwritable = (Root() / "no-such-folder" / "report.jsonl").string();
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--autoplay", "--minutes", "0"}, "--minutes expects a positive number"},
        {{"--autoplay", "--minutes", "-3"}, "--minutes expects a positive number"},
        {{"--autoplay", "--minutes", "ten"}, "--minutes expects a positive number"},
        {{"--report", "report.jsonl"}, "add --autoplay"},
        {{"--report-chart", "chart.svg"}, "add --autoplay"},
        {{"--autoplay", "--minutes", "1", "--report", unwritable}, "cannot write the economy report"},
    };
    for (const auto& c : cases)
    {
        AppResult result = RunHeadless(c.arguments);
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(result.ExitCode, 2) << result.Describe();
        EXPECT_NE(result.Err.find(c.message), std::string::npos) << result.Describe();
    }
}
