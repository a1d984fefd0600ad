#include "game/core/save/SaveLoadSerializer.h"

#include "game/core/save/SaveLoadData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    using Json = nlohmann::json;

    // Reading walks the document with a path for messages; the first problem stops it.
    class Reader
    {
    public:
        std::string Error;

        bool Record(const Json& parent, const char* key, const std::string& path, const Json*& out)
        {
            out = nullptr;
            auto found = parent.find(key);
            if (found == parent.end() || found->is_null())
                return true;  // missing or null: keep the defaults
            if (!found->is_object())
                return Fail(path + "." + key, "expected an object");
            out = &*found;
            return true;
        }

        bool Read(const Json& parent, const char* key, const std::string& path, StoredValue<bool>& target)
        {
            const Json* value = nullptr;
            if (!LeafValue(parent, key, path, value))
                return false;
            if (value == nullptr)
                return true;
            if (!value->is_boolean())
                return Fail(path + "." + key + ".Value", "expected true or false");
            target.LoadValue(value->get<bool>());
            return true;
        }

        bool Read(const Json& parent, const char* key, const std::string& path, StoredValue<int>& target)
        {
            const Json* value = nullptr;
            if (!LeafValue(parent, key, path, value))
                return false;
            if (value == nullptr)
                return true;
            // Unsigned and float values are read as they are: a cast to int64 first would wrap
            // 2^64 - 1 into -1, and is undefined for floats beyond its range.
            double number = 0.0;
            if (value->is_number_unsigned())
                number = static_cast<double>(value->get<uint64_t>());
            else if (value->is_number_integer())
                number = static_cast<double>(value->get<int64_t>());
            else if (value->is_number_float() && std::trunc(value->get<double>()) == value->get<double>())
                number = value->get<double>();
            else
                return Fail(path + "." + key + ".Value", "expected a whole number");
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                return Fail(path + "." + key + ".Value", "number out of the 32-bit range");
            target.LoadValue(static_cast<int>(number));
            return true;
        }

    private:
        bool LeafValue(const Json& parent, const char* key, const std::string& path, const Json*& out)
        {
            out = nullptr;
            auto found = parent.find(key);
            if (found == parent.end() || found->is_null())
                return true;
            if (!found->is_object())
                return Fail(path + "." + key, "expected an object {\"Value\": ...}");
            auto value = found->find("Value");
            if (value == found->end() || value->is_null())
                return true;
            out = &*value;
            return true;
        }

        bool Fail(const std::string& where, const std::string& message)
        {
            Error = where + ": " + message;
            return false;
        }
    };
}

namespace
{
    // Writes the document straight into a kept string: the same bytes nlohmann's compact dump
    // gives, without building a JSON tree, so a warm save allocates nothing.
    class Writer
    {
    public:
        explicit Writer(std::string& out) : out(out) {}

        void Open()
        {
            Put('{');
            first = true;
        }
        void Close()
        {
            Put('}');
            first = false;
        }
        void OpenList(const char* key)
        {
            Key(key);
            Put('[');
            first = true;
        }
        void CloseList()
        {
            Put(']');
            first = false;
        }
        void Record(const char* key)
        {
            Key(key);
            Open();
        }
        void Item()
        {
            if (!first)
                Put(',');
            Open();
        }
        void Leaf(const char* key, const StoredValue<bool>& value)
        {
            Key(key);
            out.append(value.Value() ? "{\"Value\":true}" : "{\"Value\":false}");
        }
        void Leaf(const char* key, const StoredValue<int>& value)
        {
            Key(key);
            out.append("{\"Value\":");
            char digits[16];
            auto written = std::to_chars(digits, digits + sizeof digits, value.Value());
            out.append(digits, written.ptr);
            Put('}');
        }

    private:
        // Keys are the tree's own member names: plain ASCII, nothing to escape.
        void Key(const char* key)
        {
            if (!first)
                Put(',');
            Put('"');
            out.append(key);
            out.append("\":");
        }
        void Put(char c)
        {
            out.push_back(c);
            first = false;
        }

        std::string& out;
        bool first = true;
    };
}

std::string SaveLoadSerializer::Serialize(const SaveLoadData& data)
{
    std::string text;
    SerializeInto(data, text);
    return text;
}

void SaveLoadSerializer::SerializeInto(const SaveLoadData& data, std::string& out)
{
    out.clear();
    Writer w(out);
    w.Open();

    const GameData& game = data.Game;
    w.Record("Game");
    w.Leaf("IsBasicTutorialComplete", game.IsBasicTutorialComplete);
    w.Leaf("IsGrassTutorialComplete", game.IsGrassTutorialComplete);
    w.Leaf("IsPurchaseTutorialComplete", game.IsPurchaseTutorialComplete);
    w.Leaf("IsUpgradeTutorialComplete", game.IsUpgradeTutorialComplete);
    w.Leaf("Level", game.Level);
    w.Leaf("Coins", game.Coins);
    w.Close();

    w.Record("Settings");
    w.Leaf("SoundEnabled", data.Settings.SoundEnabled);
    w.Leaf("VibrationEnabled", data.Settings.VibrationEnabled);
    w.Close();

    const UpgradeData& upgrades = data.UpgradeData;
    w.Record("UpgradeData");
    w.Leaf("CurrentExtractorPrice", upgrades.CurrentExtractorPrice);
    w.Leaf("CurrentHunterPrice", upgrades.CurrentHunterPrice);
    w.Leaf("CurrentAssistentPrice", upgrades.CurrentAssistentPrice);
    w.Leaf("UnlockedHunters", upgrades.UnlockedHunters);
    w.Leaf("UnlockeSalers", upgrades.UnlockeSalers);
    w.Record("PlayerData");
    w.Leaf("PlayerSpeedLvl", upgrades.PlayerData.PlayerSpeedLvl);
    w.Leaf("PlayerStrengthLvl", upgrades.PlayerData.PlayerStrengthLvl);
    w.Close();
    w.Record("ExtractorsData");
    w.OpenList("Extractors");
    for (const auto& entry : upgrades.ExtractorsData.Extractors)
    {
        w.Item();
        w.Leaf("Capacity", entry->Capacity);
        w.Leaf("Income", entry->Income);
        w.Close();
    }
    w.CloseList();
    w.Close();
    w.Record("CollectorData");
    w.Leaf("Capacity", upgrades.CollectorData.Capacity);
    w.Close();
    w.Record("HarpoonData");
    w.Leaf("RopesAmount", upgrades.HarpoonData.RopesAmount);
    w.Leaf("Range", upgrades.HarpoonData.Range);
    w.Close();
    w.Record("NetData");
    w.Leaf("Width", upgrades.NetData.Width);
    w.Leaf("Range", upgrades.NetData.Range);
    w.Leaf("Ammo", upgrades.NetData.Ammo);
    w.Close();
    w.Close();

    w.Close();
}

bool SaveLoadSerializer::Deserialize(const std::string& text, SaveLoadData& data, std::string& error)
{
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object())
    {
        error = "the document is not a JSON object";
        return false;
    }
    Reader reader;
    auto done = [&](bool ok)
    {
        if (!ok)
            error = reader.Error;
        return ok;
    };

    const Json* game = nullptr;
    if (!reader.Record(root, "Game", "Game", game))
        return done(false);
    if (game != nullptr)
    {
        GameData& g = data.Game;
        if (!reader.Read(*game, "IsBasicTutorialComplete", "Game", g.IsBasicTutorialComplete) ||
            !reader.Read(*game, "IsGrassTutorialComplete", "Game", g.IsGrassTutorialComplete) ||
            !reader.Read(*game, "IsPurchaseTutorialComplete", "Game", g.IsPurchaseTutorialComplete) ||
            !reader.Read(*game, "IsUpgradeTutorialComplete", "Game", g.IsUpgradeTutorialComplete) ||
            !reader.Read(*game, "Level", "Game", g.Level) || !reader.Read(*game, "Coins", "Game", g.Coins))
            return done(false);
    }

    const Json* settings = nullptr;
    if (!reader.Record(root, "Settings", "Settings", settings))
        return done(false);
    if (settings != nullptr)
    {
        if (!reader.Read(*settings, "SoundEnabled", "Settings", data.Settings.SoundEnabled) ||
            !reader.Read(*settings, "VibrationEnabled", "Settings", data.Settings.VibrationEnabled))
            return done(false);
    }

    const Json* upgrades = nullptr;
    if (!reader.Record(root, "UpgradeData", "UpgradeData", upgrades))
        return done(false);
    if (upgrades == nullptr)
        return true;
    UpgradeData& u = data.UpgradeData;
    const std::string at = "UpgradeData";
    if (!reader.Read(*upgrades, "CurrentExtractorPrice", at, u.CurrentExtractorPrice) ||
        !reader.Read(*upgrades, "CurrentHunterPrice", at, u.CurrentHunterPrice) ||
        !reader.Read(*upgrades, "CurrentAssistentPrice", at, u.CurrentAssistentPrice) ||
        !reader.Read(*upgrades, "UnlockedHunters", at, u.UnlockedHunters) || !reader.Read(*upgrades, "UnlockeSalers", at, u.UnlockeSalers))
        return done(false);

    const Json* record = nullptr;
    if (!reader.Record(*upgrades, "PlayerData", at + ".PlayerData", record))
        return done(false);
    if (record != nullptr && (!reader.Read(*record, "PlayerSpeedLvl", at + ".PlayerData", u.PlayerData.PlayerSpeedLvl) ||
                              !reader.Read(*record, "PlayerStrengthLvl", at + ".PlayerData", u.PlayerData.PlayerStrengthLvl)))
        return done(false);

    if (!reader.Record(*upgrades, "ExtractorsData", at + ".ExtractorsData", record))
        return done(false);
    if (record != nullptr)
    {
        auto list = record->find("Extractors");
        if (list != record->end() && !list->is_null())
        {
            if (!list->is_array())
            {
                error = at + ".ExtractorsData.Extractors: expected a list";
                return false;
            }
            for (size_t i = 0; i < list->size(); ++i)
            {
                const Json& item = (*list)[i];
                std::string where = at + ".ExtractorsData.Extractors[" + std::to_string(i) + "]";
                if (!item.is_object())
                {
                    error = where + ": expected an object";
                    return false;
                }
                auto entry = std::make_unique<ExtractorData>();
                if (!reader.Read(item, "Capacity", where, entry->Capacity) || !reader.Read(item, "Income", where, entry->Income))
                    return done(false);
                u.ExtractorsData.Extractors.push_back(std::move(entry));
            }
        }
    }

    if (!reader.Record(*upgrades, "CollectorData", at + ".CollectorData", record))
        return done(false);
    if (record != nullptr && !reader.Read(*record, "Capacity", at + ".CollectorData", u.CollectorData.Capacity))
        return done(false);

    if (!reader.Record(*upgrades, "HarpoonData", at + ".HarpoonData", record))
        return done(false);
    if (record != nullptr && (!reader.Read(*record, "RopesAmount", at + ".HarpoonData", u.HarpoonData.RopesAmount) ||
                              !reader.Read(*record, "Range", at + ".HarpoonData", u.HarpoonData.Range)))
        return done(false);

    if (!reader.Record(*upgrades, "NetData", at + ".NetData", record))
        return done(false);
    if (record != nullptr && (!reader.Read(*record, "Width", at + ".NetData", u.NetData.Width) ||
                              !reader.Read(*record, "Range", at + ".NetData", u.NetData.Range) ||
                              !reader.Read(*record, "Ammo", at + ".NetData", u.NetData.Ammo)))
        return done(false);
    return true;
}

namespace
{
    void ClampValue(StoredValue<int>& value, int low, int high, const std::string& field, std::vector<std::string>& fixes)
    {
        const int kept = std::clamp(value.Value(), low, high);
        if (kept == value.Value())
            return;
        fixes.push_back(field + " " + std::to_string(value.Value()) + " -> " + std::to_string(kept));
        value.LoadValue(kept);
    }
}

std::vector<std::string> SaveLoadSerializer::Clamp(SaveLoadData& data, int maxUpgradeLevel)
{
    constexpr int Most = std::numeric_limits<int>::max();
    std::vector<std::string> fixes;
    ClampValue(data.Game.Level, 1, Most, "Game.Level", fixes);
    ClampValue(data.Game.Coins, 0, Most, "Game.Coins", fixes);
    UpgradeData& u = data.UpgradeData;
    ClampValue(u.CurrentExtractorPrice, 0, Most, "UpgradeData.CurrentExtractorPrice", fixes);
    ClampValue(u.CurrentHunterPrice, 0, Most, "UpgradeData.CurrentHunterPrice", fixes);
    ClampValue(u.CurrentAssistentPrice, 0, Most, "UpgradeData.CurrentAssistentPrice", fixes);
    ClampValue(u.UnlockedHunters, 0, 1, "UpgradeData.UnlockedHunters", fixes);
    ClampValue(u.UnlockeSalers, 0, 1, "UpgradeData.UnlockeSalers", fixes);
    const int top = std::max(0, maxUpgradeLevel);
    ClampValue(u.PlayerData.PlayerSpeedLvl, 0, top, "UpgradeData.PlayerData.PlayerSpeedLvl", fixes);
    ClampValue(u.PlayerData.PlayerStrengthLvl, 0, top, "UpgradeData.PlayerData.PlayerStrengthLvl", fixes);
    ClampValue(u.CollectorData.Capacity, 0, top, "UpgradeData.CollectorData.Capacity", fixes);
    ClampValue(u.HarpoonData.RopesAmount, 0, top, "UpgradeData.HarpoonData.RopesAmount", fixes);
    ClampValue(u.HarpoonData.Range, 0, top, "UpgradeData.HarpoonData.Range", fixes);
    ClampValue(u.NetData.Width, 0, top, "UpgradeData.NetData.Width", fixes);
    ClampValue(u.NetData.Range, 0, top, "UpgradeData.NetData.Range", fixes);
    ClampValue(u.NetData.Ammo, 0, top, "UpgradeData.NetData.Ammo", fixes);
    auto& list = u.ExtractorsData.Extractors;
    if (list.size() > static_cast<size_t>(MaxExtractors))
    {
        fixes.push_back("UpgradeData.ExtractorsData.Extractors: " + std::to_string(list.size()) + " entries -> " +
                        std::to_string(MaxExtractors));
        list.resize(MaxExtractors);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string where = "UpgradeData.ExtractorsData.Extractors[" + std::to_string(i) + "]";
        ClampValue(list[i]->Capacity, 0, top, where + ".Capacity", fixes);
        ClampValue(list[i]->Income, 0, top, where + ".Income", fixes);
    }
    return fixes;
}
