#include "game/devtools/autoplay/EconomyRecorder.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/away/AwayEarnings.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/Customer.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/SellController.h"
#include "game/workers/HunterAssistant.h"
#include "game/workers/HunterAssistantManager.h"

#include <algorithm>

EconomyRecorder::EconomyRecorder(Engine::World& w) : world(w) {}

// The handlers capture this, so the subscriptions are dropped before the members they use are
// destroyed.
EconomyRecorder::~EconomyRecorder() { Detach(); }

bool EconomyRecorder::Open(const std::string& file, std::string* error)
{
    path = file;
    // An empty path means no file: WriteLine then does nothing, while the in-memory report is
    // still filled for the chart and the summary.
    if (path.empty())
        return true;
    out.open(path, std::ios::trunc);
    if (!out)
    {
        if (error != nullptr)
            *error = "cannot write the economy report to " + path;
        return false;
    }
    return true;
}

// Game seconds since the first attachment, and zero before it, so loading time does not count.
double EconomyRecorder::RunTime() const { return begun ? world.GetTime().TimeSinceStart() - startTime : 0.0; }

int EconomyRecorder::Coins() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? data->Game.Coins.Value() : 0;
}

int EconomyRecorder::Assistants() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? data->UpgradeData.UnlockedHunters.Value() + data->UpgradeData.UnlockeSalers.Value() : 0;
}

void EconomyRecorder::WriteLine(const std::string& line)
{
    if (!out.is_open())
        return;
    out << line << '\n';
    // Flushing each line lets the report be read while the run goes on and brings a write error to
    // light at that line, not at some later one.
    out.flush();
    if (!out)
        writeFailed = true;
}

bool EconomyRecorder::TryAttach()
{
    SceneController* controller = SceneController::InstanceOrNull();
    SaveLoadData* data = SLS::Data();
    if (controller == nullptr || !controller->IsWired() || data == nullptr)
        return false;
    scene = Engine::Ref<SceneController>(controller);
    attached = true;

    if (!begun)
    {
        begun = true;
        startTime = world.GetTime().TimeSinceStart();
        wallStart = std::chrono::steady_clock::now();
        sampleWall = wallStart;
        sampleFrames = frames;
    }
    lastCoins = data->Game.Coins.Value();
    knownHunters = data->UpgradeData.UnlockedHunters.Value();
    knownSellers = data->UpgradeData.UnlockeSalers.Value();
    ExtractorsController* extractors = controller->ExtractorsController();
    knownExtractors = extractors != nullptr ? extractors->Level() : static_cast<int>(data->UpgradeData.ExtractorsData.Extractors.size());
    if (report.Points().empty())
    {
        report.Begin(lastCoins, knownExtractors, Assistants());
        WriteLine(report.StartLine());
    }

    subscriptions.emplace_back(data->Game.Coins.OnValueChanged, [this](int coins) { OnCoins(coins); });
    subscriptions.emplace_back(data->UpgradeData.UnlockedHunters.OnValueChanged,
                               [this](int count) { OnHire("hunter", count, knownHunters); });
    subscriptions.emplace_back(data->UpgradeData.UnlockeSalers.OnValueChanged,
                               [this](int count) { OnHire("seller", count, knownSellers); });
    if (extractors != nullptr)
    {
        subscriptions.emplace_back(extractors->OnLevelUp, [this](int level) { OnExtractorsLevel(level); });
        subscriptions.emplace_back(extractors->OnExtractorProduced, [this](Extractor&) { ++bottlesMade; });
    }
    if (SellController* seller = controller->SellController())
        subscriptions.emplace_back(seller->OnDelivered, [this] { ++bottlesSold; });
    if (PlayerController* player = controller->Player())
        if (PlayerHealthController* health = player->HealthController())
            subscriptions.emplace_back(health->OnDeath, [this] { Record(MakeEvent("death", "")); });
    if (AwayEarnings* away = AwayEarnings::InstanceOrNull())
        subscriptions.emplace_back(away->OnCollected,
                                   [this](int64_t seconds, int coins)
                                   {
                                       EconomyEvent event = MakeEvent("return", "");
                                       event.AwaySeconds = seconds;
                                       event.Reward = coins;
                                       Record(event);
                                   });
    WatchLevels();
    WatchHunters();
    return true;
}

void EconomyRecorder::Detach()
{
    // The watch lists must go together with the subscriptions. WatchLevel and WatchHunters skip
    // anything still listed, so a leftover entry would stay without a handler after the next
    // attachment.
    subscriptions.clear();
    watchedLevels.clear();
    watchedHunters.clear();
    servedCustomers.clear();
    scene.Reset();
    attached = false;
}

void EconomyRecorder::WatchLevel(StoredValue<int>& level, std::string name)
{
    // The same level can be offered many times, as WatchLevels walks the whole tree again after
    // each extractor purchase. A second subscription would record every upgrade twice.
    if (std::find(watchedLevels.begin(), watchedLevels.end(), &level) != watchedLevels.end())
        return;
    watchedLevels.push_back(&level);
    subscriptions.emplace_back(level.OnValueChanged,
                               [this, name = std::move(name)](int value) {
                                   // Only the name and new level are queued, because the price is
                                   // not known here; AfterFrame works it out from the coins spent
                                   // in the frame.
                                   pendingUpgrades.push_back(PendingUpgrade{name, value});
                               });
}

// Every bought level lives in the save tree, so watching the tree sees every upgrade, whichever
// button or panel bought it.
void EconomyRecorder::WatchLevels()
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
        return;
    UpgradeData& upgrades = data->UpgradeData;
    WatchLevel(upgrades.PlayerData.PlayerSpeedLvl, "PlayerSpeed");
    WatchLevel(upgrades.PlayerData.PlayerStrengthLvl, "PlayerStrength");
    WatchLevel(upgrades.CollectorData.Capacity, "CollectorCapacity");
    WatchLevel(upgrades.HarpoonData.RopesAmount, "HarpoonAmount");
    WatchLevel(upgrades.HarpoonData.Range, "HarpoonRange");
    WatchLevel(upgrades.NetData.Width, "NetWidth");
    WatchLevel(upgrades.NetData.Range, "NetRange");
    WatchLevel(upgrades.NetData.Ammo, "NetAmount");
    for (size_t i = 0; i < upgrades.ExtractorsData.Extractors.size(); ++i)
    {
        // The list holds its records through pointers, so the level addresses kept in
        // watchedLevels do not move when the list grows.
        ExtractorData& record = *upgrades.ExtractorsData.Extractors[i];
        WatchLevel(record.Capacity, "Extractor" + std::to_string(i) + "Capacity");
        WatchLevel(record.Income, "Extractor" + std::to_string(i) + "Income");
    }
}

// The player's hunter and every assistant's count catches; assistants come and go with hires.
void EconomyRecorder::WatchHunters()
{
    std::erase_if(watchedHunters, [](const Engine::Ref<HunterController>& hunter) { return hunter.Get() == nullptr; });
    SceneController* controller = scene.Get();
    if (controller == nullptr)
        return;
    auto watch = [this](HunterController* hunter)
    {
        if (hunter == nullptr)
            return;
        Engine::Ref<HunterController> ref(hunter);
        if (std::find(watchedHunters.begin(), watchedHunters.end(), ref) != watchedHunters.end())
            return;
        watchedHunters.push_back(ref);
        subscriptions.emplace_back(hunter->OnKill, [this](Zombie&) { ++zombiesCaught; });
    };
    if (PlayerController* player = controller->Player())
        watch(player->HunterController());
    if (HunterAssistantManager* assistants = controller->HunterAssistantManager())
        if (HunterAssistant* assistant = assistants->Hunter())
            watch(assistant->Hunter());
}

// A customer who holds a bottle has been served; each is counted once.
void EconomyRecorder::CountCustomers()
{
    SceneController* controller = scene.Get();
    CustomerManager* customers = controller != nullptr ? controller->CustomerManager() : nullptr;
    if (customers == nullptr)
        return;
    // A customer without a bottle is gone or has come back from the pool for another visit.
    std::erase_if(servedCustomers,
                  [](const Engine::Ref<Customer>& customer) { return customer.Get() == nullptr || customer->HeldProduct() == nullptr; });
    for (Customer* customer : customers->Customers())
    {
        if (customer->HeldProduct() == nullptr)
            continue;
        Engine::Ref<Customer> ref(customer);
        if (std::find(servedCustomers.begin(), servedCustomers.end(), ref) != servedCustomers.end())
            continue;
        servedCustomers.push_back(ref);
        ++customersServed;
    }
}

void EconomyRecorder::OnCoins(int coins)
{
    // Rises and drops are summed apart, not netted: going from 100 to 70 and then to 120 within a
    // frame adds 30 to the spent sum and 50 to the earned total.
    if (coins > lastCoins)
        coinsEarned += coins - lastCoins;
    else
        spentThisFrame += lastCoins - coins;
    lastCoins = coins;
    report.NoteCoins(coins);
}

// Takes time and coins at the moment of the call, so it must run when the event happens. Index,
// Level and Price keep their defaults until the caller sets them.
EconomyEvent EconomyRecorder::MakeEvent(const char* kind, std::string what) const
{
    EconomyEvent event;
    event.Kind = kind;
    event.What = std::move(what);
    event.Time = RunTime();
    event.Coins = Coins();
    event.CoinsEarned = coinsEarned;
    return event;
}

void EconomyRecorder::OnExtractorsLevel(int level)
{
    SceneController* controller = scene.Get();
    ExtractorsController* extractors = controller != nullptr ? controller->ExtractorsController() : nullptr;
    // One notification may cover several levels, and each gets its own purchase and level-up. With
    // 1 known and level 3 arriving, the purchases have index 1 and 2 and levels 2 and 3. A level
    // that is not higher records nothing.
    while (knownExtractors < level)
    {
        EconomyEvent purchase = MakeEvent("purchase", "extractor");
        purchase.Index = knownExtractors;
        purchase.Level = knownExtractors + 1;
        // The price is looked up by the index of the extractor being bought, so it must be read
        // before knownExtractors moves on.
        purchase.Price = extractors != nullptr ? extractors->PriceOf(knownExtractors) : 0;
        Record(purchase);
        ++knownExtractors;
        EconomyEvent levelUp = MakeEvent("level-up", "extractors");
        levelUp.Level = knownExtractors;
        Record(levelUp);
    }
    // The new machine's record has levels of its own.
    WatchLevels();
}

void EconomyRecorder::OnHire(const char* what, int count, int& known)
{
    // known refers to the hunter or seller counter of the caller. Going from 2 to 4 records two
    // hires, with head counts 3 and 4.
    while (known < count)
    {
        ++known;
        EconomyEvent hire = MakeEvent("hire", what);
        hire.Level = known;
        Record(hire);
    }
    // Matters when the count falls: the lower number becomes the new baseline, so a later rise is
    // recorded as a hire again.
    known = count;
}

void EconomyRecorder::Record(EconomyEvent event)
{
    // The line is formatted first, because the event is moved into the report afterwards.
    WriteLine(EconomyReport::Line(event));
    report.Add(std::move(event));
}

void EconomyRecorder::TakeSample()
{
    auto now = std::chrono::steady_clock::now();
    EconomySample sample;
    // Samples are numbered by how many the report already holds, starting at 1.
    sample.Minute = static_cast<int>(report.Samples().size()) + 1;
    sample.Time = RunTime();
    sample.Coins = Coins();
    sample.CoinsEarned = coinsEarned;
    sample.Extractors = knownExtractors;
    sample.ZombiesCaught = zombiesCaught;
    sample.BottlesMade = bottlesMade;
    sample.BottlesSold = bottlesSold;
    sample.CustomersServed = customersServed;
    sample.Assistants = Assistants();
    int64_t framesInMinute = frames - sampleFrames;
    double wall = std::chrono::duration<double, std::milli>(now - sampleWall).count();
    // Average real time per frame since the last sample: 60000 ms over 3600 frames give about
    // 16.7. With no frames in between it is zero, which avoids a division by zero.
    sample.FrameMilliseconds = framesInMinute > 0 ? wall / static_cast<double>(framesInMinute) : 0.0;
    sampleWall = now;
    sampleFrames = frames;
    WriteLine(EconomyReport::Line(sample));
    report.Add(sample);
}

void EconomyRecorder::AfterFrame()
{
    // Counted even while no level is up; TryAttach takes the baseline it needs from this number.
    ++frames;
    if (attached && scene.Get() == nullptr)
        Detach();  // the level was unloaded; the next one is picked up when it is wired
    if (!attached && !TryAttach())
        return;

    // Upgrades settle at the end of the frame, once their coins have been taken.
    if (!pendingUpgrades.empty())
    {
        // All upgrades of one frame share the coins spent in it equally: 90 coins over two
        // upgrades are 45 each. The division is whole, so 95 gives 47 each and the odd coin is
        // dropped.
        int share = spentThisFrame / static_cast<int>(pendingUpgrades.size());
        for (PendingUpgrade& upgrade : pendingUpgrades)
        {
            EconomyEvent event = MakeEvent("upgrade", upgrade.Name);
            event.Level = upgrade.Level;
            event.Price = share;
            Record(event);
        }
        pendingUpgrades.clear();
    }
    // Cleared every frame, with or without upgrades, so that coins spent earlier, such as on an
    // extractor, are not charged to a later upgrade.
    spentThisFrame = 0;

    const double now = RunTime();
    if (now >= nextCustomerCheck)
    {
        // The two checks are timed from now, since only the gap between scans matters. The hunter
        // scan walks every scene's objects and therefore runs ten times less often.
        nextCustomerCheck = now + 0.5;
        CountCustomers();
    }
    if (now >= nextHunterCheck)
    {
        nextHunterCheck = now + 5.0;
        WatchHunters();
    }
    if (now >= nextPoint)
    {
        // Points and samples advance from the time they were due, not from now, so a late frame
        // does not shift the ones after it. After a long gap, one is taken per frame until the
        // schedule has caught up.
        nextPoint += PointInterval;
        report.AddPoint(CoinPoint{now, Coins(), coinsEarned});
    }
    if (now >= nextSample)
    {
        nextSample += SampleInterval;
        TakeSample();
    }
}

EconomyReport::Summary EconomyRecorder::Summary() const
{
    // Real seconds since the first attachment, measured on a steady clock that does not jump when
    // the system time is set. It may be asked for during the run as well as at the end.
    double wall = begun ? std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() : 0.0;
    return report.Summarize(RunTime(), Coins(), coinsEarned, wall);
}

bool EconomyRecorder::Finish(std::string* error)
{
    // A closing point carries the curves to the very end of the run, past the last regular point.
    // A run whose level never came up gets none, but still writes its summary line.
    if (begun)
        report.AddPoint(CoinPoint{RunTime(), Coins(), coinsEarned});
    WriteLine(EconomyReport::Line(Summary()));
    // Checked after the summary is written, so a failure on that last line is reported too.
    if (writeFailed)
    {
        if (error != nullptr)
            *error = "writing the economy report to " + path + " failed";
        return false;
    }
    return true;
}
