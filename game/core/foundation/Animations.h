#pragma once

// Constant names shared by scenes and code.
struct Animations
{
    static constexpr const char* Idle = "Idle";
};
