#pragma once

#include "engine/scene/FieldCodec.h"

// Designer values of the earnings made while the game is closed.
struct AwaySettings
{
    float capMinutes = 120.0f;           // time away counted at most
    float minAwayMinutes = 2.0f;         // shorter absences earn nothing
    float share = 0.5f;                  // part of the measured rate paid while away
    int windowMinutes = 10;              // the rate is measured over this many recent minutes of play
    float minMeasuredMinutes = 1.0f;     // a shorter measure gives no rate
    float rewardedAdTimeoutSeconds = 5;  // the double reward falls back to the single one after this
    int flightCoins = 10;                // coin icons flying to the counter on collect

    static constexpr int MaxWindowMinutes = 60;

    static bool FromJson(const nlohmann::json& value, AwaySettings& out, Engine::FieldContext& context);
};
