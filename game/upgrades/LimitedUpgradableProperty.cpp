/*
 * Reads maxLevel from JSON and hands every other key to UpgradableProperty, so inherited fields
 * still load.
 */
#include "game/upgrades/LimitedUpgradableProperty.h"

bool LimitedUpgradableProperty::ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context)
{
    if (key == "maxLevel")
        return Engine::FieldCodec<int>::Read(value, maxLevel, context);
    return UpgradableProperty::ReadField(key, value, context);
}
