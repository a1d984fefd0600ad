#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class Material;
    struct DynamicVertex;

    struct ParticleBurst
    {
        float Time = 0.0f;  // seconds into each cycle
        int Count = 10;
    };

    template <>
    struct FieldCodec<ParticleBurst>
    {
        static bool Read(const nlohmann::json& value, ParticleBurst& out, FieldContext& context);
    };

    // CPU particles drawn as camera-facing quads: bursts and a steady rate, initial speed in a cone
    // round the object's forward, gravity, colour and size blended over each particle's life.
    class ParticleSystem : public Component
    {
    public:
        struct Particle
        {
            glm::vec3 Position;
            glm::vec3 Velocity;
            float Age;
            float Lifetime;
            float Size;
        };

        // Designer fields: "duration", "looping", "playOnAwake", "lifetime", "speed", "size", "endSize",
        // "color", "endColor", "gravity", "rate", "bursts", "spread", "radius", "maxParticles", "worldSpace".
        float Duration = 1.0f;
        bool Looping = true;
        bool PlayOnAwake = true;
        float Lifetime = 1.0f;
        float Speed = 3.0f;
        float StartSize = 0.2f;
        float EndSize = 0.0f;
        Color StartColor{1, 1, 1, 1};
        Color EndColor{1, 1, 1, 0};
        float Gravity = 1.0f;  // multiples of 9.81 down
        float Rate = 10.0f;    // particles per second while playing
        std::vector<ParticleBurst> Bursts;
        float Spread = 25.0f;  // cone half-angle, degrees
        float Radius = 0.0f;   // particles start within this sphere
        int MaxParticles = 200;
        bool WorldSpace = true;  // otherwise particles move with the object

        static void Reflect(TypeBuilder<ParticleSystem>& type);

        void Play();
        // Stops emitting; live particles play out.
        void Stop();
        void Clear();
        void Emit(int count);
        bool IsPlaying() const { return playing; }
        bool IsAlive() const { return playing || !particles.empty(); }
        size_t ParticleCount() const { return particles.size(); }
        const std::vector<Particle>& Particles() const { return particles; }

        // Advances by dt seconds (Update calls this with the frame's delta).
        void Simulate(float dt);

        const std::shared_ptr<Material>& SharedMaterial() const;
        void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
        void AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& cameraRight, const glm::vec3& cameraUp) const;

        void Awake() override;
        void Update() override;
        void OnEnable() override;
        void OnDisable() override;

    private:
        float NextRandom();
        void Spawn();

        std::vector<Particle> particles;
        mutable std::shared_ptr<Material> material;
        float cycleTime = 0.0f;
        float emitCarry = 0.0f;
        uint32_t seed = 0x9E3779B9u;
        bool playing = false;
    };
}
