#include "engine/physics/PhysicsSettings.h"

#include "engine/scene/ProjectSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine
{
    namespace
    {
        bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsSettings::LayerCount; }

        // Accepts a number or a name. On failure it fills error and returns nothing; without
        // names, every layer given by name is unknown.
        std::optional<int> ReadLayer(const nlohmann::json& value, const ProjectSettings* names, std::string& error)
        {
            if (value.is_number_integer())
            {
                // Read as 64 bits so that a number such as 4294967296 is rejected instead of being
                // cut down to layer 0.
                int64_t layer = value.get<int64_t>();
                if (layer < 0 || layer >= PhysicsSettings::LayerCount)
                {
                    error = "layer number " + std::to_string(layer) + " is not within 0..31";
                    return std::nullopt;
                }
                return static_cast<int>(layer);
            }
            if (value.is_string())
            {
                const std::string name = value.get<std::string>();
                std::optional<int> layer = names != nullptr ? names->LayerIndex(name) : std::nullopt;
                if (!layer)
                    error = "unknown layer '" + name + "'";
                return layer;
            }
            error = "a layer must be a name or a number, found " + value.dump();
            return std::nullopt;
        }
    }

    // All bits set: every layer collides with every layer until told otherwise.
    PhysicsSettings::PhysicsSettings() { masks.fill(0xFFFFFFFFu); }

    bool PhysicsSettings::LayersCollide(int a, int b) const
    {
        if (!ValidLayer(a) || !ValidLayer(b))
            return false;
        return (masks[static_cast<size_t>(a)] & (1u << b)) != 0;
    }

    // For layers 3 and 5 this changes bit 5 of masks[3] and bit 3 of masks[5]. The two layers may
    // be the same. version goes up even if the bits already had the wanted value.
    bool PhysicsSettings::SetLayerCollision(int a, int b, bool collide)
    {
        if (!ValidLayer(a) || !ValidLayer(b))
            return false;
        if (collide)
        {
            masks[static_cast<size_t>(a)] |= 1u << b;
            masks[static_cast<size_t>(b)] |= 1u << a;
        }
        else
        {
            masks[static_cast<size_t>(a)] &= ~(1u << b);
            masks[static_cast<size_t>(b)] &= ~(1u << a);
        }
        ++version;
        return true;
    }

    bool PhysicsSettings::SetLayerCollision(const std::string& a, const std::string& b, bool collide, const ProjectSettings& names,
                                            std::string* error)
    {
        // Both names are checked before anything changes, so the lookups below can be
        // dereferenced.
        for (const std::string* name : {&a, &b})
        {
            if (!names.LayerIndex(*name))
            {
                if (error != nullptr)
                    *error = "unknown layer '" + *name + "'";
                return false;
            }
        }
        return SetLayerCollision(*names.LayerIndex(a), *names.LayerIndex(b), collide);
    }

    // An invalid layer gets 0 and so collides with nothing. A layer that collides with everything
    // gives -1, the same 32 bits read as a signed number.
    int32_t PhysicsSettings::CollisionMask(int layer) const
    {
        return ValidLayer(layer) ? static_cast<int32_t>(masks[static_cast<size_t>(layer)]) : 0;
    }

    void PhysicsSettings::SetGravity(const glm::vec3& value)
    {
        gravity = value;
        ++version;
    }

    void PhysicsSettings::SetSolverIterations(int value)
    {
        solverIterations = std::clamp(value, 1, MaxSolverIterations);
        ++version;
    }

    bool PhysicsSettings::LoadFromJson(const nlohmann::json& document, const std::string& file, const ProjectSettings* names,
                                       std::string* error)
    {
        auto fail = [&](const std::string& message)
        {
            if (error != nullptr)
                *error = file + ": " + message;
            return false;
        };
        if (!document.is_object())
            return fail("expected an object with 'gravity', 'solverIterations' and 'ignore'");
        for (const auto& [key, value] : document.items())
            if (key != "gravity" && key != "solverIterations" && key != "ignore")
                return fail("unknown key '" + key + "'");

        glm::vec3 newGravity = gravity;
        if (document.contains("gravity"))
        {
            const auto& value = document["gravity"];
            if (!value.is_array() || value.size() != 3)
                return fail("'gravity' must be a list of 3 numbers, found " + value.dump());
            for (int i = 0; i < 3; ++i)
            {
                const auto& item = value[static_cast<size_t>(i)];
                if (!item.is_number() || !std::isfinite(item.get<double>()))
                    return fail("'gravity' must be a list of 3 numbers, found " + value.dump());
                newGravity[i] = item.get<float>();
            }
        }

        int newIterations = solverIterations;
        if (document.contains("solverIterations"))
        {
            const auto& value = document["solverIterations"];
            if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > MaxSolverIterations)
                return fail("'solverIterations' must be a whole number from 1 to " + std::to_string(MaxSolverIterations) + ", found " +
                            value.dump());
            newIterations = value.get<int>();
        }

        std::array<uint32_t, LayerCount> newMasks;
        newMasks.fill(0xFFFFFFFFu);
        if (document.contains("ignore"))
        {
            const auto& pairs = document["ignore"];
            if (!pairs.is_array())
                return fail("'ignore' must be a list of layer pairs, found " + pairs.dump());
            for (size_t i = 0; i < pairs.size(); ++i)
            {
                const auto& pair = pairs[i];
                const std::string where = "'ignore' item " + std::to_string(i) + ": ";
                if (!pair.is_array() || pair.size() != 2)
                    return fail(where + "expected a pair of layers, found " + pair.dump());
                std::string problem;
                std::optional<int> a = ReadLayer(pair[0], names, problem);
                std::optional<int> b = a ? ReadLayer(pair[1], names, problem) : std::nullopt;
                if (!a || !b)
                    return fail(where + problem);
                newMasks[static_cast<size_t>(*a)] &= ~(1u << *b);
                newMasks[static_cast<size_t>(*b)] &= ~(1u << *a);
            }
        }
        gravity = newGravity;
        solverIterations = newIterations;
        masks = newMasks;
        ++version;
        return true;
    }
}
