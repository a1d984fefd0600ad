#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>

namespace Engine
{
    class Shader;
}

// Samples the ground around a zombie's eyes with a fan of horizontal rays a few times a second
// and hands the hit distances (fractions of MaxDistance, -1 for no hit) to the sight cone's
// material, which draws the cone cut short where the rays met something.
class ConeOfSightRaycaster : public Engine::Component
{
public:
    static constexpr int BUFFER_SIZE = 256;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    const std::array<float, BUFFER_SIZE>& Samples() const { return m_aDepthBuffer; }
    Engine::Material* ConeMaterial() const { return m_ConeOfSightMat; }
    int SamplingPasses() const { return passes; }
    // The direction ray i is cast in for a transform yaw of yawDegrees.
    glm::vec3 RayDirection(int i, float yawDegrees) const;
    // The shader the cone's material is drawn with.
    static const std::shared_ptr<Engine::Shader>& ConeShader();

    static void Reflect(Engine::TypeBuilder<ConeOfSightRaycaster>& type)
    {
        type.Field("updatesPerSecond", &ConeOfSightRaycaster::updatesPerSecond)
            .Field("interactableLayers", &ConeOfSightRaycaster::interactableLayers)
            .Field("ConeOfSight", &ConeOfSightRaycaster::ConeOfSight)
            .Field("SightAngle", &ConeOfSightRaycaster::SightAngle)
            .Field("MaxDistance", &ConeOfSightRaycaster::MaxDistance)
            .Field("DrawDebug", &ConeOfSightRaycaster::DrawDebug)
            .Field("onlyWhenSeen", &ConeOfSightRaycaster::onlyWhenSeen);
    }

private:
    Engine::Routine Sample();
    void SampleOnce();
    void PrepareMaterial();
    // With DrawDebug on, each pass that casts rays is logged.
    void LogSamples() const;
    bool Seen();
    float Yaw() const;

    float updatesPerSecond = 5.0f;
    Engine::LayerMask interactableLayers;
    Engine::Ref<Engine::GameObject> ConeOfSight;
    float SightAngle = 90.0f;
    float MaxDistance = 5.0f;
    bool DrawDebug = false;
    // A cone no camera sees keeps its last samples: a crowd off screen casts no rays.
    bool onlyWhenSeen = true;

    glm::quat m_Rotation{1, 0, 0, 0};
    std::array<float, BUFFER_SIZE> m_aDepthBuffer{};
    Engine::Material* m_ConeOfSightMat = nullptr;
    Engine::Ref<Engine::Component> coneRenderer;
    float updatesInterval = 0.2f;
    // Where the last look around found nothing within MaxDistance + clearSlack.
    static constexpr float clearSlack = 1.5f;
    glm::vec3 clearSpot{0.0f};
    bool hasClearSpot = false;
    int passes = 0;
};
