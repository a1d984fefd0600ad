#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace Engine
{
    class ProjectSettings;

    // Gravity, the solver's iterations and the 32x32 layer collision matrix. The matrix filters
    // contacts, triggers and (through the queries' own masks) nothing else: queries take a layer
    // mask of their own.
    class PhysicsSettings
    {
    public:
        static constexpr int LayerCount = 32;

        PhysicsSettings();

        bool LayersCollide(int a, int b) const;
        // Symmetric. Returns false (and changes nothing) for a layer outside 0..31.
        bool SetLayerCollision(int a, int b, bool collide);
        // Layers by their project names; false with *error naming the unknown layer.
        bool SetLayerCollision(const std::string& a, const std::string& b, bool collide, const ProjectSettings& names, std::string* error);
        // Bit mask of the layers this layer collides with.
        int32_t CollisionMask(int layer) const;

        const glm::vec3& Gravity() const { return gravity; }
        void SetGravity(const glm::vec3& value);

        // Passes of the contact and joint solver per step: more is stiffer and slower.
        static constexpr int DefaultSolverIterations = 10;
        static constexpr int MaxSolverIterations = 255;
        int SolverIterations() const { return solverIterations; }
        // Clamped to 1..MaxSolverIterations.
        void SetSolverIterations(int value);

        // {"gravity": [x, y, z], "solverIterations": 6, "ignore": [["Player", "Zombie"], [6, 6]]};
        // layers by name or number.
        // On error nothing changes and *error names the file and the bad entry.
        bool LoadFromJson(const nlohmann::json& document, const std::string& file, const ProjectSettings* names, std::string* error);

        // Bumped on every change, so the physics world knows to refilter.
        uint32_t Version() const { return version; }

    private:
        std::array<uint32_t, LayerCount> masks;
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};
        int solverIterations = DefaultSolverIterations;
        uint32_t version = 0;
    };
}
