#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine
{
    // Writes straight into out: keys that are absent keep their present values, and settings read
    // before a failing one stay changed.
    bool FieldCodec<PostProcessSettings>::Read(const nlohmann::json& value, PostProcessSettings& out, FieldContext& context)
    {
        if (!value.is_object())
            return context.Error = "expected an object of post-processing settings, found " + Detail::Describe(value), false;
        for (const auto& [key, item] : value.items())
        {
            float* number = key == "exposure"           ? &out.Exposure
                            : key == "contrast"         ? &out.Contrast
                            : key == "saturation"       ? &out.Saturation
                            : key == "vignette"         ? &out.VignetteIntensity
                            : key == "vignetteRadius"   ? &out.VignetteRadius
                            : key == "vignetteSoftness" ? &out.VignetteSoftness
                                                        : nullptr;
            bool ok = number != nullptr      ? FieldCodec<float>::Read(item, *number, context)
                      : key == "colorFilter" ? FieldCodec<Color>::Read(item, out.ColorFilter, context)
                                             : (context.Error = "unknown setting '" + key + "'", false);
            if (!ok)
            {
                // Prefixes the setting's name, so a bad exposure value is reported as
                // "post.exposure: " followed by the reason.
                context.Error = "post." + key + ": " + context.Error;
                return false;
            }
        }
        return true;
    }

    void Camera::Reflect(TypeBuilder<Camera>& type)
    {
        type.Field("fieldOfView", &Camera::FieldOfView)
            .Field("orthographic", &Camera::Orthographic)
            .Field("orthographicSize", &Camera::OrthographicSize)
            .Field("nearClip", &Camera::NearClip)
            .Field("farClip", &Camera::FarClip)
            .Field("depth", &Camera::Depth)
            .Field("backgroundColor", &Camera::BackgroundColor)
            .Field("clearToColor", &Camera::ClearToColor)
            .Field("renderScale", &Camera::RenderScale)
            .Field("postProcessing", &Camera::PostProcessing)
            .Field("cullingMask", &Camera::CullingMask)
            .Field("post", &Camera::Post);
    }

    glm::mat4 Camera::ViewMatrix() const
    {
        const Transform& t = GetTransform();
        // Rigid part only: a scaled camera should not squash the view. The Z flip turns the
        // transform's +Z forward into GL's -Z, keeping +X on the right of the screen.
        glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
        // A point 5 units ahead of the camera has z = 5 after the inverse and -5 after the flip.
        return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
    }

    glm::mat4 Camera::ProjectionMatrix(float aspect) const
    {
        // These limits keep the matrix invertible: aspect and near stay above zero, and far stays
        // beyond near.
        aspect = std::max(aspect, 1e-4f);
        float nearClip = std::max(NearClip, 1e-4f);
        float farClip = std::max(FarClip, nearClip + 1e-3f);
        if (Orthographic)
        {
            // OrthographicSize is half the visible height: size 5 at aspect 2 shows -10 to 10
            // across and -5 to 5 up.
            float h = OrthographicSize, w = h * aspect;
            return glm::ortho(-w, w, -h, h, nearClip, farClip);
        }
        return glm::perspective(glm::radians(std::clamp(FieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
    }

    glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const
    {
        float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
        glm::vec4 clip = ProjectionMatrix(aspect) * view;
        // A point in the camera's own plane has w = 0 in perspective; a tiny value replaces it to
        // avoid dividing by zero.
        float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
        glm::vec2 ndc = glm::vec2(clip) / w;
        // NDC y points up and screen y down, hence the flip: in an 800x600 view NDC (0, 0) lands
        // on (400, 300) and y = 1 on row 0. The z result is negative for points behind the camera.
        return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (0.5f - ndc.y * 0.5f) * static_cast<float>(height), -view.z};
    }

    glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, int width, int height) const
    {
        Ray ray = ScreenPointToRay(glm::vec2(screen), width, height);
        // The ray direction is not unit-length along forward in perspective; scale to depth.
        glm::vec3 forward = GetTransform().Forward();
        float along = glm::dot(ray.Direction, forward);
        // An orthographic ray starts on the near plane, so that distance is taken off the depth. A
        // perspective ray starts at the eye and slants: with along = 0.8, depth 4 lies 5 units
        // down the ray.
        if (Orthographic)
            return ray.Origin + ray.Direction * (screen.z - NearClip);
        return ray.Origin + ray.Direction * (screen.z / std::max(along, 1e-6f));
    }

    Ray Camera::ScreenPointToRay(const glm::vec2& screen, int width, int height) const
    {
        float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
        glm::vec2 ndc(screen.x / static_cast<float>(std::max(width, 1)) * 2.0f - 1.0f,
                      1.0f - screen.y / static_cast<float>(std::max(height, 1)) * 2.0f);
        // Undoes the projection for the pixel at the near and far planes; the line through those
        // two points is the ray.
        glm::mat4 inverse = glm::inverse(ViewProjectionMatrix(aspect));
        glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
        glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
        glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
        if (Orthographic)
            return {a, GetTransform().Forward()};
        // Perspective rays start at the eye so distances along them are from the camera.
        return {GetTransform().Position(), glm::normalize(b - a)};
    }

    bool Camera::VisibleToAnyCamera(World& world, const MeshRenderer& renderer, float aspect)
    {
        return AnyCameraSees(world, renderer.WorldBounds(), renderer.GetGameObject().Layer(), aspect);
    }

    bool Camera::AnyCameraSees(World& world, const Bounds& bounds, int layer, float aspect)
    {
        for (Camera* camera : RenderRegistry::Of(world).Cameras)
            if (camera->IsActiveAndEnabled() && (camera->CullingMask & (1 << layer)) != 0 && camera->CanSee(bounds, aspect))
                return true;
        return false;
    }

    const Frustum& Camera::CachedFrustum(float aspect) const
    {
        const FrustumKey key{GetTransform().LocalToWorldMatrix(), aspect, FieldOfView, OrthographicSize, NearClip, FarClip, Orthographic};
        if (!(key == frustumKey))
        {
            frustumKey = key;
            frustum = GetFrustum(aspect);
        }
        return frustum;
    }

    // An active camera tagged MainCamera wins at once, whatever its depth. Otherwise the lowest
    // Depth is chosen, with ties going to the earlier one in the list, and the result is null when
    // no camera is active.
    Camera* Camera::Main(World& world)
    {
        Camera* first = nullptr;
        for (Camera* camera : RenderRegistry::Of(world).Cameras)
        {
            if (!camera->IsActiveAndEnabled())
                continue;
            if (camera->GetGameObject().CompareTag("MainCamera"))
                return camera;
            if (first == nullptr || camera->Depth < first->Depth)
                first = camera;
        }
        return first;
    }

    // The registry stores plain pointers, so OnDisable has to take out what OnEnable put in.
    void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).Cameras, this); }
    void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).Cameras, this); }
}
