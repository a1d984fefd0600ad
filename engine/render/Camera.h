#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

namespace Engine
{
    class MeshRenderer;
    class World;

    struct PostProcessSettings
    {
        float Exposure = 1.0f;
        float Contrast = 1.05f;
        float Saturation = 1.1f;
        Color ColorFilter{1, 1, 1, 1};
        float VignetteIntensity = 0.25f;  // 0 = none
        float VignetteRadius = 0.75f;     // from the centre, in half-diagonals
        float VignetteSoftness = 0.45f;
    };

    template <>
    struct FieldCodec<PostProcessSettings>
    {
        static bool Read(const nlohmann::json& value, PostProcessSettings& out, FieldContext& context);
    };

    // A view of the world. Looks along its transform's forward (+Z) with +Y up and +X to the right
    // of the screen. Screen points are in pixels from the top-left corner, like input positions.
    class Camera : public Component
    {
    public:
        // Designer fields: "fieldOfView", "orthographic", "orthographicSize", "nearClip", "farClip",
        // "depth", "backgroundColor", "clearToColor", "renderScale", "postProcessing", "cullingMask",
        // "post" ({"exposure", "contrast", "saturation", "colorFilter", "vignette", "vignetteRadius", "vignetteSoftness"}).
        float FieldOfView = 60.0f;  // vertical, degrees
        bool Orthographic = false;
        float OrthographicSize = 5.0f;  // half the view height in world units
        float NearClip = 0.3f;
        float FarClip = 1000.0f;
        int Depth = 0;  // cameras draw in increasing depth; later ones over earlier ones
        Color BackgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
        bool ClearToColor = false;  // otherwise the sky is drawn behind everything
        float RenderScale = 1.0f;   // below 1: draw smaller, then scale up
        bool PostProcessing = false;
        PostProcessSettings Post;
        int32_t CullingMask = -1;  // layers drawn

        static void Reflect(TypeBuilder<Camera>& type);

        glm::mat4 ViewMatrix() const;
        glm::mat4 ProjectionMatrix(float aspect) const;
        glm::mat4 ViewProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
        Frustum GetFrustum(float aspect) const { return Frustum(ViewProjectionMatrix(aspect)); }

        // x, y in pixels from the top-left; z = distance in front of the camera (negative behind).
        glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;
        // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
        glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, int width, int height) const;
        Ray ScreenPointToRay(const glm::vec2& screen, int width, int height) const;

        bool CanSee(const Bounds& bounds, float aspect) const { return CachedFrustum(aspect).Intersects(bounds); }
        // Whether any active camera of the world sees this renderer at the given screen aspect.
        static bool VisibleToAnyCamera(World& world, const MeshRenderer& renderer, float aspect);
        // Whether any active camera that draws the layer sees these bounds.
        static bool AnyCameraSees(World& world, const Bounds& bounds, int layer, float aspect);
        // The camera tagged "MainCamera", else the first active one; null if none.
        static Camera* Main(World& world);

        void OnEnable() override;
        void OnDisable() override;

    private:
        // Many visibility questions a frame, few cameras: the frustum is kept until the camera,
        // its lens or the aspect changes.
        const Frustum& CachedFrustum(float aspect) const;

        struct FrustumKey
        {
            glm::mat4 World{0.0f};
            float Aspect = 0.0f, FieldOfView = 0.0f, OrthographicSize = 0.0f, NearClip = 0.0f, FarClip = 0.0f;
            bool Orthographic = false;
            bool operator==(const FrustumKey&) const = default;
        };
        mutable FrustumKey frustumKey;
        mutable Frustum frustum;
    };
}
