#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class Mesh;

    // Low-poly faceted primitives, centred on the origin, sized like the usual editor ones:
    // box 1, sphere diameter 1, capsule 2 tall and 1 wide, cylinder 2 tall, plane 10 x 10 facing up.
    class Primitives
    {
    public:
        static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
        // A box with its edges and corners chamfered by radius (clamped to half the smallest side).
        static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.15f);
        static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 10, int rings = 6);
        static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 8, int capRings = 2);
        static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 10);
        static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 10);
        static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 1);
        static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.15f, int segments = 12, int sides = 6);
        // Surface of revolution round Y of profile points (radius, y), listed bottom to top.
        static std::shared_ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments, const std::string& name);

        // Shared default-sized mesh by name ("box", "cube", "rounded_box", "sphere", "capsule",
        // "cylinder", "cone", "plane", "quad", "torus"; any case). Null for an unknown name.
        // Round ones come with a LowDetail stand-in of at most two thirds of the triangles.
        static std::shared_ptr<Mesh> Get(const std::string& name);
        static bool IsKnown(const std::string& name);
        static std::vector<std::string> Names();
    };
}
