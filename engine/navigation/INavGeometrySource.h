#pragma once

namespace Engine
{
    struct NavInputGeometry;

    // Anything that can describe level geometry for a navmesh build (a scene's colliders, a test fixture).
    class INavGeometrySource
    {
    public:
        virtual ~INavGeometrySource() = default;
        // Appends this source's ground triangles and obstacles, in world space.
        virtual void CollectGeometry(NavInputGeometry& out) const = 0;
    };
}
