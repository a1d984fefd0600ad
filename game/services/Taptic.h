#pragma once

// Haptic feedback presets behind one global switch (the haptics service's own flag).
class Taptic
{
public:
    static void Selection();
    static void Success();
    static void Warning();
    static void Failure();
    static void Light();
    static void Medium();
    static void Heavy();
    static void SoftImpact();
    static void RigidImpact();
    static void Default();

    static bool TapticOn();
    // Stops a playing haptic first when haptics were on, then stores the flag.
    static void SetTapticOn(bool value);

    // There is no editor build; kept so the rule reads where it applies.
    static constexpr bool IsEditor = false;
};
