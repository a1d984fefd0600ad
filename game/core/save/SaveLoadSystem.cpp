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
        std::vector<std::string> fixes = SaveLoadSerializer::Clamp(*loaded, maxUpgradeLevel);
        if (!fixes.empty())
        {
            std::string list;
            for (const std::string& fix : fixes)
                list += (list.empty() ? "" : ", ") + fix;
            const std::string key = KeepOriginal(*store, text);
            Engine::Log::Warning("Save data under \"" + std::string(DataKey) + "\" held values the game cannot hold, brought into range: " +
                                     list + ". The original is kept under \"" + key + "\".",
                                 this);
        }
        data = std::move(loaded);
        return;
    }

    const std::string key = KeepOriginal(*store, text);
    Engine::Log::Warning("Save data under \"" + std::string(DataKey) + "\" could not be read (" + error +
                             "); starting from a new game. The unreadable text is kept under \"" + key + "\".",
                         this);
    data = std::make_unique<SaveLoadData>();
}

// Keeps a document where no later save can overwrite it, and commits that at once.
std::string SaveLoadSystem::KeepOriginal(Engine::KeyValueStore& store, const std::string& text)
{
    Engine::WallClock* clock = GetWorld().GetService<Engine::WallClock>();
    int64_t seconds = clock != nullptr ? clock->NowSeconds() : Engine::WallClock().NowSeconds();
    std::string key = BackupKeyPrefix + std::to_string(seconds);
    for (int suffix = 1; store.HasKey(key); ++suffix)
        key = BackupKeyPrefix + std::to_string(seconds) + "." + std::to_string(suffix);
    store.SetString(key, text);
    store.Save();
    lastBackupKey = key;
    return key;
}

bool SaveLoadSystem::ProgressAtRisk() const
{
    const Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    return store != nullptr && store->SaveFailing();
}

void SaveLoadSystem::LateUpdate()
{
    if (writePending)
        StageWrite();
}

void SaveLoadSystem::OnDisable()
{
    // The countdown routine ends with the component; without this the quiet period would never
    // end and every later change would wait forever.
    delay = 0.0f;
    if (needSave)
        SaveData();
    if (writePending)
        StageWrite();
}

void SaveLoadSystem::OnDestroy()
{
    // A change still waiting for its quiet period to end is written before the system goes.
    if (needSave)
        SaveData();
    if (writePending)
        StageWrite();
}

void SaveLoadSystem::StageWrite()
{
    writePending = false;
    if (data == nullptr)
        return;
    if (Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>())
    {
        SaveLoadSerializer::SerializeInto(*data, document);
        store->AssignString(DataKey, document);
    }
}

void SaveLoadSystem::SaveData()
{
    if (!data)
        return;
    StageWrite();
    // The store commits at the end of the frame; the tree is taken again just before, so the
    // changes that follow this write in the same frame (the level a purchase's coins paid for,
    // the machine after its last coin) reach the store in the same commit, not a quiet period
    // later, and a kill never finds coins spent on nothing.
    writePending = true;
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
