/*
 * Turns a list of points into flat quads that face the viewer, one per segment. AppendVertices
 * depends on the eye position, so its output has to be rebuilt when the eye moves. The component
 * is in the world's line registry only between OnEnable and OnDisable.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderRegistry.h"

namespace Engine
{
    void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type)
    {
        type.Field("points", &LineRenderer::Points)
            .Field("width", &LineRenderer::Width)
            .Field("color", &LineRenderer::StartColor)
            .Field("endColor", &LineRenderer::EndColor)
            .Field("worldSpace", &LineRenderer::WorldSpace)
            .Field("loop", &LineRenderer::Loop);
    }

    // The default is kept in the member on first use, so a reference can be returned. Setting a
    // null material brings the default back on the next call.
    const std::shared_ptr<Material>& LineRenderer::SharedMaterial() const
    {
        if (!material)
        {
            // One instance serves all lines without their own material, so changing it changes
            // them all.
            static const std::shared_ptr<Material> shared = []
            {
                auto m = Material::Create(MaterialKind::Unlit);
                m->SetTransparent(true);
                m->DoubleSided = true;
                m->Name = "Line";
                return m;
            }();
            material = shared;
        }
        return material;
    }

    void LineRenderer::AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& eye) const
    {
        size_t count = Points.size();
        if (count < 2)
            return;
        const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
        // The modulo lets the closing segment of a loop run from the last point back to point 0.
        auto point = [&](size_t i) { return WorldSpace ? Points[i % count] : glm::vec3(toWorld * glm::vec4(Points[i % count], 1.0f)); };
        size_t segments = Loop ? count : count - 1;
        float half = Width * 0.5f;
        for (size_t i = 0; i < segments; ++i)
        {
            glm::vec3 a = point(i), b = point(i + 1);
            glm::vec3 along = b - a;
            // Perpendicular to both the segment and the direction to the eye, which turns the
            // quad's flat side to the viewer.
            glm::vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
            float length = glm::length(side);
            // The cross product vanishes when the two points coincide or the segment points
            // straight at the eye; dividing by it would give invalid vertices.
            if (length < 1e-8f)
                continue;
            side *= half / length;
            // The gradient goes by segment number, not distance: with 4 segments, the second runs
            // from 0.25 to 0.5 however long it is.
            float ta = static_cast<float>(i) / static_cast<float>(segments), tb = static_cast<float>(i + 1) / static_cast<float>(segments);
            Color ca = Color::Lerp(StartColor, EndColor, ta), cb = Color::Lerp(StartColor, EndColor, tb);
            glm::vec4 va(ca.r, ca.g, ca.b, ca.a), vb(cb.r, cb.g, cb.b, cb.a);
            DynamicVertex v0{a - side, va, {ta, 0}}, v1{a + side, va, {ta, 1}}, v2{b + side, vb, {tb, 1}}, v3{b - side, vb, {tb, 0}};
            out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        }
    }

    void LineRenderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).Lines, this); }
    void LineRenderer::OnDisable() { RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).Lines, this); }
}
