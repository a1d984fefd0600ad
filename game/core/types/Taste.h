#pragma once

#include "engine/scene/FieldCodec.h"

#include <cstdint>
#include <string>

// The four tastes; the same values key zombies, extractors, products, sell points and customers.
enum class Taste : int32_t
{
    Blue = 0,
    Yellow = 1,
    Green = 2,
    Giant = 3,
};

inline const char* TasteName(Taste taste)
{
    switch (taste)
    {
    case Taste::Blue:
        return "Blue";
    case Taste::Yellow:
        return "Yellow";
    case Taste::Green:
        return "Green";
    case Taste::Giant:
        return "Giant";
    }
    return "?";
}

namespace Engine
{
    // Written by name ("Green") or by number (2) in scene and data files.
    template <>
    struct FieldCodec<Taste>
    {
        static bool Read(const nlohmann::json& value, Taste& out, FieldContext& context)
        {
            for (Taste taste : {Taste::Blue, Taste::Yellow, Taste::Green, Taste::Giant})
            {
                if ((value.is_string() && value.get<std::string>() == TasteName(taste)) ||
                    (value.is_number_integer() && value.get<int64_t>() == static_cast<int64_t>(taste)))
                {
                    out = taste;
                    return true;
                }
            }
            return context.Error = "expected a taste (Blue, Yellow, Green, Giant or 0..3), found " + Detail::Describe(value), false;
        }
    };
}
