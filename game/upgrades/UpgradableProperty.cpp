#include "game/upgrades/UpgradableProperty.h"

#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/Taptic.h"
#include "game/upgrades/CollectorCapacity.h"
#include "game/upgrades/ExtractorCapacity.h"
#include "game/upgrades/ExtractorIncome.h"
#include "game/upgrades/HarpoonAmount.h"
#include "game/upgrades/HarpoonRange.h"
#include "game/upgrades/NetAmount.h"
#include "game/upgrades/NetRange.h"
#include "game/upgrades/NetWidth.h"
#include "game/upgrades/PlayerSpeed.h"
#include "game/upgrades/PlayerStrength.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

// A missing counter counts as level 0, so value and price fall back to their initial figures.
int UpgradableProperty::Level() const
{
    StoredValue<int>* level = GetLevel();
    return level != nullptr ? level->Value() : 0;
}

float UpgradableProperty::GetValue() const { return initialValue + valueStep * static_cast<float>(Level()); }

int UpgradableProperty::GetPrice() const
{
    // Held in 64 bits: a level far past any reached must not wrap the price round to a bargain.
    const int64_t price = static_cast<int64_t>(initialPrice) + static_cast<int64_t>(Level()) * priceStep;
    return static_cast<int>(std::clamp<int64_t>(price, 0, std::numeric_limits<int>::max()));
}

bool UpgradableProperty::CanBuy() const
{
    SaveLoadData* data = SLS::Data();
    // A balance equal to the price is enough.
    return data != nullptr && GetLevel() != nullptr && data->Game.Coins.Value() >= GetPrice();
}

// Const because a purchase changes the save and not the property, which lets buttons hold it as
// shared const data.
void UpgradableProperty::LevelUp() const
{
    SaveLoadData* data = SLS::Data();
    StoredValue<int>* level = GetLevel();
    if (data == nullptr || level == nullptr)
        return;
    Taptic::Light();
    // The price depends on the level, so it is charged before the level rises. With the defaults,
    // going from level 2 to 3 costs 150; read after the raise it would be 200.
    data->Game.Coins.SetValue(data->Game.Coins.Value() - GetPrice());
    level->SetValue(level->Value() + 1);
    int shown = level->Value() + 1;  // levels are reported counting from 1, as the buttons show them
    AnalyticsHelper::Upgraded(shown, Name() + " lvl:" + std::to_string(shown));
}

bool UpgradableProperty::ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context)
{
    if (key == "initialValue")
        return Engine::FieldCodec<float>::Read(value, initialValue, context);
    if (key == "valueStep")
        return Engine::FieldCodec<float>::Read(value, valueStep, context);
    if (key == "initialPrice")
        return Engine::FieldCodec<int>::Read(value, initialPrice, context);
    if (key == "priceStep")
        return Engine::FieldCodec<int>::Read(value, priceStep, context);
    // A misspelt key fails the load instead of quietly leaving a default in place.
    context.Error = "unknown key '" + key + "'";
    return false;
}

std::shared_ptr<UpgradableProperty> UpgradableProperty::Load(const nlohmann::json& value, Engine::FieldContext& context)
{
    static const std::map<std::string, std::function<std::shared_ptr<UpgradableProperty>()>> kinds = {
        {"CollectorCapacity", [] { return std::make_shared<CollectorCapacity>(); }},
        {"ExtractorCapacity", [] { return std::make_shared<ExtractorCapacity>(); }},
        {"ExtractorIncome", [] { return std::make_shared<ExtractorIncome>(); }},
        {"HarpoonAmount", [] { return std::make_shared<HarpoonAmount>(); }},
        {"HarpoonRange", [] { return std::make_shared<HarpoonRange>(); }},
        {"NetAmount", [] { return std::make_shared<NetAmount>(); }},
        {"NetRange", [] { return std::make_shared<NetRange>(); }},
        {"NetWidth", [] { return std::make_shared<NetWidth>(); }},
        {"PlayerSpeed", [] { return std::make_shared<PlayerSpeed>(); }},
        {"PlayerStrength", [] { return std::make_shared<PlayerStrength>(); }},
    };
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string())
    {
        context.Error = "an upgradable property names its \"type\" (PlayerSpeed, NetRange, ExtractorIncome, ...)";
        return nullptr;
    }
    auto kind = kinds.find(value["type"].get<std::string>());
    if (kind == kinds.end())
    {
        context.Error = "unknown upgradable property type \"" + value["type"].get<std::string>() + "\"";
        return nullptr;
    }
    std::shared_ptr<UpgradableProperty> property = kind->second();
    for (const auto& [key, item] : value.items())
    {
        if (key == "type")
            continue;
        if (!property->ReadField(key, item, context))
        {
            context.Error = key + ": " + context.Error;
            return nullptr;
        }
    }
    // Numbers a property cannot work with: not finite, negative, or past any sensible economy.
    constexpr float MostValue = 1.0e6f;
    constexpr int MostPrice = 1000000000;
    auto valueInRange = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= MostValue; };
    if (!valueInRange(property->initialValue) || !valueInRange(property->valueStep))
    {
        context.Error = std::string(valueInRange(property->initialValue) ? "valueStep" : "initialValue") + ": " +
                        std::to_string(valueInRange(property->initialValue) ? property->valueStep : property->initialValue) +
                        " is out of range (0 to 1000000)";
        return nullptr;
    }
    if (property->initialPrice < 0 || property->initialPrice > MostPrice || property->priceStep < 0 || property->priceStep > MostPrice)
    {
        const bool first = property->initialPrice < 0 || property->initialPrice > MostPrice;
        context.Error = std::string(first ? "initialPrice" : "priceStep") + ": " +
                        std::to_string(first ? property->initialPrice : property->priceStep) + " is out of range (0 to 1000000000)";
        return nullptr;
    }
    return property;
}
