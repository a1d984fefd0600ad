/*
 * Counts play time in a routine begun by Start, keeping the total in the key-value store so that a
 * later run continues from it.
 */
#include "game/services/PlaytimeAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/ServiceBackend.h"

void PlaytimeAnalytics::Start() { StartRoutine(Count()); }

int PlaytimeAnalytics::GetPlaytime() const
{
    Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    return store != nullptr ? store->GetInt(PlaytimeKey, 0) : 0;
}

void PlaytimeAnalytics::SavePlaytime(int newTime)
{
    if (Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>())
    {
        store->SetInt(PlaytimeKey, newTime);
        store->Save();
    }
}

Engine::Routine PlaytimeAnalytics::Count()
{
    int playtime = GetPlaytime();
    // At 600 the loop runs once more and stores 601, so later runs skip it.
    while (playtime <= BenchmarkTimeInSeconds)
    {
        co_await Engine::WaitRealSeconds{1.0f};
        ++playtime;
        // Saved every second, so an exit loses little of the count.
        SavePlaytime(playtime);
        // Whole minutes only: 120 seconds records Playtime:2, and 600 records the tenth and last
        // event.
        if (playtime % SecondsInMinute == 0)
            if (ServiceBackend* backend = GetWorld().GetService<ServiceBackend>())
                backend->Record("analytics", "design", {{"name", "Playtime:" + std::to_string(playtime / SecondsInMinute)}});
    }
}
