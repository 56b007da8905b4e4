/*
 * Tests the particle shapes, their random numbers, the generated meshes, the gizmo lines and the
 * GPUParticle clock. Every random draw comes from one fixed table through a static index, so a
 * test that sets the index to 0 can predict each position and direction exactly. The shape tests
 * recompute the expected geometry from table entries in drawing order. Mesh tests read the GPU
 * buffer back, and clock tests pass time by hand through UpdateTime.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/graphics/GraphicsTest.h"
#include "engine/graphics/Mesh.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/particles/GPUParticle.h"
#include "game/presentation/particles/GPUParticleCore.h"
#include "game/presentation/particles/GizmosUtil.h"
#include "game/presentation/particles/ShapEmitter.h"

namespace Testing {
namespace {

using namespace SrpEngine::Particle;
using Engine::Vector3;

class ParticleShapesTest : public GraphicsTest {
protected:
    ParticleShapesTest() {
        // The types are registered here because the template test names its component by a string.
        Game::RegisterPresentationTypes(types);
        // The index is static and keeps its place between tests; from 0, the first draw is entry
        // 1.
        GPUParticleCore::randomNumberIndex = 0;
    }

    // Reads the table without advancing the index, so expected values can be taken before or after
    // a draw.
    static float Entry(int index) { return GPUParticleCore::randomNumber[static_cast<size_t>(index)]; }

    /// Where the rotation-only matrix sends `axis`, and whether it is one: orthonormal, no translation.
    static Vector3 Turned(const Engine::Matrix4x4& matrix, const Vector3& axis) {
        // Matrices are stored by column, so matrix[3] is the translation. Column lengths near 1
        // rule out scaling.
        EXPECT_EQ(Engine::Vector4(matrix[3]), Engine::Vector4(0, 0, 0, 1));
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(glm::length(Vector3(matrix[column])), 1.0f, 1e-4f);
        }
        return Engine::MultiplyVector(matrix, axis);
    }
};

// The tolerance of 1e-4 absorbs rounding from building a rotation and multiplying by it.
MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < 1e-4f;
}

TEST_F(ParticleShapesTest, TheRandomTableIsUniformInTheOpenIntervalAndItsSequenceStartsAtEntryOneAndRepeats) {
    const auto& table = GPUParticleCore::randomNumber;
    const auto [low, high] = std::minmax_element(table.begin(), table.end());
    // Both bounds are strict: neither 0 nor 1 may occur. The next two checks make sure the values
    // still come close to both ends.
    EXPECT_GT(*low, 0.0f);
    EXPECT_LT(*high, 1.0f);
    EXPECT_LT(*low, 0.02f);
    EXPECT_GT(*high, 0.98f);
    // For 512 uniform values the mean strays by about 0.013, so 0.04 allows roughly three standard
    // deviations.
    EXPECT_NEAR(std::accumulate(table.begin(), table.end(), 0.0) / 512.0, 0.5, 0.04);
    const auto below = std::count_if(table.begin(), table.end(), [](float value) { return value < 0.25f; });
    // A quarter of 512 is 128. The count varies by about 10, so a tolerance of 32 catches a
    // lopsided table without demanding perfect evenness.
    EXPECT_NEAR(static_cast<double>(below), 128.0, 32.0);

    EXPECT_EQ(GPUParticleCore::GetRandomNumb(), Entry(1));
    // Draws 2 to 511 bring the index to the last entry. The next draw wraps to entry 0, and the
    // one after that to entry 1 again.
    for (int draw = 2; draw < 512; ++draw) {
        GPUParticleCore::GetRandomNumb();
    }
    EXPECT_EQ(GPUParticleCore::GetRandomNumb(), Entry(0));
    EXPECT_EQ(GPUParticleCore::GetRandomNumb(), Entry(1));
    // The index is advanced before it is used, so -3 becomes -2, which wraps to 512 - 2 = 510. A
    // plain remainder would stay negative and read outside the table.
    GPUParticleCore::randomNumberIndex = -3;
    EXPECT_EQ(GPUParticleCore::GetRandomNumb(), Entry(510));
}

TEST_F(ParticleShapesTest, EachShapeDrawsItsNumbersInOrderAndPlacesItsPointAndDirectionAsTheTableSays) {
    Vector3 pos;
    Engine::Matrix4x4 turn;
    // The first four draws after a reset. The index has to be set back to 0 before every shape for
    // these to apply again.
    const float r1 = Entry(1), r2 = Entry(2), r3 = Entry(3), r4 = Entry(4);

    ShapEmitter::GetEmitterDir(ShapType::Sphere, 3.0f, 0.0f, pos, turn);
    // Subtracting 0.5 centres the three draws around zero so that the direction can point
    // anywhere. The fourth draw scales the distance from the centre.
    const Vector3 ball = glm::normalize(Vector3(r1 - 0.5f, r2 - 0.5f, r3 - 0.5f));
    EXPECT_THAT(pos, Near(ball * 3.0f * r4));
    EXPECT_THAT(Turned(turn, Engine::kUp), Near(ball));

    GPUParticleCore::randomNumberIndex = 0;
    ShapEmitter::GetEmitterDir(ShapType::HemiSphere, 3.0f, 0.0f, pos, turn);
    // The second draw is not centred, so y stays positive and the point remains in the upper half.
    const Vector3 dome = glm::normalize(Vector3(r1 - 0.5f, r2, r3 - 0.5f));
    EXPECT_THAT(pos, Near(dome * 3.0f * r4));
    EXPECT_THAT(Turned(turn, Engine::kUp), Near(dome));

    GPUParticleCore::randomNumberIndex = 0;
    ShapEmitter::GetEmitterDir(ShapType::Circle, 2.0f, 0.0f, pos, turn);
    // A circle uses two draws in the horizontal plane and places the point on the rim at the full
    // radius. Its rotation turns the forward axis outward, whereas the sphere, half sphere and
    // cone turn the up axis.
    const Vector3 rim = glm::normalize(Vector3(r1 - 0.5f, 0.0f, r2 - 0.5f));
    EXPECT_THAT(pos, Near(rim * 2.0f));
    EXPECT_THAT(Turned(turn, Engine::kForward), Near(rim));

    GPUParticleCore::randomNumberIndex = 0;
    ShapEmitter::GetEmitterDir(ShapType::Cone, 2.0f, 45.0f, pos, turn);
    // The cone starts within its base disc: the third draw scales the radius, so r3 = 0.5 with
    // radius 2 gives a distance of 1.
    EXPECT_THAT(pos, Near(rim * (r3 * 2.0f)));
    // At 45 degrees the side rises as much as it goes outward, which is why y is 1 beside a rim
    // vector of length 1.
    const Vector3 side = glm::normalize(Vector3(rim.x, 1.0f, rim.z));
    // The squared fourth draw pulls the direction from the side towards straight up. A draw of 0.5
    // moves it a quarter of the way, so directions gather nearer the side than a linear draw would
    // place them.
    const Vector3 pulled = glm::normalize(side + (Engine::kUp - side) * (r4 * r4));
    EXPECT_THAT(Turned(turn, Engine::kUp), Near(pulled));

    // A value outside the enumeration emits as a sphere.
    GPUParticleCore::randomNumberIndex = 0;
    ShapEmitter::GetEmitterDir(static_cast<ShapType>(9), 3.0f, 0.0f, pos, turn);
    EXPECT_THAT(pos, Near(ball * 3.0f * r4));
}

TEST_F(ParticleShapesTest, EdgesConesAndHalfSpheresKeepToTheirShapesOverAWholeTurnOfTheTable) {
    Vector3 pos;
    Engine::Matrix4x4 turn;
    // The table has 512 entries and each emission draws from it, so 600 rounds pass through all of
    // it at least once.
    for (int draw = 0; draw < 600; ++draw) {
        ShapEmitter::GetEmitterDir(ShapType::Edge, 2.0f, 0.0f, pos, turn);
        // The comparison is strict because no draw equals 0 or 1, so the ends of the edge are
        // never reached. An edge also leaves the rotation at identity.
        ASSERT_LT(std::abs(pos.x), 2.0f);
        ASSERT_EQ(pos.y, 0.0f);
        ASSERT_EQ(pos.z, 0.0f);
        ASSERT_EQ(turn, Engine::Matrix4x4(1.0f));

        ShapEmitter::GetEmitterDir(ShapType::HemiSphere, 1.0f, 0.0f, pos, turn);
        ASSERT_GE(pos.y, 0.0f);
        ASSERT_LE(glm::length(pos), 1.0f + 1e-5f);

        // At 90 degrees the cone's side is the horizontal plane, so directions reach down to it but not below.
        ShapEmitter::GetEmitterDir(ShapType::Cone, 1.0f, 90.0f, pos, turn);
        ASSERT_GE(Engine::MultiplyVector(turn, Engine::kUp).y, -1e-5f);
        ASSERT_LE(glm::length(pos), 1.0f + 1e-5f);

        // An angle of 0 is the degenerate case, with no width to the side. Both angles must stay
        // within 0.6 degrees of straight up, which leaves 0.1 degree for rounding at 0.5.
        for (const float narrow : {0.0f, 0.5f}) {
            ShapEmitter::GetEmitterDir(ShapType::Cone, 1.0f, narrow, pos, turn);
            ASSERT_GT(Engine::MultiplyVector(turn, Engine::kUp).y, std::cos(0.6f * Engine::kDegToRad)) << narrow;
        }
    }
}

TEST_F(ParticleShapesTest, AParticleMeshCarriesEachParticlesIndexInItsRedChannel) {
    // A quad takes 4 vertices and 6 indices, so two particles give 8 and 12.
    const auto mesh = ShapEmitter::CreateParticleMesh(ParticleMeshTopologyType::Qual, 2);
    EXPECT_EQ(TakeLogs("生成网格 ParticleMeshTopologyType : Qual, vertices : 8, Indices : 12, Colors : 8"), 1);
    // The CPU copy is gone after upload, so the vertices are checked by reading the GPU buffer
    // below.
    EXPECT_FALSE(mesh->IsReadable());
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12);
    EXPECT_THAT(mesh->GetBounds().Min(), Near(Vector3(-0.5f, -0.5f, 0.0f)));
    EXPECT_THAT(mesh->GetBounds().Max(), Near(Vector3(0.5f, 0.5f, 0.0f)));

    // What went to the GPU: a position and a colour of four bytes per vertex.
    const uint32_t stride = mesh->GpuVertexStride();
    // Three floats take 12 bytes and the colour 4, so the colour starts at offset 12 of each
    // vertex.
    ASSERT_EQ(stride, 16u);
    std::vector<uint8_t> bytes(8 * stride);
    device.ReadBuffer(mesh->GpuVertexBuffer(), 0, bytes.size(), bytes.data());
    const std::array<Vector3, 4> corners{Vector3(-0.5f, -0.5f, 0), Vector3(-0.5f, 0.5f, 0), Vector3(0.5f, 0.5f, 0),
                                         Vector3(0.5f, -0.5f, 0)};
    for (size_t vertex = 0; vertex < 8; ++vertex) {
        float xyz[3];
        std::memcpy(xyz, &bytes[vertex * stride], sizeof xyz);
        const Vector3 position(xyz[0], xyz[1], xyz[2]);
        // Every particle repeats the same four corners in the same order. Position alone cannot
        // tell particles apart.
        EXPECT_EQ(position, corners[vertex % 4]) << vertex;
        const uint8_t* color = &bytes[vertex * stride + 12];
        // Vertices 0 to 3 carry 0 and vertices 4 to 7 carry 1, stored as a raw byte and not scaled
        // to the colour range.
        EXPECT_EQ(color[0], vertex / 4) << vertex;
        EXPECT_EQ(color[1], 0);
        EXPECT_EQ(color[2], 0);
        EXPECT_EQ(color[3], 255);
    }

    const auto triangles = ShapEmitter::CreateParticleMesh(ParticleMeshTopologyType::Triangle, 3);
    EXPECT_EQ(TakeLogs("生成网格 ParticleMeshTopologyType : Triangle, vertices : 9, Indices : 9, Colors : 9"), 1);
    EXPECT_EQ(triangles->GetSubMesh(0).indexCount, 9);

    // A negative count is treated as zero and still returns a mesh, just without vertices.
    const auto none = ShapEmitter::CreateParticleMesh(ParticleMeshTopologyType::Qual, -4);
    EXPECT_EQ(TakeLogs("生成网格 ParticleMeshTopologyType : Qual, vertices : 0, Indices : 0, Colors : 0"), 1);
    EXPECT_EQ(none->VertexCount(), 0);
}

TEST_F(ParticleShapesTest, AMeshOfMoreThan65536VerticesUses32BitIndices) {
    // 20000 quads need 80000 vertices, while a 16-bit index reaches no further than 65535.
    const auto mesh = ShapEmitter::CreateParticleMesh(ParticleMeshTopologyType::Qual, 20000);
    EXPECT_EQ(TakeLogs("vertices : 80000, Indices : 120000"), 1);
    EXPECT_EQ(mesh->GetIndexFormat(), Engine::IndexFormat::UInt32);
    EXPECT_NE(mesh->VertexArray(), 0u);
}

TEST_F(ParticleShapesTest, GizmosDrawClosedCirclesOfTheirSegmentsInTheShapesFrame) {
    std::vector<GizmoLine> lines;
    const Engine::Color green{0, 1, 0, 1};
    GizmosUtil::DrawParticleGizmos(ShapType::Circle, {1, 2, 3}, Engine::kNoRotation, {2, 2, 2}, 0.0f, 1.0f, 4, green,
                                   lines);
    ASSERT_EQ(lines.size(), 4u);
    // With scale 2 and centre (1, 2, 3), the circle starts on the x axis at 1 + 2 = 3. A quarter
    // turn later it is on the z axis at 3 + 2 = 5. The last segment must end where the first
    // began.
    EXPECT_THAT(lines[0].from, Near(Vector3(3, 2, 3)));
    EXPECT_THAT(lines[0].to, Near(Vector3(1, 2, 5)));
    EXPECT_THAT(lines[3].to, Near(lines[0].from));
    EXPECT_EQ(lines[0].color, green);

    // Line counts for 8 segments: a sphere is three circles, a half sphere one circle and two
    // arcs, and a cone two circles joined by four side lines. An edge is a single line whatever
    // the segment count.
    const struct {
        ShapType shape;
        size_t lines;
    } kCounts[] = {{ShapType::Sphere, 3 * 8},
                   {ShapType::HemiSphere, 8 + 2 * 8},
                   {ShapType::Cone, 2 * 8 + 4},
                   {ShapType::Circle, 8},
                   {ShapType::Edge, 1}};
    for (const auto& expected : kCounts) {
        // Drawing appends to the list, so it is emptied before each shape to keep the count and
        // the line positions meaningful.
        lines.clear();
        GizmosUtil::DrawParticleGizmos(expected.shape, {}, Engine::kNoRotation, {1, 1, 1}, 60.0f, 1.0f, 8, green,
                                       lines);
        EXPECT_EQ(lines.size(), expected.lines) << static_cast<int>(expected.shape);
    }
    // The cone's top circle: (1 / cos 60° + 1) × radius = 3 at height 1; the edge runs over half the radius each way.
    lines.clear();
    GizmosUtil::DrawParticleGizmos(ShapType::Cone, {}, Engine::kNoRotation, {1, 1, 1}, 60.0f, 1.0f, 8, green, lines);
    EXPECT_THAT(lines[8].from, Near(Vector3(3, 1, 0)));
    EXPECT_THAT(lines[16].to, Near(Vector3(3, 1, 0)));
    lines.clear();
    GizmosUtil::DrawParticleGizmos(ShapType::Edge, {}, Engine::AngleAxis(90.0f, Engine::kUp), {1, 1, 1}, 0.0f, 4.0f, 8,
                                   green, lines);
    // The line runs from -x to +x before rotation. Turning 90 degrees about the up axis sends -x
    // to +z, so it begins at z = 2, half the radius of 4.
    EXPECT_THAT(lines[0].from, Near(Vector3(0, 0, 2)));
    EXPECT_THAT(lines[0].to, Near(Vector3(0, 0, -2)));

    lines.clear();
    // Zero segments would mean dividing the turn by zero, so nothing is drawn.
    GizmosUtil::DrawParticleGizmos(ShapType::Sphere, {}, Engine::kNoRotation, {1, 1, 1}, 0.0f, 1.0f, 0, green, lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ParticleShapesTest, AGpuParticleKeepsTheMeshParticleClockAndGivesProgressOneForALifeOfNoLength) {
    const auto particle = Engine::GameObject::Create("spark")->AddComponent<GPUParticle>();
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Stop);
    EXPECT_TRUE(particle->vertColor.enable);
    EXPECT_FALSE(particle->moveParticles.enable || particle->rotationParticles.enable ||
                 particle->scaleParticles.enable);

    particle->duration = 2.0f;
    particle->startDelay = 5.0f;
    // Playing starts at once although startDelay is 5; the delay counts only in the Waiting state
    // tested further down.
    particle->PlayParticle();
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
    // 1.5 of 2 seconds is 0.75. The next half second reaches the end exactly, and that already
    // stops a particle that does not loop.
    particle->UpdateTime(1.5f);
    EXPECT_FLOAT_EQ(particle->GetProgress(), 0.75f);
    particle->UpdateTime(0.5f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Stop);
    EXPECT_FLOAT_EQ(particle->GetProgress(), 1.0f);

    particle->isLoop = true;
    particle->PlayParticle();
    // A loop carries the excess into the next round: 2.5 - 2 leaves 0.5.
    particle->UpdateTime(2.5f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
    EXPECT_FLOAT_EQ(particle->passTime, 0.5f);
    particle->PauseParticle();
    // Time passed in while paused is discarded, not saved up for later.
    particle->UpdateTime(1.0f);
    EXPECT_FLOAT_EQ(particle->passTime, 0.5f);

    // The state is set by hand because PlayParticle skips the delay. Four seconds fall short of
    // the 5 and one more completes it.
    particle->playState = ParticlePlayState::Waiting;
    particle->UpdateTime(4.0f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Waiting);
    particle->UpdateTime(1.0f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
    particle->StopParticle();
    // Stopping by call rewinds the clock, unlike reaching the end, where progress stays at 1.
    EXPECT_EQ(particle->passTime, 0.0f);

    // isLoop is still true from above, so this also shows that a loop without length stops instead
    // of wrapping for ever.
    particle->duration = 0.0f;
    particle->PlayParticle();
    particle->UpdateTime(0.02f);
    EXPECT_EQ(particle->GetProgress(), 1.0f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Stop);
}

TEST_F(ParticleShapesTest, AGpuParticleLoadsFromATemplate) {
    const auto object = Spawn(R"({"name": "spark", "components": [{"type": "SrpEngine.Particle.GPUParticle",
        "duration": 4, "isLoop": true, "startDelay": 0.5, "startSpeed": 3, "playState": 1}]})");
    const auto particle = object->GetComponent<GPUParticle>();
    ASSERT_TRUE(particle);
    // The template gives whole numbers for duration and startSpeed, and both must arrive as
    // floats.
    EXPECT_EQ(particle->duration, 4.0f);
    EXPECT_TRUE(particle->isLoop);
    EXPECT_EQ(particle->startSpeed, 3.0f);
    // Half a second covers the startDelay read from the template, so the particle may not be
    // waiting afterwards.
    particle->UpdateTime(0.5f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
}

}  // namespace
}  // namespace Testing
