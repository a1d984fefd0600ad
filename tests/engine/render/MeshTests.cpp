/*
 * Checks the geometry of the built-in primitives, the merging done by MeshBuilder, and the
 * messages of Mesh::Validate. The primitive tests compare counts and bounds with a table, then
 * walk the triangles to see that winding, normals and facing agree. The builder tests repeat the
 * facing check on a mirrored copy. Validate returns an empty string for a sound mesh, and the
 * tests use that as their baseline.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace Engine;

namespace
{
    struct PrimitiveCase
    {
        const char* Name;
        size_t Triangles;
        size_t Vertices;  // 4 per flat quad, 3 per lone triangle; a flat cap shares its rim
        glm::vec3 Min;
        glm::vec3 Max;
        // Whether facing can be judged from the centre of the bounds. That fails for the torus,
        // whose inner side faces its centre, and for the plane, which lies in its own centre
        // plane.
        bool Convex;
    };

    // Counts are written as sums that follow the parts of the shape. The rounded box has 6 faces
    // and 12 edge strips of two triangles plus 8 corner triangles, 44 in total, with 18 * 4 + 8 *
    // 3 = 96 vertices. Changing a default segment count means changing the matching terms.
    const PrimitiveCase Cases[] = {
        {"box", 12, 6 * 4, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {"rounded_box", 6 * 2 + 12 * 2 + 8, (6 + 12) * 4 + 8 * 3, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        // 10 segments, 6 rings: pole fans plus 4 rings of quads.
        {"sphere", 10 * 2 + 10 * 4 * 2, 10 * 2 * 3 + 10 * 4 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        // 8 segments, 2 cap rings each end, one body band.
        {"capsule", 8 * 2 + 8 * 3 * 2, 8 * 2 * 3 + 8 * 3 * 4, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        // Caps: a centre corner per triangle (each has its own uv) and 11 rim corners (the seam's two uvs).
        {"cylinder", 10 * 4, 2 * (10 + 11) + 10 * 4, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {"cone", 10 * 2, (10 + 11) + 10 * 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"plane", 2, 4, {-5, 0, -5}, {5, 0, 5}, false},
        {"torus", 12 * 6 * 2, 12 * 6 * 4, {-0.65f, -0.15f, -0.65f}, {0.65f, 0.15f, 0.65f}, false},
    };
}

TEST(Primitives, CountsBoundsAndFacetedOutwardNormals)
{
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        auto mesh = Primitives::Get(c.Name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_EQ(mesh->TriangleCount(), c.Triangles);
        EXPECT_EQ(mesh->VertexCount(), c.Vertices) << "only corners of one flat face share a vertex";
        const Bounds& b = mesh->GetBounds();
        for (int axis = 0; axis < 3; ++axis)
        {
            // Faceted round shapes may sit inside their nominal size (sphere rings miss the equator).
            EXPECT_NEAR(b.Max[axis], c.Max[axis], 0.06f) << "axis " << axis;
            EXPECT_NEAR(b.Min[axis], c.Min[axis], 0.06f) << "axis " << axis;
            // The tolerance above works in both directions. This stricter limit lets a shape fall
            // short of its nominal size but not grow past it.
            EXPECT_LE(b.Max[axis], c.Max[axis] + 1e-4f);
        }
        for (size_t i = 0; i < mesh->Indices.size(); i += 3)
        {
            const glm::vec3& p0 = mesh->Positions[mesh->Indices[i]];
            const glm::vec3& p1 = mesh->Positions[mesh->Indices[i + 1]];
            const glm::vec3& p2 = mesh->Positions[mesh->Indices[i + 2]];
            // The cross product takes its direction from the order of the corners, so comparing it
            // with the stored normals tests winding and flat shading together.
            glm::vec3 face = glm::normalize(glm::cross(p1 - p0, p2 - p0));
            for (int k = 0; k < 3; ++k)
            {
                const glm::vec3& n = mesh->Normals[mesh->Indices[i + k]];
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
                ASSERT_GT(glm::dot(n, face), 0.9999f) << "triangle " << i / 3 << " is not flat-shaded or winds against its normal";
            }
            glm::vec3 centroid = (p0 + p1 + p2) / 3.0f;
            if (c.Convex)
            {
                ASSERT_GT(glm::dot(face, centroid - b.Center()), 0.0f) << "triangle " << i / 3 << " faces inwards";
            }
        }
    }
}

TEST(Primitives, RoundShapesHaveACoarserStandInInsideTheirBounds)
{
    for (const auto& name : Primitives::Names())
    {
        SCOPED_TRACE(name);
        auto mesh = Primitives::Get(name);
        bool round = name != "box" && name != "plane" && name != "quad";
        ASSERT_EQ(mesh->LowDetail != nullptr, round);
        if (!round)
            continue;
        const Mesh& low = *mesh->LowDetail;
        EXPECT_EQ(low.Validate(), "");
        EXPECT_LE(low.TriangleCount() * 3, mesh->TriangleCount() * 2) << "two thirds of the triangles or fewer";
        EXPECT_GT(low.TriangleCount(), 0u);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Culling uses the full mesh's bounds, so the stand-in must not poke out of them.
            EXPECT_LE(low.GetBounds().Max[axis], mesh->GetBounds().Max[axis] + 1e-5f);
            EXPECT_GE(low.GetBounds().Min[axis], mesh->GetBounds().Min[axis] - 1e-5f);
        }
    }
}

TEST(Primitives, NamesAreCaseInsensitiveSharedAndUnknownOnesAreNull)
{
    // Compares the returned pointers, not the geometry: both names must lead to the same mesh
    // object.
    EXPECT_EQ(Primitives::Get("Cube"), Primitives::Get("box"));
    EXPECT_EQ(Primitives::Get("SPHERE"), Primitives::Get("sphere"));
    EXPECT_EQ(Primitives::Get("teapot"), nullptr);
    EXPECT_FALSE(Primitives::IsKnown("teapot"));
    for (const auto& name : Primitives::Names())
        EXPECT_TRUE(Primitives::IsKnown(name)) << name;
}

TEST(Primitives, ParametersShapeTheMesh)
{
    auto wide = Primitives::Box({4, 1, 2});
    EXPECT_EQ(wide->GetBounds().Size(), glm::vec3(4, 1, 2));
    // A radius past half the thinnest side is clamped rather than turning the box inside out.
    auto rounded = Primitives::RoundedBox({1, 0.2f, 1}, 5.0f);
    // Half the thinnest side is 0.1, so a radius of 5 is cut down to fit and the height stays 0.2.
    EXPECT_NEAR(rounded->GetBounds().Size().y, 0.2f, 1e-5f);
    EXPECT_EQ(rounded->Validate(), "");
    // With 3 segments and 2 rings there are just the two pole fans, 3 + 3 triangles, and no quads
    // between them.
    EXPECT_EQ(Primitives::Sphere(1.0f, 3, 2)->TriangleCount(), 6u) << "the smallest sphere is a double pyramid";
    // 4 by 4 cells of two triangles give 32.
    EXPECT_EQ(Primitives::Plane(10, 4)->TriangleCount(), 32u);
    // A capsule no taller than its width has no cylinder band.
    EXPECT_EQ(Primitives::Capsule(0.5f, 1.0f, 8, 2)->TriangleCount(), 8u * 2 + 8u * 2 * 2);
}

TEST(MeshBuilder, AppendTransformsTintsAndKeepsMirroredFacesOutward)
{
    auto box = Primitives::Get("box");
    MeshBuilder builder;
    builder.Append(*box, glm::translate(glm::mat4(1.0f), {10, 0, 0}), {1, 0, 0, 1});
    // Mirroring one axis reverses the winding of every triangle, so the builder has to swap
    // corners to keep the faces pointing outwards.
    builder.Append(*box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    auto merged = builder.Build("merged");
    EXPECT_EQ(merged->TriangleCount(), 24u);
    EXPECT_EQ(merged->GetBounds().Max.x, 10.5f);
    EXPECT_EQ(merged->Colors.front(), glm::vec4(1, 0, 0, 1));
    // The first box supplied 12 triangles, or 36 indices, so the walk starts at the mirrored copy.
    // That copy is centred on the origin, which lets the centroid itself serve as the outward
    // direction.
    for (size_t i = 36; i < merged->Indices.size(); i += 3)
    {
        const glm::vec3& a = merged->Positions[merged->Indices[i]];
        const glm::vec3& b = merged->Positions[merged->Indices[i + 1]];
        const glm::vec3& c = merged->Positions[merged->Indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "mirrored copy turned inside out";
        EXPECT_GT(glm::dot(face, merged->Normals[merged->Indices[i]]), 0.0f);
    }
}

TEST(MeshBuilder, DegenerateTrianglesAreDropped)
{
    MeshBuilder builder;
    // Three points on one line: the corners differ, yet the area is zero and there is no normal to
    // compute. The next call covers corners that coincide.
    builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    builder.AddTriangle({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(builder.TriangleCount(), 0u);
}

TEST(Mesh, ValidateNamesWhatIsWrong)
{
    struct Case
    {
        const char* What;
        // Damages a sound mesh in one way. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*Break)(Mesh&);
        const char* Expect;
    };
    const Case cases[] = {
        {"index past the end", [](Mesh& m) { m.Indices[2] = 99; }, "index 99"},
        {"ragged index list", [](Mesh& m) { m.Indices.pop_back(); }, "multiple of 3"},
        {"missing normals", [](Mesh& m) { m.Normals.pop_back(); }, "normals"},
        {"short colour list", [](Mesh& m) { m.Colors.resize(1); }, "colours"},
    };
    for (const auto& c : cases)
    {
        // Builds a fresh triangle for each row, so damage from one case cannot carry over into the
        // next.
        Mesh mesh = []
        {
            Mesh m;
            m.Name = "tri";
            m.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            m.Colors = {glm::vec4(1), glm::vec4(1), glm::vec4(1)};
            m.Indices = {0, 1, 2};
            // Has to follow the positions and indices, from which the normals are worked out.
            m.RecalculateNormals();
            return m;
        }();
        // Shows that the mesh was sound beforehand, so the problem reported below comes from
        // Break.
        EXPECT_EQ(mesh.Validate(), "");
        c.Break(mesh);
        std::string problem = mesh.Validate();
        EXPECT_NE(problem.find(c.Expect), std::string::npos) << c.What << ": " << problem;
        EXPECT_NE(problem.find("tri"), std::string::npos) << "names the mesh";
    }
}
