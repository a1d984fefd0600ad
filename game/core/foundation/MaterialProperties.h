#pragma once

// Constant names shared by scenes and code.
struct MaterialProperties
{
    static constexpr const char* Emission = "_EmissionColor";
};
