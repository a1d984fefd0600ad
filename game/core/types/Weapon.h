#pragma once

#include <cstdint>

// The hunter's current weapon; every weapon-dependent number is chosen by it when read.
enum class Weapon : int32_t
{
    Harpoon = 0,
    Net = 1,
};
