/*
 * Turns a sprite component into two camera-facing triangles in world space, supplies their
 * material, and keeps the component in its world's sprite list while it is enabled.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderRegistry.h"

namespace Engine
{
    const std::shared_ptr<Material>& SpriteRenderer::SharedMaterial() const
    {
        // Sprites with no material of their own share one default, so it must not be edited for a
        // single sprite.
        if (!material)
        {
            static const std::shared_ptr<Material> shared = []
            {
                auto m = Material::Create(MaterialKind::Unlit);
                m->SetTransparent(true);
                m->DoubleSided = true;
                m->Name = "Sprite";
                return m;
            }();
            material = shared;
        }
        return material;
    }

    void SpriteRenderer::SetSprite(std::shared_ptr<Texture> texture)
    {
        // Cloned so that the new texture does not show on other sprites using the same material.
        auto own = SharedMaterial()->Clone();
        own->SetMainTexture(std::move(texture));
        material = own;
    }

    void SpriteRenderer::AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& cameraRight, const glm::vec3& cameraUp) const
    {
        const Transform& t = GetTransform();
        glm::vec3 scale = t.LossyScale();
        glm::vec3 right = cameraRight * (Size.x * scale.x), up = cameraUp * (Size.y * scale.y);
        // With a width of 2 and pivot 0.5 the corner starts 1 left of the position, which centres
        // the quad.
        glm::vec3 origin = t.Position() - right * Pivot.x - up * Pivot.y;
        glm::vec4 c(SpriteColor.r, SpriteColor.g, SpriteColor.b, SpriteColor.a);
        // V is 1 at the bottom because textures store their top row first.
        DynamicVertex v0{origin, c, {0, 1}}, v1{origin + right, c, {1, 1}}, v2{origin + right + up, c, {1, 0}}, v3{origin + up, c, {0, 0}};
        out.insert(out.end(), {v0, v2, v1, v0, v3, v2});
    }

    void SpriteRenderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).Sprites, this); }
    void SpriteRenderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).Sprites, this); }
}
