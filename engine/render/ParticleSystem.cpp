/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Update passes the frame
 * time to Simulate, which first ages and moves the live particles and then, while playing, emits
 * new ones from the bursts and the rate. All emission ends in Spawn, which enforces MaxParticles.
 * AppendVertices reads the same array without changing it. Stop only ends emission, so the
 * remaining particles go on until they expire or Clear drops them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    bool FieldCodec<ParticleBurst>::Read(const nlohmann::json& value, ParticleBurst& out, FieldContext& context)
    {
        // "count" is required and "time" optional; without it out.Time keeps the value it came
        // with, 0 for a fresh burst.
        if (!value.is_object() || !value.contains("count"))
            return context.Error = "expected {\"time\": seconds, \"count\": n}, found " + Detail::Describe(value), false;
        if (value.contains("time") && !FieldCodec<float>::Read(value["time"], out.Time, context))
            return false;
        if (!FieldCodec<int>::Read(value["count"], out.Count, context))
            return false;
        if (out.Count < 0)
            return context.Error = "burst count " + std::to_string(out.Count) + " is negative", false;
        return true;
    }

    void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type)
    {
        type.Field("duration", &ParticleSystem::Duration)
            .Field("looping", &ParticleSystem::Looping)
            .Field("playOnAwake", &ParticleSystem::PlayOnAwake)
            .Field("lifetime", &ParticleSystem::Lifetime)
            .Field("speed", &ParticleSystem::Speed)
            .Field("size", &ParticleSystem::StartSize)
            .Field("endSize", &ParticleSystem::EndSize)
            .Field("color", &ParticleSystem::StartColor)
            .Field("endColor", &ParticleSystem::EndColor)
            .Field("gravity", &ParticleSystem::Gravity)
            .Field("rate", &ParticleSystem::Rate)
            .Field("bursts", &ParticleSystem::Bursts)
            .Field("spread", &ParticleSystem::Spread)
            .Field("radius", &ParticleSystem::Radius)
            .Field("maxParticles", &ParticleSystem::MaxParticles)
            .Field("worldSpace", &ParticleSystem::WorldSpace);
    }

    void ParticleSystem::Awake()
    {
        // Mixes the instance ID into the seed so that systems with different IDs do not all play
        // the same sequence.
        seed ^= static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
        // Clamps before the cast below, where a negative count would turn into a huge size_t.
        MaxParticles = std::clamp(MaxParticles, 0, 100000);
        particles.reserve(static_cast<size_t>(MaxParticles));
        if (PlayOnAwake)
            Play();
    }

    void ParticleSystem::Play()
    {
        // Calling Play while playing changes nothing. After Stop it starts a new cycle at 0 and
        // leaves live particles alone. Bursts at time 0 have to fire here, because Simulate only
        // fires those later than the previous cycleTime.
        if (!playing)
        {
            cycleTime = 0.0f;
            emitCarry = 0.0f;
            for (const auto& burst : Bursts)
                if (burst.Time <= 0.0f)
                    Emit(burst.Count);
        }
        playing = true;
    }

    void ParticleSystem::Stop() { playing = false; }
    void ParticleSystem::Clear() { particles.clear(); }

    // A xorshift generator. The low 24 bits fit a float exactly, so the result runs from 0 up to
    // 16777215/16777216 and never reaches 1.
    float ParticleSystem::NextRandom()
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

    void ParticleSystem::Spawn()
    {
        // At the limit new particles are silently dropped. The max covers a MaxParticles made
        // negative after Awake.
        if (particles.size() >= static_cast<size_t>(std::max(MaxParticles, 0)))
            return;
        const Transform& t = GetTransform();
        // A direction inside the cone round +Z, then into the object's frame.
        float cosMax = std::cos(glm::radians(std::clamp(Spread, 0.0f, 180.0f)));
        // Picking z evenly between cosMax and 1 spreads directions evenly over the cone's cap.
        // With Spread 25, cosMax is about 0.906, so a random 0.5 gives z of about 0.953. Spread 0
        // gives only +Z, and 180 the whole sphere.
        float z = 1.0f - NextRandom() * (1.0f - cosMax);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z)), angle = NextRandom() * 6.2831853f;
        glm::vec3 local(r * std::cos(angle), r * std::sin(angle), z);
        // The offset lies along the particle's own direction, so it starts inside the cone and
        // moves outward from there.
        glm::vec3 offset = local * (Radius * NextRandom());
        Particle p;
        p.Velocity = local * Speed;
        p.Position = offset;
        if (WorldSpace)
        {
            // Only rotation and position are applied, so Speed and Radius are in world units here.
            p.Velocity = t.Rotation() * p.Velocity;
            p.Position = t.Position() + t.Rotation() * offset;
        }
        p.Age = 0.0f;
        // The lower limit keeps Age / Lifetime from dividing by zero.
        p.Lifetime = std::max(Lifetime, 0.001f);
        p.Size = StartSize;
        particles.push_back(p);
    }

    void ParticleSystem::Emit(int count)
    {
        for (int i = 0; i < count; ++i)
            Spawn();
    }

    void ParticleSystem::Simulate(float dt)
    {
        if (dt <= 0.0f)
            return;
        glm::vec3 gravity(0.0f, -9.81f * Gravity, 0.0f);
        // Local particles are turned by the object's matrix when drawn, so gravity is first turned
        // the other way to end up pointing down in the world.
        if (!WorldSpace)
            gravity = glm::inverse(GetTransform().Rotation()) * gravity;
        for (size_t i = 0; i < particles.size();)
        {
            Particle& p = particles[i];
            p.Age += dt;
            if (p.Age >= p.Lifetime)
            {
                p = particles.back();  // order does not matter for alpha-faded particles
                particles.pop_back();
                // i stays put, so the particle just moved into this slot is still updated in this
                // step.
                continue;
            }
            // Velocity changes before position: from rest with Gravity 1 and dt 0.1, velocity
            // becomes -0.981 and the particle drops 0.0981 in the same step.
            p.Velocity += gravity * dt;
            p.Position += p.Velocity * dt;
            p.Size = StartSize + (EndSize - StartSize) * (p.Age / p.Lifetime);
            ++i;
        }
        if (!playing)
            return;
        float before = cycleTime;
        cycleTime += dt;
        // The range leaves out before and includes cycleTime, so a burst on a frame boundary fires
        // once: at time 0.5 it fires in the step from 0.4 to 0.5, not in the next.
        for (const auto& burst : Bursts)
            if (burst.Time > before && burst.Time <= cycleTime)
                Emit(burst.Count);
        // Carries the fraction between frames. Rate 10 at dt 0.016 adds 0.16 per frame, so the
        // seventh reaches 1.12, emits one particle and keeps 0.12. Casting to int each frame
        // without the carry would emit none.
        emitCarry += Rate * dt;
        int due = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(due);
        Emit(due);
        if (cycleTime >= Duration)
        {
            // A Duration of 0 cannot loop, since fmod by zero gives NaN; it ends playback after
            // one step instead.
            if (Looping && Duration > 0.0f)
            {
                // Keeps the overshoot so that cycles do not drift: with Duration 1, 1.02 becomes
                // 0.02. Bursts up to 0.02 fire now, as the next step begins after them.
                cycleTime = std::fmod(cycleTime, Duration);
                for (const auto& burst : Bursts)
                    if (burst.Time <= cycleTime)
                        Emit(burst.Count);
            }
            else
                playing = false;
        }
    }

    void ParticleSystem::Update() { Simulate(GetWorld().GetTime().DeltaTime()); }

    const std::shared_ptr<Material>& ParticleSystem::SharedMaterial() const
    {
        if (!material)
        {
            // Built once on first use and shared by every system without a material of its own, so
            // editing it changes them all. The member is mutable so that this const method can
            // store it and return a reference.
            static const std::shared_ptr<Material> shared = []
            {
                auto m = Material::Create(MaterialKind::Unlit);
                m->SetTransparent(true);
                m->DoubleSided = true;
                m->Name = "Particle";
                return m;
            }();
            material = shared;
        }
        return material;
    }

    void ParticleSystem::AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& cameraRight, const glm::vec3& cameraUp) const
    {
        const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
        for (const Particle& p : particles)
        {
            glm::vec3 center = WorldSpace ? p.Position : glm::vec3(toWorld * glm::vec4(p.Position, 1.0f));
            // A particle shrunk to nothing, or below zero by a negative EndSize, adds no vertices.
            float half = p.Size * 0.5f;
            if (half <= 0.0f)
                continue;
            // Both camera vectors should have unit length, or the quad will not be Size across.
            glm::vec3 r = cameraRight * half, u = cameraUp * half;
            Color c = Color::Lerp(StartColor, EndColor, p.Age / p.Lifetime);
            glm::vec4 color(c.r, c.g, c.b, c.a);
            DynamicVertex v0{center - r - u, color, {0, 1}}, v1{center + r - u, color, {1, 1}}, v2{center + r + u, color, {1, 0}},
                v3{center - r + u, color, {0, 0}};
            // Writes two triangles as six plain vertices without indices; v0 and v2 are the shared
            // diagonal. In the uvs, v is 0 at the top edge and 1 at the bottom.
            out.insert(out.end(), {v0, v2, v1, v0, v3, v2});
        }
    }

    void ParticleSystem::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).Particles, this); }
    // Particles and the playing state are left as they are; only the registry entry goes.
    void ParticleSystem::OnDisable() { RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).Particles, this); }
}
