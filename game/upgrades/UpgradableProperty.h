#pragma once

#include "engine/scene/AssetField.h"
#include "game/core/save/StoredValue.h"

#include <memory>
#include <string>

// A purchasable improvement: a stored level turned into a value and a price by two linear
// rules. Data assets name their kind with "type" (PlayerSpeed, NetRange, ExtractorIncome, ...).
class UpgradableProperty
{
public:
    virtual ~UpgradableProperty() = default;

    // The stored counter of this property's level (null before its record exists).
    virtual StoredValue<int>* GetLevel() const = 0;
    virtual int Id() const { return 0; }
    virtual std::string Name() const { return ""; }
    // Buys one level; callers test CanBuy first.
    virtual void LevelUp() const;
    virtual bool CanBuy() const;

    float GetValue() const;
    int GetPrice() const;
    int Level() const;

    float initialValue = 200.0f;
    float valueStep = 50.0f;
    int initialPrice = 50;
    int priceStep = 50;

    // Makes the property a data file describes (its "type" picks the class).
    static std::shared_ptr<UpgradableProperty> Load(const nlohmann::json& value, Engine::FieldContext& context);

protected:
    virtual bool ReadField(const std::string& key, const nlohmann::json& value, Engine::FieldContext& context);
};
