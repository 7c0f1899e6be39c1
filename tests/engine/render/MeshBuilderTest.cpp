// Primitive meshes: closed, outward-facing, the right size, merged with transforms.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/MathUtil.h"

namespace eng {
namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Every triangle faces away from `inside` (the winding convention of Mesh.h) and agrees
// with its vertices' normals.
void ExpectOutwardFacing(const Mesh& mesh, const glm::vec3& inside, const std::string& what) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0.0f) << what << ": degenerate triangle " << i / 3;
        const glm::vec3 centre = (a + b + c) / 3.0f;
        ASSERT_GT(glm::dot(face, centre - inside), 0.0f)
            << what << ": triangle " << i / 3 << " faces inwards";
        ASSERT_GT(glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0.0f)
            << what << ": normals disagree";
    }
}

// Twice the signed volume over 3: the divergence theorem gives the enclosed volume of a
// closed, consistently wound surface.
float EnclosedVolume(const Mesh& mesh) {
    double volume = 0;
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i < idx.size(); i += 3)
        volume += glm::dot(p[idx[i]], glm::cross(p[idx[i + 1]], p[idx[i + 2]]));
    return static_cast<float>(volume / 6.0);
}

TEST(MeshBuilderTest, ClosedPrimitivesFaceOutwardsAndEncloseTheirVolume) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        float volume;    // of the ideal solid
        float tolerance; // relative, for the low-poly approximation
        glm::vec3 extents;
    };
    const float r = 0.5f;
    const std::vector<Case> cases = {
        {"box", MeshBuilder::Box({2, 1, 3}), 6.0f, 1e-4f, {1, 0.5f, 1.5f}},
        {"sphere", MeshBuilder::Sphere(r, 16, 12), 4.0f / 3.0f * kPi * r * r * r, 0.06f, {r, r, r}},
        {"capsule",
         MeshBuilder::Capsule(r, 2.0f, 16, 6),
         kPi * r * r * 1.0f + 4.0f / 3.0f * kPi * r * r * r,
         0.06f,
         {r, 1.0f, r}},
        {"cylinder", MeshBuilder::Cylinder(r, 2.0f, 16), kPi * r * r * 2.0f, 0.05f, {r, 1.0f, r}},
        {"cone", MeshBuilder::Cone(r, 1.0f, 16), kPi * r * r / 3.0f, 0.05f, {r, 0.5f, r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh->IsValid());
        ExpectOutwardFacing(*c.mesh, glm::vec3(0.0f), c.name);
        EXPECT_NEAR(EnclosedVolume(*c.mesh), c.volume, c.volume * c.tolerance);
        ExpectVec(c.mesh->GetBounds().center, glm::vec3(0.0f), 1e-5f, c.name + " centre");
        // Round primitives touch their radius at the vertices (the low-poly ring may
        // fall short of it on the diagonal axis).
        ExpectVec(c.mesh->GetBounds().extents, c.extents, c.extents.x * 0.05f, c.name + " extents");
    }
}

TEST(MeshBuilderTest, FlatPrimitivesFaceTheirStatedSide) {
    const auto plane = MeshBuilder::Plane({4, 6}, 2, 3);
    EXPECT_EQ(plane->TriangleCount(), 2 * 2 * 3);
    ExpectOutwardFacing(*plane, {0, -1, 0}, "plane");
    ExpectVec(plane->GetBounds().extents, {2, 0, 3}, 1e-6f, "plane extents");

    const auto quad = MeshBuilder::Quad();
    ExpectOutwardFacing(*quad, {0, 0, 1}, "quad faces -Z, towards a camera looking along +Z");
    EXPECT_EQ(quad->Uvs().size(), 4u);
}

TEST(MeshBuilderTest, MergedPrimitivesKeepTheirPlacementColourAndFacing) {
    MeshBuilder b;
    b.color = {1, 0, 0, 1};
    b.AddBox({1, 1, 1}, MeshBuilder::Pose({3, 0, 0}));
    const int boxVertices = b.VertexCount();
    b.color = {0, 0, 1, 1};
    b.AddSphere(0.5f, MeshBuilder::Pose({0, 2, 0}, QuatFromEuler({0, 45, 0}), glm::vec3(2, 1, 2)), 8, 6);
    const auto mesh = b.Build("Figure");

    EXPECT_EQ(mesh->name, "Figure");
    EXPECT_EQ(mesh->VertexCount(), b.VertexCount());
    EXPECT_EQ(mesh->Colors().front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh->Colors().back(), glm::vec4(0, 0, 1, 1));
    ExpectVec(mesh->GetBounds().Max(), {3.5f, 2.5f, 1.0f}, 1e-4f, "max");
    ExpectVec(mesh->GetBounds().Min(), {-1.0f, -0.5f, -1.0f}, 1e-4f, "min");

    // A scaled sphere keeps unit normals that still point away from its centre.
    for (int i = boxVertices; i < mesh->VertexCount(); ++i) {
        EXPECT_NEAR(glm::length(mesh->Normals()[i]), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(mesh->Normals()[i], mesh->Positions()[i] - glm::vec3(0, 2, 0)), 0.0f);
    }

    // Re-adding the merged mesh through a mirror flips the winding back outwards.
    MeshBuilder mirrored;
    mirrored.AddMesh(*MeshBuilder::Box(), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    ExpectOutwardFacing(*mirrored.Build(), glm::vec3(0.0f), "mirrored box");
}

TEST(MeshBuilderTest, RecalculatedNormalsAndVersionsFollowTheGeometry) {
    auto mesh = MeshBuilder::Box();
    const uint32_t version = mesh->Version();
    mesh->RecalculateNormals();
    EXPECT_NE(mesh->Version(), version);
    // Each box face has its own vertices, so recalculated normals stay flat.
    for (size_t i = 0; i < mesh->Indices().size(); i += 3) {
        const auto& p = mesh->Positions();
        const uint32_t a = mesh->Indices()[i], b = mesh->Indices()[i + 1], c = mesh->Indices()[i + 2];
        const glm::vec3 face = glm::normalize(glm::cross(p[b] - p[a], p[c] - p[a]));
        ExpectVec(mesh->Normals()[a], face, 1e-5f, "flat normal");
    }
    EXPECT_NE(MeshBuilder::Box()->Id(), mesh->Id());

    Mesh bad;
    bad.SetVertices({{0, 0, 0}, {1, 0, 0}});
    bad.SetIndices({0, 1, 2});
    EXPECT_FALSE(bad.IsValid()) << "index out of range";
}

} // namespace
} // namespace eng
