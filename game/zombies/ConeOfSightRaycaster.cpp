#include "game/zombies/ConeOfSightRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/core/foundation/Extensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace
{
    // The cone is a flat quad around the eyes; the fragment stage keeps the part inside the fan
    // and short of the sample of its angle. Angles follow the rays: a ray at angle a (degrees)
    // points along (cos a, 0, -sin a).
    const char* coneVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
out vec3 v_Offset;
void main()
{
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_Offset = world.xyz - a_Model[3].xyz;
    gl_Position = u_ViewProjection * world;
}
)";

    const char* coneFragment = R"(
uniform float _SightDepthBuffer[256];
uniform float _StartAngle;
uniform float _SightAngle;
uniform float _MaxDistance;
in vec3 v_Offset;
layout(location = 0) out vec4 o_Color;
void main()
{
    float angle = degrees(atan(-v_Offset.z, v_Offset.x));
    float along = mod(angle - _StartAngle, 360.0);
    if (along >= _SightAngle)
        discard;
    int index = clamp(int(along / _SightAngle * 256.0), 0, 255);
    float reach = _SightDepthBuffer[index];
    if (reach < 0.0)
        reach = 1.0;
    float distance = length(v_Offset.xz) / max(_MaxDistance, 0.001);
    if (distance > reach)
        discard;
    float fade = 1.0 - 0.6 * distance;
    o_Color = vec4(_Color.rgb, _Color.a * fade);
}
)";
}

const std::shared_ptr<Engine::Shader>& ConeOfSightRaycaster::ConeShader()
{
    static const std::shared_ptr<Engine::Shader> shader = std::make_shared<Engine::Shader>("SightCone", coneVertex, coneFragment);
    return shader;
}

// The fan's own material is made while the zombie is built, not on its first frame, so what a new
// zombie costs is paid in one place.
void ConeOfSightRaycaster::Awake() { PrepareMaterial(); }

void ConeOfSightRaycaster::PrepareMaterial()
{
    m_aDepthBuffer.fill(-1.0f);
    if (Engine::GameObject* cone = ConeOfSight.Get())
    {
        if (auto* renderer = cone->GetComponent<Engine::MeshRenderer>())
        {
            coneRenderer = Engine::Ref<Engine::Component>(renderer);
            Engine::Material& material = renderer->GetMaterial();
            material.SetShader(ConeShader());
            material.SetTransparent(true);
            material.DoubleSided = true;
            material.SetFloat("_SightAngle", SightAngle);
            material.SetFloat("_MaxDistance", MaxDistance);
            material.SetFloat("_StartAngle", Yaw() - SightAngle / 2.0f);
            material.SetFloatArray("_SightDepthBuffer", m_aDepthBuffer.data(), m_aDepthBuffer.size());
            m_ConeOfSightMat = &material;
        }
    }
}

void ConeOfSightRaycaster::Start()
{
    if (m_ConeOfSightMat == nullptr)
        PrepareMaterial();
    updatesInterval = updatesPerSecond > 0.0f ? 1.0f / updatesPerSecond : 1.0f;
    m_Rotation = GetTransform().Rotation();
    StartRoutine(Sample());
}

void ConeOfSightRaycaster::FixedUpdate() { m_Rotation = GetTransform().Rotation(); }

float ConeOfSightRaycaster::Yaw() const
{
    // The heading of the transform's forward, as a yaw in [0, 360).
    glm::vec3 forward = m_Rotation * glm::vec3(0, 0, 1);
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

glm::vec3 ConeOfSightRaycaster::RayDirection(int i, float yawDegrees) const
{
    float step = SightAngle / static_cast<float>(BUFFER_SIZE);
    float angle = step * static_cast<float>(i) + yawDegrees - SightAngle / 2.0f;
    float phi = -angle * std::numbers::pi_v<float> / 180.0f;
    return {MaxDistance * std::cos(phi), 0.0f, MaxDistance * std::sin(phi)};
}

void ConeOfSightRaycaster::Update()
{
    // The fan turns with the body every frame; only the samples wait for the next pass.
    if (m_ConeOfSightMat != nullptr)
        m_ConeOfSightMat->SetFloat("_StartAngle", Yaw() - SightAngle / 2.0f);
}

bool ConeOfSightRaycaster::Seen()
{
    // The fan is only a picture: with no frame drawn it is never seen.
    if (onlyWhenSeen && !GetWorld().DrawsFrames())
        return false;
    auto* renderer = dynamic_cast<Engine::MeshRenderer*>(coneRenderer.Get());
    return !onlyWhenSeen || renderer == nullptr || Extensions::SeenByAnyCamera(*renderer);
}

void ConeOfSightRaycaster::SampleOnce()
{
    auto* physics = GetWorld().GetService<Engine::PhysicsWorld>();
    const float yaw = Yaw();
    const glm::vec3 origin = GetTransform().Position();
    // A ray can only meet what lies within MaxDistance: with nothing there every sample is a miss,
    // and the 256 rays are not cast at all. The check looks a little further than the rays reach,
    // so it holds until the eyes have moved that far.
    bool clear = physics == nullptr || MaxDistance <= 0.0f;
    if (!clear && hasClearSpot && glm::distance(origin, clearSpot) < clearSlack)
        clear = true;
    // What lies around the eyes: the rays can only meet these, so they are tested alone (the
    // broadphase is walked once per pass, not once per ray) unless there are too many to hold.
    std::array<Engine::Collider*, 16> nearby{};
    int found = 0;
    if (!clear)
    {
        found = physics->OverlapSphere(origin, MaxDistance + clearSlack, nearby, interactableLayers.Value);
        clear = found == 0;
        hasClearSpot = clear;
        clearSpot = origin;
    }
    if (clear)
    {
        m_aDepthBuffer.fill(-1.0f);
        if (m_ConeOfSightMat != nullptr)
            m_ConeOfSightMat->SetFloatArray("_SightDepthBuffer", m_aDepthBuffer.data(), m_aDepthBuffer.size());
        ++passes;
        return;
    }
    for (int i = 0; i < BUFFER_SIZE; ++i)
    {
        glm::vec3 direction = RayDirection(i, yaw);
        Engine::RaycastHit hit;
        bool struck = false;
        if (found > 0 && found < static_cast<int>(nearby.size()))
            struck = physics->RaycastAmong(origin, direction / MaxDistance, hit, MaxDistance,
                                           std::span<Engine::Collider* const>(nearby.data(), static_cast<size_t>(found)));
        else
            struck = physics->Raycast(origin, direction / MaxDistance, hit, MaxDistance, interactableLayers.Value);
        m_aDepthBuffer[static_cast<size_t>(i)] = struck ? hit.Distance / MaxDistance : -1.0f;
    }
    if (m_ConeOfSightMat != nullptr)
        m_ConeOfSightMat->SetFloatArray("_SightDepthBuffer", m_aDepthBuffer.data(), m_aDepthBuffer.size());
    ++passes;
    if (DrawDebug)
        LogSamples();
}

void ConeOfSightRaycaster::LogSamples() const
{
    int hits = 0;
    float nearest = 1.0f;
    for (float sample : m_aDepthBuffer)
        if (sample >= 0.0f)
        {
            ++hits;
            nearest = std::min(nearest, sample);
        }
    Engine::Log::Debug("Sight of " + GetGameObject().Name() + ": " + std::to_string(hits) + " of " + std::to_string(BUFFER_SIZE) +
                           " rays blocked, nearest at " + std::to_string(nearest * MaxDistance) + " m",
                       this);
}

Engine::Routine ConeOfSightRaycaster::Sample()
{
    // Cones born together sample on different frames.
    co_await Engine::WaitSeconds{GetWorld().GetRandom().Range(0.0f, updatesInterval)};
    while (true)
    {
        if (Seen())
            SampleOnce();
        co_await Engine::WaitSeconds{updatesInterval};
    }
}
