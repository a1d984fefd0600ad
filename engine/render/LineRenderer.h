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
    struct DynamicVertex;

    // A camera-facing ribbon through a list of points (aim lines, paths, lasers).
    class LineRenderer : public Component
    {
    public:
        // Designer fields: "points", "width", "color", "endColor", "worldSpace", "loop".
        std::vector<glm::vec3> Points;
        float Width = 0.1f;
        Color StartColor{1, 1, 1, 1};
        Color EndColor{1, 1, 1, 1};
        bool WorldSpace = true;  // otherwise points are in this object's space
        bool Loop = false;

        static void Reflect(TypeBuilder<LineRenderer>& type);

        void SetColor(const Color& color) { StartColor = EndColor = color; }
        // Unlit and alpha-blended unless replaced.
        const std::shared_ptr<Material>& SharedMaterial() const;
        void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

        // Two triangles per segment, turned towards the eye.
        void AppendVertices(std::vector<DynamicVertex>& out, const glm::vec3& eye) const;

        void OnEnable() override;
        void OnDisable() override;

    private:
        mutable std::shared_ptr<Material> material;
    };
}
