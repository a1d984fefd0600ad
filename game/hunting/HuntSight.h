#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

class Zombie;

// The zombies inside a hunter's sight, in the order they came in, and the choice of the next one
// to aim at.
class HuntSight
{
public:
    void Reserve(size_t capacity) { zombies.reserve(capacity); }
    // False when the zombie is already known: a trigger switched off and on reports its guests again.
    bool Add(Zombie& zombie);
    // Drops the zombie and any that is gone.
    void Remove(const Zombie& zombie);
    void Forget(const Zombie& zombie);
    // Zombies caught by another hunter meanwhile leave the list.
    void PruneGone();
    void Clear() { zombies.clear(); }
    // The first catchable zombie not aimed at yet (marked as aimed), else, when allowed, the last
    // one too strong to catch; null when there is none.
    Zombie* Choose(int hunterLevel, bool allowTooStrong);

    const std::vector<Engine::Ref<Zombie>>& Zombies() const { return zombies; }

private:
    std::vector<Engine::Ref<Zombie>> zombies;
};
