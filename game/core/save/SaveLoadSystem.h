#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/core/save/SaveLoadData.h"

#include <memory>
#include <string>

namespace Engine
{
    class KeyValueStore;
}

// Keeps the live save tree: reads it from the key-value store on creation and writes it back
// as one JSON string, at once or throttled by a quiet period.
class SaveLoadSystem : public SceneSingleton<SaveLoadSystem>
{
public:
    static constexpr const char* DataKey = "Data";
    // Unreadable documents are kept under this prefix instead of being overwritten.
    static constexpr const char* BackupKeyPrefix = "Data.Unreadable.";

    // After every write of the tree, for keys kept beside it that must be as fresh.
    Engine::Event<> OnSaved;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Throttled write request.
    void Save();
    // Immediate write.
    void ForceSave() { SaveData(); }
    void SaveData();

    SaveLoadData* Data() const { return data.get(); }
    float Delay() const { return delay; }
    bool NeedSave() const { return needSave; }
    int WriteCount() const { return writes; }
    const std::string& LastBackupKey() const { return lastBackupKey; }
    // The store cannot take the latest progress (a full disk, a read-only or busy store): it
    // lives only in memory until a commit succeeds again.
    bool ProgressAtRisk() const;

    static void Reflect(Engine::TypeBuilder<SaveLoadSystem>& type)
    {
        type.Field("saveDelay", &SaveLoadSystem::saveDelay).Field("maxUpgradeLevel", &SaveLoadSystem::maxUpgradeLevel);
    }

private:
    void Load();
    void StageWrite();
    std::string KeepOriginal(Engine::KeyValueStore& store, const std::string& text);
    Engine::Routine Countdown();

    float saveDelay = 1.0f;
    // The highest upgrade level a save may hold: far past any a player reaches, low enough that
    // every price and value stays inside the numbers the game keeps them in.
    int maxUpgradeLevel = 10000;
    float delay = 0.0f;
    bool needSave = false;
    bool writePending = false;  // taken again at the end of the frame of an immediate write
    int writes = 0;
    std::unique_ptr<SaveLoadData> data;
    std::string lastBackupKey;
    // The text of the last write, kept so the next one reuses its memory.
    std::string document;
};
