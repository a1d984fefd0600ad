#include "game/hunting/HuntSight.h"

#include "game/zombies/Zombie.h"

bool HuntSight::Add(Zombie& zombie)
{
    for (const auto& known : zombies)
        if (known.Get() == &zombie)
            return false;
    zombies.emplace_back(&zombie);
    return true;
}

void HuntSight::Remove(const Zombie& zombie)
{
    std::erase_if(zombies, [&zombie](const Engine::Ref<Zombie>& held) { return held.Get() == &zombie || held.Get() == nullptr; });
}

void HuntSight::Forget(const Zombie& zombie)
{
    std::erase_if(zombies, [&zombie](const Engine::Ref<Zombie>& held) { return held.Get() == &zombie; });
}

void HuntSight::PruneGone()
{
    std::erase_if(zombies, [](const Engine::Ref<Zombie>& held) { return held.Get() == nullptr || held->IsDead(); });
}

Zombie* HuntSight::Choose(int hunterLevel, bool allowTooStrong)
{
    PruneGone();
    Zombie* tooStrong = nullptr;
    for (const auto& held : zombies)
    {
        Zombie* zombie = held.Get();
        if (zombie->IsAimed)
            continue;
        if (zombie->Level() <= hunterLevel)
        {
            zombie->IsAimed = true;
            return zombie;
        }
        tooStrong = zombie;
    }
    return allowTooStrong ? tooStrong : nullptr;
}
