#include "game/devtools/autoplay/PadCooldowns.h"

#include "engine/core/GameObject.h"

#include <algorithm>

bool PadCooldowns::Cooling(const Engine::GameObject* pad, double now) const
{
    return pad != nullptr &&
           std::any_of(cooldowns.begin(), cooldowns.end(), [&](const Cooldown& c) { return c.Pad.Get() == pad && c.Until > now; });
}

void PadCooldowns::Cool(Engine::GameObject* pad, double now, double seconds)
{
    if (pad == nullptr)
        return;
    std::erase_if(cooldowns, [&](const Cooldown& c) { return c.Pad.Get() == nullptr || c.Pad.Get() == pad || c.Until <= now; });
    cooldowns.push_back(Cooldown{Engine::Ref<Engine::GameObject>(pad), now + seconds});
}
