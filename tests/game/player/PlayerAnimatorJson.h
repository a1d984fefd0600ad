#pragma once

#include <nlohmann/json.hpp>

// An animator controller with every parameter and layer the character's animation uses, no clips.
inline nlohmann::json PlayerAnimatorJson()
{
    nlohmann::json parameters = nlohmann::json::array();
    for (const char* name : {"IsMoving", "IsHoldingProducts", "IsHoldingWeapon", "IsCrouching"})
        parameters.push_back({{"name", name}, {"type", "bool"}});
    for (const char* name : {"Shot", "Death", "Spawn"})
        parameters.push_back({{"name", name}, {"type", "trigger"}});
    parameters.push_back({{"name", "SpeedMultiplier"}, {"type", "float"}, {"default", 1.0}});
    return {{"parameters", parameters},
            {"layers",
             {{{"name", "Base"}, {"states", {{{"name", "Idle"}}}}},
              {{"name", "UpperBody"}, {"weight", 0.0}, {"states", {{{"name", "Hold"}}}}}}}};
}
