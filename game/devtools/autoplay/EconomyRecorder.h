#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/devtools/autoplay/EconomyReport.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class World;
}
class Customer;
class HunterController;
class SceneController;
template <class T>
class StoredValue;

// Watches a level's economy through the game's own events and stored values (coins, purchases,
// upgrades, hires, catches, bottles, customers) and writes it as the report goes: one JSON line
// per event and per game minute, flushed at once so a killed run leaves what it saw.
class EconomyRecorder
{
public:
    static constexpr double SampleInterval = 60.0;
    static constexpr double PointInterval = 5.0;

    explicit EconomyRecorder(Engine::World& world);
    ~EconomyRecorder();
    EconomyRecorder(const EconomyRecorder&) = delete;
    EconomyRecorder& operator=(const EconomyRecorder&) = delete;

    // Starts writing lines to path (truncating it); an empty path keeps the report in memory.
    bool Open(const std::string& path, std::string* error);
    // Once after every frame.
    void AfterFrame();
    // Writes the summary line; false with a message when the file went bad.
    bool Finish(std::string* error);

    bool Attached() const { return attached; }
    double RunTime() const;
    const EconomyReport& Report() const { return report; }
    EconomyReport::Summary Summary() const;
    int Coins() const;
    int64_t CoinsEarned() const { return coinsEarned; }
    int ZombiesCaught() const { return zombiesCaught; }
    int BottlesMade() const { return bottlesMade; }
    int BottlesSold() const { return bottlesSold; }
    int CustomersServed() const { return customersServed; }

private:
    struct PendingUpgrade
    {
        std::string Name;
        int Level = 0;
    };

    bool TryAttach();
    void Detach();
    void WatchLevels();
    void WatchLevel(StoredValue<int>& level, std::string name);
    void WatchHunters();
    void CountCustomers();
    void OnCoins(int coins);
    void OnExtractorsLevel(int level);
    void OnHire(const char* what, int count, int& known);
    void Record(EconomyEvent event);
    void TakeSample();
    void WriteLine(const std::string& line);
    int Assistants() const;
    EconomyEvent MakeEvent(const char* kind, std::string what) const;

    Engine::World& world;
    std::string path;
    std::ofstream out;
    bool writeFailed = false;
    EconomyReport report;

    Engine::Ref<SceneController> scene;
    bool attached = false;
    bool begun = false;
    double startTime = 0.0;
    std::chrono::steady_clock::time_point wallStart;
    std::chrono::steady_clock::time_point sampleWall;
    int64_t sampleFrames = 0;
    int64_t frames = 0;
    double nextSample = SampleInterval;
    double nextPoint = PointInterval;
    double nextCustomerCheck = 0.0;
    double nextHunterCheck = 0.0;

    int lastCoins = 0;
    int64_t coinsEarned = 0;
    int spentThisFrame = 0;
    int knownExtractors = 0;
    int knownHunters = 0;
    int knownSellers = 0;
    int zombiesCaught = 0;
    int bottlesMade = 0;
    int bottlesSold = 0;
    int customersServed = 0;
    std::vector<PendingUpgrade> pendingUpgrades;
    std::vector<const void*> watchedLevels;
    std::vector<Engine::Ref<HunterController>> watchedHunters;
    std::vector<Engine::Ref<Customer>> servedCustomers;
    std::vector<Engine::Subscription> subscriptions;
};
