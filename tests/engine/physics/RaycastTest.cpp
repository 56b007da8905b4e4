/*
 * Checks ray queries against boxes, spheres, height fields and meshes: exact heights, ray length,
 * layer masks, order of hits and how soon a changed collider counts. Most tests lay a floor, put
 * shapes above it and compare the height hit with one worked out by hand. The floor often doubles
 * as the proof of a miss, since a ray that passes a shape lands on it. Both the scene-wide queries
 * and the ray against a single collider are covered, from C++ and from Lua.
 */
#include "PhysicsTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, EndlessGroundRaysFromFarAboveGiveExactHeights) {
    Floor(3.25f);
    const auto box = Solid<BoxCollider>("box", {200.0f, 10.0f, 0.0f});
    box->SetSize({4.0f, 2.5f, 4.0f});
    // The object's position is the field's corner, not its centre: the samples run from -300 to
    // -290 in x and z.
    const auto field = Solid<HeightFieldCollider>("field", {-300.0f, -7.0f, -300.0f});
    // The plane h = 1 + 0.1 x + 0.2 z, sampled every 5 m over 10 x 10: exact on any triangulation of the grid.
    field->SetHeights(3, 3, {1.0f, 1.5f, 2.0f, 2.0f, 2.5f, 3.0f, 3.0f, 3.5f, 4.0f});
    field->SetSize({10.0f, 0.0f, 10.0f});

    struct Case {
        float x, z, height;
        bool flat;
    } const cases[] = {
        {0.0f, 0.0f, 3.25f, true},        {-49.5f, 49.5f, 3.25f, true},      {200.0f, 1.0f, 11.25f, true},
        {-295.0f, -295.0f, -4.5f, false}, {-297.5f, -292.5f, -4.25f, false},
    };
    for (const Case& c : cases) {
        const auto hit = Down(c.x, c.z);
        ASSERT_TRUE(hit) << c.x << ", " << c.z;
        // Floats near 10000 are about 0.001 apart, so a height worked out as origin minus float
        // distance would miss this tolerance; the distance itself gets a wider one.
        EXPECT_NEAR(hit->point.y, c.height, 1e-5f) << c.x << ", " << c.z;
        EXPECT_NEAR(hit->distance, 10000.0f - c.height, 1e-2f);
        // The slopes 0.1 and 0.2 give an unnormalised normal of length sqrt(1 + 0.01 + 0.04) =
        // sqrt(1.05).
        EXPECT_NEAR(hit->normal.y, c.flat ? 1.0f : 1.0f / std::sqrt(1.05f), 1e-4f);
    }
    EXPECT_FALSE(Down(1000.0f, 1000.0f));
    // The floor ends at x = 50.
    EXPECT_FALSE(Down(60.0f, 0.0f));
}

TEST_F(RaycastTest, EndlessRaysFindMeshGroundToTheLastBit) {
    Floor(-1.0f, 5.0f, 8);
    const auto moved = Floor(0.0f, 5.0f, 8);
    moved->GetTransform().SetPosition({20.0f, 0.3f, 0.0f});
    // A ramp rising half a metre a metre.
    const auto ramp = GameObject::Create("ramp");
    ramp->SetLayer(8);
    ramp->AddComponent<MeshCollider>()->SetMesh({{40, 0, -5}, {50, 5, -5}, {50, 5, 5}, {40, 0, 5}}, {0, 2, 1, 0, 3, 2});

    std::array<RaycastHit, 8> hits;
    // Worked out in double and rounded once, because the comparison below is exact and allows no
    // error from float steps.
    const float onRamp = static_cast<float>(0.5 * (static_cast<double>(42.3f) - 40.0));
    for (const auto& [x, height] : {std::pair{0.5f, -1.0f}, std::pair{21.25f, 0.3f}, std::pair{42.3f, onRamp}}) {
        // The three grounds do not overlap in x, so each ray must report exactly one hit.
        ASSERT_EQ(Physics::RaycastNonAlloc({x, 10000.0f, 0.25f}, kDown, hits, kInfinity, 1 << 8), 1) << x;
        EXPECT_EQ(hits[0].point.y, height) << x;
        const auto nearest = Down(x, 0.25f);
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->point.y, height) << x;
    }
}

TEST_F(RaycastTest, ShortRaysStopAtTheirLength) {
    Floor(0.0f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, kDown, hit, 4.99f));
    EXPECT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, kDown, hit, 5.01f));
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, kUp, hit));
    // A zero direction is a miss, not an error, even with ground below.
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, kZero, hit));
}

TEST_F(RaycastTest, MasksChooseLayersAndEveryColliderCountsOnceNearestFirst) {
    Floor(0.0f, 50.0f, 8);
    Solid<BoxCollider>("low", {0.0f, 2.0f, 0.0f}, 14);
    Solid<SphereCollider>("high", {0.0f, 6.0f, 0.0f}, 15);
    // A closed cube of twelve triangles: the ray crosses two of its faces, and still hits it once.
    const auto cube = Solid<MeshCollider>("cube", {0.0f, 10.0f, 0.0f}, 15);
    // At x = z = 0 the ray also runs along the diagonal shared by the two triangles of the top
    // face, and of the bottom one, so single triangles must not count as hits of their own.
    cube->SetMesh(
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});

    const auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> found;
        for (const RaycastHit& hit : hits) {
            found.push_back(hit.collider->Name());
        }
        return found;
    };
    // The tops lie at 11, 6.5, 2.5 and 0, which is the order expected.
    EXPECT_THAT(names(Physics::RaycastAll({0, 100, 0}, kDown)), ElementsAre("cube", "high", "low", "floor"));
    EXPECT_THAT(names(Physics::RaycastAll({0, 100, 0}, kDown, kInfinity, (1 << 8) | (1 << 14))),
                ElementsAre("low", "floor"));
    EXPECT_EQ(Down(0.0f, 0.0f, 1 << 8)->collider->Name(), "floor");
    EXPECT_NEAR(Down(0.0f, 0.0f, 1 << 15)->point.y, 11.0f, 1e-4f);

    // Four colliders lie on the upward ray but there is room for two: the nearest two must be
    // kept, in order. The floor counts from below as well.
    std::array<RaycastHit, 2> room;
    ASSERT_EQ(Physics::RaycastNonAlloc({0, -100, 0}, kUp, room), 2);
    EXPECT_THAT(names({room.begin(), room.end()}), ElementsAre("floor", "low"));
    // Coming from below, the ray meets the underside of the box: 2 - 0.5.
    EXPECT_NEAR(room[1].point.y, 1.5f, 1e-4f);
}

// No frame is stepped between a change and the query after it, except for the destruction, so
// queries must pick up changes by themselves.
TEST_F(RaycastTest, ANewMovedOrRelayeredColliderCountsAtTheNextQuery) {
    Floor(0.0f, 50.0f, 8);
    const auto box = Solid<BoxCollider>("box", {10.0f, 5.0f, 0.0f}, 8);
    EXPECT_NEAR(Down(10.0f, 0.0f)->point.y, 5.5f, 1e-4f);

    box->GetTransform().SetPosition({-10.0f, 7.0f, 0.0f});
    EXPECT_NEAR(Down(10.0f, 0.0f)->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(Down(-10.0f, 0.0f)->point.y, 7.5f, 1e-4f);

    box->GetTransform().SetLocalScale({1.0f, 4.0f, 1.0f});
    // Scaled by 4, the unit box reaches 2 above its centre at 7.
    EXPECT_NEAR(Down(-10.0f, 0.0f)->point.y, 9.0f, 1e-4f);

    box->GetGameObject().SetLayer(14);
    EXPECT_NEAR(Down(-10.0f, 0.0f, 1 << 8)->point.y, 0.0f, 1e-4f);

    box->SetEnabled(false);
    EXPECT_NEAR(Down(-10.0f, 0.0f)->point.y, 0.0f, 1e-4f);
    box->SetEnabled(true);
    Destroy(box->GetGameObject());
    // Destroy is deferred, so the collider goes only when a frame is stepped.
    runtime.StepFrame();
    EXPECT_NEAR(Down(-10.0f, 0.0f)->point.y, 0.0f, 1e-4f);
}

TEST_F(RaycastTest, MeshAssetsGiveTheirTrianglesAndTakeBackChanges) {
    const auto mesh = Create<Mesh>();
    mesh->SetVertices({{-5, 2, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 2, 5}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    const auto collider = Solid<MeshCollider>("ground", {0, 1, 0});
    collider->SetSharedMesh(mesh);
    EXPECT_NEAR(Down(1.0f, 1.0f)->point.y, 3.0f, 1e-5f);

    mesh->SetVertices({{-5, 4, -5}, {5, 4, -5}, {5, 4, 5}, {-5, 4, 5}});
    // The collider keeps the triangles it took; editing the mesh alone changes nothing.
    EXPECT_NEAR(Down(1.0f, 1.0f)->point.y, 3.0f, 1e-5f);
    // Giving the same mesh again must rebuild the shape. Skipping it as unchanged would leave the
    // height at 3 instead of 4 + 1.
    collider->SetSharedMesh(mesh);
    EXPECT_NEAR(Down(1.0f, 1.0f)->point.y, 5.0f, 1e-5f);
    collider->SetSharedMesh(nullptr);
    EXPECT_FALSE(Down(1.0f, 1.0f));
}

TEST_F(RaycastTest, BadShapesCollideNowhere) {
    const auto mesh = Solid<MeshCollider>("mesh", kZero);
    // With three vertices, the indices 7 and -1 are out of range.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7, 2, -1, 0});
    const auto field = Solid<HeightFieldCollider>("field", kZero);
    // A 3 x 3 field needs nine heights and gets two.
    field->SetHeights(3, 3, {1.0f, 2.0f});
    Floor(-5.0f);
    // The ray falls past both bad shapes to the floor.
    EXPECT_NEAR(Down(0.2f, 0.2f)->point.y, -5.0f, 1e-4f);
}

TEST_F(RaycastTest, ScriptsCastRaysAndReadHits) {
    Floor(2.0f, 50.0f, 8);
    // The mask 256 is layer 8, where the floor is; 512 is layer 9, which is empty and must give a
    // miss.
    EXPECT_EQ(RunLua(R"(
        local found, hit = Engine.Physics.Raycast(Engine.Vector3(1, 10000, 1), Engine.Vector3(0, -1, 0), 1 / 0, 256)
        assert(found and Engine.Physics.Raycast(Engine.Ray(Engine.Vector3(1, 10000, 1), Engine.Vector3(0, -1, 0))))
        assert(not Engine.Physics.Raycast(Engine.Vector3(1, 10000, 1), Engine.Vector3(0, -1, 0), 1 / 0, 512))
        local all = Engine.Physics.RaycastAll(Engine.Vector3(1, 10000, 1), Engine.Vector3(0, -1, 0))
        return string.format("%s %.3f %.1f %s %d", hit.collider.name, hit.point.y, hit.normal.y,
                             hit.transform.gameObject.name, #all)
    )"),
              "floor 2.000 1.0 floor 1");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(RaycastTest, AColliderAloneIsHitThroughOthersTriggerAndIgnoredLayerToo) {
    const auto volume = Solid<BoxCollider>("volume", {0.0f, 0.0f, 0.0f}, 2);  // "IgnoreRaycast"
    volume->SetSize({4.0f, 2.0f, 4.0f});
    volume->SetIsTrigger(true);
    const auto roof = Solid<BoxCollider>("roof", {0.0f, 5.0f, 0.0f});  // above it: it takes the scene's ray
    roof->SetSize({10.0f, 1.0f, 10.0f});
    RaycastHit hit;
    // Asks this one collider only, so the roof above it does not block the ray. The top of the
    // volume is at 1, hence a distance of 999.
    ASSERT_TRUE(volume->Raycast({{1.0f, 1000.0f, 1.0f}, kDown}, hit, 10000.0f));
    EXPECT_EQ(hit.collider.Get(), volume.Get());
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 999.0f, 1e-2f);
    ASSERT_TRUE(Physics::Raycast({1.0f, 1000.0f, 1.0f}, kDown, hit, kInfinity, Physics::kAllLayers));
    EXPECT_EQ(hit.collider.Get(), roof.Get());

    const struct {
        Ray ray;
        float length;
    } misses[] = {
        {{{3.0f, 1000.0f, 0.0f}, kDown}, 10000.0f},  // beside its footprint
        {{{1.0f, 1000.0f, 1.0f}, kDown}, 900.0f},    // too short
        {{{1.0f, 1000.0f, 1.0f}, kZero}, 10000.0f},  // no direction
    };
    for (const auto& miss : misses) {
        EXPECT_FALSE(volume->Raycast(miss.ray, hit, miss.length)) << miss.ray.origin.x << " " << miss.length;
    }
    volume->SetEnabled(false);
    // Disabled, a collider is not hit even when asked directly.
    EXPECT_FALSE(volume->Raycast({{1.0f, 1000.0f, 1.0f}, kDown}, hit, 10000.0f));
}

}  // namespace
}  // namespace Engine
