#include "game/away/AwaySettings.h"

#include <cmath>

bool AwaySettings::FromJson(const nlohmann::json& value, AwaySettings& out, Engine::FieldContext& context)
{
    if (!value.is_object())
        return context.Error = "the away settings are an object", false;
    for (const auto& [key, item] : value.items())
    {
        bool ok = true;
        if (key == "capMinutes")
            ok = Engine::FieldCodec<float>::Read(item, out.capMinutes, context);
        else if (key == "minAwayMinutes")
            ok = Engine::FieldCodec<float>::Read(item, out.minAwayMinutes, context);
        else if (key == "share")
            ok = Engine::FieldCodec<float>::Read(item, out.share, context);
        else if (key == "windowMinutes")
            ok = Engine::FieldCodec<int>::Read(item, out.windowMinutes, context);
        else if (key == "minMeasuredMinutes")
            ok = Engine::FieldCodec<float>::Read(item, out.minMeasuredMinutes, context);
        else if (key == "rewardedAdTimeoutSeconds")
            ok = Engine::FieldCodec<float>::Read(item, out.rewardedAdTimeoutSeconds, context);
        else if (key == "flightCoins")
            ok = Engine::FieldCodec<int>::Read(item, out.flightCoins, context);
        else
            return context.Error = "unknown key '" + key + "' in the away settings", false;
        if (!ok)
            return context.Error = key + ": " + context.Error, false;
    }
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(out.capMinutes) || out.capMinutes <= 0.0f || out.capMinutes > 7 * 24 * 60)
        return context.Error = "capMinutes must be above 0 and at most a week", false;
    if (!finite(out.minAwayMinutes) || out.minAwayMinutes < 0.0f || out.minAwayMinutes > out.capMinutes)
        return context.Error = "minAwayMinutes must be between 0 and capMinutes", false;
    if (!finite(out.share) || out.share < 0.0f || out.share > 1.0f)
        return context.Error = "share must be between 0 and 1", false;
    if (out.windowMinutes < 1 || out.windowMinutes > MaxWindowMinutes)
        return context.Error = "windowMinutes must be between 1 and " + std::to_string(MaxWindowMinutes), false;
    if (!finite(out.minMeasuredMinutes) || out.minMeasuredMinutes < 0.0f || out.minMeasuredMinutes > out.windowMinutes)
        return context.Error = "minMeasuredMinutes must be between 0 and windowMinutes", false;
    if (!finite(out.rewardedAdTimeoutSeconds) || out.rewardedAdTimeoutSeconds <= 0.0f)
        return context.Error = "rewardedAdTimeoutSeconds must be above 0", false;
    if (out.flightCoins < 1 || out.flightCoins > 40)
        return context.Error = "flightCoins must be between 1 and 40", false;
    return true;
}
