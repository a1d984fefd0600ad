#include "game/core/save/SaveLoadSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/save/SaveLoadSerializer.h"

void RequestStoredValueSave()
{
    if (SaveLoadSystem* system = SaveLoadSystem::Instance())
        system->Save();
}

void SaveLoadSystem::Awake()
{
    SceneSingleton::Awake();
    Load();
}

void SaveLoadSystem::Load()
{
    Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    std::string text = store != nullptr ? store->GetString(DataKey, "") : std::string();
    if (text.empty())
    {
        data = std::make_unique<SaveLoadData>();
        return;
    }
    auto loaded = std::make_unique<SaveLoadData>();
    std::string error;
    if (SaveLoadSerializer::Deserialize(text, *loaded, error))
    {
        data = std::move(loaded);
        return;
    }

    // Keep the unreadable text where no later save can overwrite it, and commit that at once.
    Engine::WallClock* clock = GetWorld().GetService<Engine::WallClock>();
    int64_t seconds = clock != nullptr ? clock->NowSeconds() : Engine::WallClock().NowSeconds();
    std::string key = BackupKeyPrefix + std::to_string(seconds);
    for (int suffix = 1; store->HasKey(key); ++suffix)
        key = BackupKeyPrefix + std::to_string(seconds) + "." + std::to_string(suffix);
    store->SetString(key, text);
    store->Save();
    lastBackupKey = key;
    Engine::Log::Warning("Save data under \"" + std::string(DataKey) + "\" could not be read (" + error +
                             "); starting from a new game. The unreadable text is kept under \"" + key + "\".",
                         this);
    data = std::make_unique<SaveLoadData>();
}

void SaveLoadSystem::OnDisable()
{
    // The countdown routine ends with the component; without this the quiet period would never
    // end and every later change would wait forever.
    delay = 0.0f;
    if (needSave)
        SaveData();
}

void SaveLoadSystem::OnDestroy()
{
    // A change still waiting for its quiet period to end is written before the system goes.
    if (needSave)
        SaveData();
}

void SaveLoadSystem::SaveData()
{
    if (!data)
        return;
    if (Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>())
        store->SetString(DataKey, SaveLoadSerializer::Serialize(*data));
    ++writes;
    needSave = false;
    StartRoutine(Countdown());
    OnSaved.Invoke();
}

void SaveLoadSystem::Save()
{
    if (!data)
        return;
    if (delay > 0.0f)
        needSave = true;
    else
        SaveData();
}

Engine::Routine SaveLoadSystem::Countdown()
{
    delay = saveDelay;
    while (delay > 0.0f)
    {
        co_await Engine::WaitFrame{};
        delay -= GetWorld().GetTime().DeltaTime();
    }
    delay = 0.0f;
    if (needSave)
        SaveData();
}
