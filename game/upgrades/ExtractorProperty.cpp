/*
 * Finds the record of one extractor in the save and lets the subclass choose which of its levels
 * to use.
 */
#include "game/upgrades/ExtractorProperty.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

StoredValue<int>* ExtractorProperty::GetLevel() const
{
    SaveLoadData* data = SLS::Data();
    // Negative indices stop here, before the cast to an unsigned type.
    if (data == nullptr || extractorIndex < 0)
        return nullptr;
    auto& extractors = data->UpgradeData.ExtractorsData.Extractors;
    if (static_cast<size_t>(extractorIndex) >= extractors.size())
        return nullptr;  // not bought yet
    // Points into the record itself, so changes through it reach the save data.
    return &Select(*extractors[static_cast<size_t>(extractorIndex)]);
}

bool ExtractorProperty::ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context)
{
    // Handles only the index; the base reads the remaining keys.
    if (key == "extractorIndex")
        return Engine::FieldCodec<int>::Read(value, extractorIndex, context);
    return UpgradableProperty::ReadField(key, value, context);
}
