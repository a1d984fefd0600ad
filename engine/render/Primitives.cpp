/*
 * Generates the built-in shapes and hands them out by name. Boxes, planes and tori are assembled
 * from quads, while spheres, capsules, cylinders and cones are profiles spun round the Y axis by
 * Lathe. The generators do not track winding: they give MeshBuilder a point behind the surface,
 * and it turns each face away from that. Get builds a named shape on first request, gives some of
 * them a coarser LowDetail mesh, and returns the same shared object from then on.
 */
#include "engine/render/Primitives.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace Engine
{
    namespace
    {
        constexpr float Pi = 3.14159265358979f;

        // Sets components by axis number, so one loop can serve x, y and z. a, b and k must be 0,
        // 1 and 2 in some order, because p starts out uninitialised.
        glm::vec3 Axes(int a, float va, int b, float vb, int k, float vk)
        {
            glm::vec3 p;
            p[a] = va;
            p[b] = vb;
            p[k] = vk;
            return p;
        }

        std::string Lower(const std::string& text)
        {
            std::string out = text;
            // The lambda takes unsigned char because tolower is undefined for negative char
            // values.
            std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return out;
        }
    }

    std::shared_ptr<Mesh> Primitives::Box(const glm::vec3& size) { return RoundedBox(size, 0.0f); }

    std::shared_ptr<Mesh> Primitives::RoundedBox(const glm::vec3& size, float radius)
    {
        glm::vec3 h = glm::abs(size) * 0.5f;
        // The radius cannot exceed half the shortest side. For size 1 and radius 0.1, h is 0.5 and
        // c is 0.4, so each face sits at 0.5 and spans -0.4 to 0.4. At the limit c reaches 0 on
        // the shortest axis, and AddTriangle drops the faces that collapse.
        float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
        glm::vec3 c = h - glm::vec3(r);
        MeshBuilder builder;
        const glm::vec3 inside(0.0f);
        for (int a = 0; a < 3; ++a)
        {
            // u and v are the two axes that span the face, and s picks one of the two opposite
            // faces across axis a.
            int u = (a + 1) % 3, v = (a + 2) % 3;
            for (float s : {-1.0f, 1.0f})
                builder.AddQuadFacingAway(Axes(a, s * h[a], u, -c[u], v, -c[v]), Axes(a, s * h[a], u, c[u], v, -c[v]),
                                          Axes(a, s * h[a], u, c[u], v, c[v]), Axes(a, s * h[a], u, -c[u], v, c[v]), inside);
        }
        if (r > 0.0f)
        {
            // Chamfer strips along the 12 edges, then a triangle at each of the 8 corners.
            for (int a = 0; a < 3; ++a)
            {
                // For each a, the four sign pairs give the four edges parallel to axis k. With h
                // 0.5 and c 0.4 a strip runs from (0.5, 0.4) to (0.4, 0.5) in the a, b plane, so
                // it meets both neighbouring faces exactly at their borders.
                int b = (a + 1) % 3, k = (a + 2) % 3;
                for (float sa : {-1.0f, 1.0f})
                    for (float sb : {-1.0f, 1.0f})
                        builder.AddQuadFacingAway(Axes(a, sa * h[a], b, sb * c[b], k, -c[k]), Axes(a, sa * h[a], b, sb * c[b], k, c[k]),
                                                  Axes(a, sa * c[a], b, sb * h[b], k, c[k]), Axes(a, sa * c[a], b, sb * h[b], k, -c[k]),
                                                  inside);
            }
            // Each triangle joins the nearest corners of the three faces that meet there, closing
            // the gap left between three strips.
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f})
                        builder.AddTriangleFacingAway({sx * h.x, sy * c.y, sz * c.z}, {sx * c.x, sy * h.y, sz * c.z},
                                                      {sx * c.x, sy * c.y, sz * h.z}, inside);
        }
        return builder.Build(r > 0.0f ? "rounded_box" : "box");
    }

    // Spins the profile, points of (radius, height), round the Y axis. Neighbouring points form a
    // band of segments quads, with v following the order of the points.
    std::shared_ptr<Mesh> Primitives::Lathe(const std::vector<glm::vec2>& profile, int segments, const std::string& name)
    {
        segments = std::max(segments, 3);
        MeshBuilder builder;
        // With fewer than two points there is no band, so the caller gets an empty named mesh and
        // not null.
        if (profile.size() < 2)
            return builder.Build(name);
        float minY = profile.front().y, maxY = profile.front().y;
        for (const auto& p : profile)
        {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The profile is convex, so its middle on the axis is inside every face.
        const glm::vec3 inside(0.0f, (minY + maxY) * 0.5f, 0.0f);
        auto point = [&](size_t i, int j)
        {
            // The modulo brings the last column back to angle 0, so its positions equal the first
            // column's bit for bit and the seam has no crack. u is not wrapped and still reaches 1
            // there.
            float angle = 2.0f * Pi * static_cast<float>(j % segments) / static_cast<float>(segments);
            return glm::vec3(profile[i].x * std::cos(angle), profile[i].y, profile[i].x * std::sin(angle));
        };
        for (size_t i = 0; i + 1 < profile.size(); ++i)
        {
            // v goes by point number, not by distance: the four points of a cylinder get 0, 1/3,
            // 2/3 and 1.
            float v0 = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
            float v1 = static_cast<float>(i + 1) / static_cast<float>(profile.size() - 1);
            for (int j = 0; j < segments; ++j)
            {
                float u0 = static_cast<float>(j) / static_cast<float>(segments),
                      u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
                glm::vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
                // A point on the axis shrinks its whole ring to one spot. There a equals b at the
                // bottom, or d equals c at the top, so one triangle replaces the quad. Two points
                // on the axis make no surface at all.
                bool bottomPole = profile[i].x <= 0.0f, topPole = profile[i + 1].x <= 0.0f;
                if (bottomPole && topPole)
                    continue;
                if (bottomPole)
                    builder.AddTriangleFacingAway(a, c, d, inside, {u0, v0}, {u1, v1}, {u0, v1});
                else if (topPole)
                    builder.AddTriangleFacingAway(a, b, d, inside, {u0, v0}, {u1, v0}, {u0, v1});
                else
                {
                    builder.AddTriangleFacingAway(a, b, c, inside, {u0, v0}, {u1, v0}, {u1, v1});
                    builder.AddTriangleFacingAway(a, c, d, inside, {u0, v0}, {u1, v1}, {u0, v1});
                }
            }
        }
        return builder.Build(name);
    }

    std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings)
    {
        // A single ring would leave only the two poles, and Lathe skips a band between poles.
        rings = std::max(rings, 2);
        std::vector<glm::vec2> profile;
        for (int k = 0; k <= rings; ++k)
        {
            float phi = Pi * static_cast<float>(k) / static_cast<float>(rings);
            // The end radii are set to exactly 0 because sin(Pi) is slightly off in float, and
            // Lathe recognises poles by a radius of 0 or less. With 4 rings, phi runs through 0,
            // 45, 90, 135 and 180 degrees from bottom to top.
            profile.push_back({k == 0 || k == rings ? 0.0f : radius * std::sin(phi), -radius * std::cos(phi)});
        }
        return Lathe(profile, segments, "sphere");
    }

    std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int capRings)
    {
        capRings = std::max(capRings, 1);
        // height includes both caps: radius 0.5 and height 2 leave body at 0.5, a straight part
        // from -0.5 to 0.5. A height under twice the radius gives body 0 and so a sphere of the
        // full radius.
        float body = std::max(0.0f, height * 0.5f - radius);
        std::vector<glm::vec2> profile;
        for (int k = 0; k <= capRings; ++k)
        {
            float phi = 0.5f * Pi * static_cast<float>(k) / static_cast<float>(capRings);
            profile.push_back({k == 0 ? 0.0f : radius * std::sin(phi), -body - radius * std::cos(phi)});
        }
        // k = 0 repeats the widest ring at +body, which forms the straight side. When body is 0
        // that point would duplicate the last one of the lower cap, so it is skipped.
        for (int k = body > 0.0f ? 0 : 1; k <= capRings; ++k)
        {
            float phi = 0.5f * Pi + 0.5f * Pi * static_cast<float>(k) / static_cast<float>(capRings);
            profile.push_back({k == capRings ? 0.0f : radius * std::sin(phi), body - radius * std::cos(phi)});
        }
        return Lathe(profile, segments, "capsule");
    }

    std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments)
    {
        float h = height * 0.5f;
        // The first and last bands are the flat caps and the middle one is the side. Their normals
        // differ, so the rims stay sharp after welding.
        return Lathe({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments, "cylinder");
    }

    std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments)
    {
        float h = height * 0.5f;
        return Lathe({{0.0f, -h}, {radius, -h}, {0.0f, h}}, segments, "cone");
    }

    std::shared_ptr<Mesh> Primitives::Plane(float size, int divisions)
    {
        divisions = std::max(divisions, 1);
        MeshBuilder builder;
        // For size 10 and 4 divisions, step is 2.5 and start -5, so cells begin at -5, -2.5, 0 and
        // 2.5.
        float step = size / static_cast<float>(divisions), start = -size * 0.5f;
        for (int x = 0; x < divisions; ++x)
            for (int z = 0; z < divisions; ++z)
            {
                float x0 = start + step * static_cast<float>(x), z0 = start + step * static_cast<float>(z);
                // The inside point lies below the cell, which turns it to face +Y. Each cell has
                // its own uvs from 0 to 1, so a texture repeats per cell and neighbouring cells
                // share no vertices.
                builder.AddQuadFacingAway({x0, 0, z0}, {x0 + step, 0, z0}, {x0 + step, 0, z0 + step}, {x0, 0, z0 + step}, {x0, -1, z0});
            }
        return builder.Build("plane");
    }

    std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides)
    {
        segments = std::max(segments, 3);
        sides = std::max(sides, 3);
        MeshBuilder builder;
        auto point = [&](int i, int j)
        {
            // theta goes round the ring and phi round the tube. As in Lathe, the modulo makes the
            // last row and column land exactly on the first.
            float theta = 2.0f * Pi * static_cast<float>(i % segments) / static_cast<float>(segments);
            float phi = 2.0f * Pi * static_cast<float>(j % sides) / static_cast<float>(sides);
            glm::vec3 radial(std::cos(theta), 0.0f, std::sin(theta));
            return radial * (radius + tube * std::cos(phi)) + glm::vec3(0, tube * std::sin(phi), 0);
        };
        for (int i = 0; i < segments; ++i)
        {
            // The inside point is the tube's centre line at the middle of this segment. The origin
            // would not do: it lies in the hole, and the faces round the hole must look towards
            // it.
            float mid = 2.0f * Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            glm::vec3 inside = glm::vec3(std::cos(mid), 0.0f, std::sin(mid)) * radius;
            for (int j = 0; j < sides; ++j)
                builder.AddQuadFacingAway(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), inside);
        }
        return builder.Build("torus");
    }

    std::shared_ptr<Mesh> Primitives::Get(const std::string& name)
    {
        static std::map<std::string, std::shared_ptr<Mesh>> cache;
        // Case and aliases are resolved before the lookup, so "Cube" and "box" return the same
        // mesh. The cache holds strong references, so a mesh lives on without users, and editing
        // one changes it for everyone who got it.
        std::string key = Lower(name);
        if (key == "cube")
            key = "box";
        if (key == "roundedbox")
            key = "rounded_box";
        if (auto found = cache.find(key); found != cache.end())
            return found->second;
        std::shared_ptr<Mesh> mesh;
        if (key == "box")
            mesh = Box();
        else if (key == "rounded_box")
        {
            mesh = RoundedBox();
            // The plain box has 12 triangles, against 44 for a rounded one: 12 on faces, 24 on
            // edges and 8 at corners.
            mesh->LowDetail = Box();
        }
        else if (key == "sphere")
        {
            mesh = Sphere();
            // 6 segments and 4 rings come to 36 triangles: 6 at each pole and 12 in each of the
            // two middle bands.
            mesh->LowDetail = Sphere(0.5f, 6, 4);
        }
        else if (key == "capsule")
        {
            mesh = Capsule();
            // With one cap ring each cap becomes a six-sided cone, but the ends stay at -1 and 1,
            // so the full height is kept.
            mesh->LowDetail = Capsule(0.5f, 2.0f, 6, 1);
        }
        else if (key == "cylinder")
        {
            mesh = Cylinder();
            mesh->LowDetail = Cylinder(0.5f, 2.0f, 6);
        }
        else if (key == "cone")
        {
            mesh = Cone();
            mesh->LowDetail = Cone(0.5f, 1.0f, 6);
        }
        else if (key == "plane")
            mesh = Plane();
        else if (key == "quad")
        {
            MeshBuilder builder;  // 1 x 1, facing -Z like a sprite card
            // In the order given the corners would face +Z; the inside point at +Z makes both
            // triangles flip.
            builder.AddQuadFacingAway({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
            mesh = builder.Build("quad");
        }
        else if (key == "torus")
        {
            mesh = Torus();
            mesh->LowDetail = Torus(0.5f, 0.15f, 8, 6);  // fewer sides would poke out of the bounds
        }
        else
            return nullptr;
        // Unknown names have already returned, so the cache never holds a null mesh.
        cache[key] = mesh;
        return mesh;
    }

    bool Primitives::IsKnown(const std::string& name)
    {
        std::string key = Lower(name);
        for (const auto& known : Names())
            if (known == key)
                return true;
        // Aliases are accepted here but left out of Names, so the list in a load error shows each
        // shape once.
        return key == "cube" || key == "roundedbox";
    }

    // Has to match the branches in Get, in lower case: a name listed here without a branch would
    // pass IsKnown and then give a null mesh.
    std::vector<std::string> Primitives::Names()
    {
        return {"box", "rounded_box", "sphere", "capsule", "cylinder", "cone", "plane", "quad", "torus"};
    }
}
