#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Engine
{
    class Material;
    class Texture;
    struct DynamicVertex;

    // A billboard that always faces the camera (icons over heads, pickups, markers).
    class SpriteRenderer : public Component
    {
    public:
        // Designer fields: "size", "color", "pivot".
        glm::vec2 Size{1.0f, 1.0f};
        Color SpriteColor{1, 1, 1, 1};
        glm::vec2 Pivot{0.5f, 0.5f};  // 0,0 = bottom-left corner sits on the object

        static void Reflect(TypeBuilder<SpriteRenderer>& type)
        {
            type.Field("size", &SpriteRenderer::Size).Field("color", &SpriteRenderer::SpriteColor).Field("pivot", &SpriteRenderer::Pivot);
        }

        // Unlit, alpha-blended, textured with Sprite if set.
        const std::shared_ptr<Material>& SharedMaterial() const;
        void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
        void SetSprite(std::shared_ptr<Texture> texture);

        void AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& cameraRight, const glm::vec3& cameraUp) const;

        void OnEnable() override;
        void OnDisable() override;

    private:
        mutable std::shared_ptr<Material> material;
    };
}
