/*
 * Finds the Capacity level of the extractor picked by extractorIndex, and reads that index from
 * JSON.
 */
#include "game/upgrades/ExtractorCapacity.h"

#include "game/core/SLS.h"
#include "game/core/SaveLoadData.h"

StoredValue<int>* ExtractorCapacity::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    // The sign is checked before the cast below, which would turn -1 into a huge index.
    if (data == nullptr || extractorIndex < 0)
        return nullptr;
    auto& extractors = data->UpgradeData.ExtractorsData.Extractors;
    if (static_cast<size_t>(extractorIndex) >= extractors.size())
        return nullptr;  // not bought yet
    return &extractors[static_cast<size_t>(extractorIndex)]->Capacity;
}

bool ExtractorCapacity::ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context)
{
    // Takes its own key and leaves the others to the base.
    if (key == "extractorIndex")
        return Engine::FieldCodec<int>::Read(value, extractorIndex, context);
    return UpgradableProperty::ReadField(key, value, context);
}
