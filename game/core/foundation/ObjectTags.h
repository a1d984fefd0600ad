#pragma once

// Constant names shared by scenes and code.
struct ObjectTags
{
    static constexpr const char* Player = "Player";
};
