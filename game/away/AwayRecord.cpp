#include "game/away/AwayRecord.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
    void Note(std::string& warnings, const std::string& message)
    {
        if (!warnings.empty())
            warnings += "; ";
        warnings += message;
    }

    // A whole number as JSON holds it, or none when it is not one or does not fit.
    std::optional<int64_t> Whole(const nlohmann::json& value)
    {
        if (value.is_number_integer() && !value.is_number_unsigned())
            return value.get<int64_t>();
        if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return static_cast<int64_t>(value.get<uint64_t>());
        return std::nullopt;
    }
}

std::string AwayRecord::ToJson() const
{
    std::string text;
    WriteJson(text);
    return text;
}

namespace
{
    // Numbers as nlohmann's dump writes them (shortest round trip, "1.0" for a whole double,
    // null when not finite), straight into the kept text.
    void Append(std::string& out, double value)
    {
        if (!std::isfinite(value))
        {
            out.append("null");
            return;
        }
        char digits[64];
        char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, end);
    }

    void Append(std::string& out, int64_t value)
    {
        char digits[24];
        auto written = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, written.ptr);
    }
}

void AwayRecord::WriteJson(std::string& out) const
{
    out.clear();
    out.push_back('{');
    if (LastSeen)
    {
        out.append("\"LastSeen\":");
        Append(out, *LastSeen);
        out.push_back(',');
    }
    out.append("\"CoinsPerMinute\":");
    Append(out, CoinsPerMinute);
    out.append(",\"MeasuredSeconds\":");
    Append(out, MeasuredSeconds);
    out.append(",\"PendingCoins\":");
    Append(out, static_cast<int64_t>(PendingCoins));
    out.append(",\"PendingSeconds\":");
    Append(out, PendingSeconds);
    out.push_back('}');
}

AwayRecord AwayRecord::FromJson(const std::string& text, std::string& warnings)
{
    AwayRecord record;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Note(warnings, "not a JSON object");
        return record;
    }
    if (auto found = document.find("LastSeen"); found != document.end())
    {
        if (auto seconds = Whole(*found); seconds && *seconds > 0)
            record.LastSeen = seconds;
        else
            Note(warnings, "LastSeen is not a positive whole number of seconds");
    }
    auto readRate = [&](const char* key, double& target)
    {
        auto found = document.find(key);
        if (found == document.end())
            return;
        if (found->is_number() && std::isfinite(found->get<double>()) && found->get<double>() >= 0.0)
            target = found->get<double>();
        else
            Note(warnings, std::string(key) + " is not a number of 0 or more");
    };
    readRate("CoinsPerMinute", record.CoinsPerMinute);
    readRate("MeasuredSeconds", record.MeasuredSeconds);
    if (auto found = document.find("PendingCoins"); found != document.end())
    {
        auto coins = Whole(*found);
        if (coins && *coins >= 0 && *coins <= std::numeric_limits<int>::max())
            record.PendingCoins = static_cast<int>(*coins);
        else
            Note(warnings, "PendingCoins is not a whole number of coins in the 32-bit range");
    }
    if (auto found = document.find("PendingSeconds"); found != document.end())
    {
        if (auto seconds = Whole(*found); seconds && *seconds >= 0)
            record.PendingSeconds = *seconds;
        else
            Note(warnings, "PendingSeconds is not a whole number of 0 or more");
    }
    return record;
}
