/*
 * Checks scene components by their geometry: a minimap camera that converts between world and
 * picture coordinates, splines that keep their tangents in line at the joints, billboards that
 * turn to a camera, and the name of an additive scene. Two helpers build a minimap and a spline
 * with known positions, so the expected numbers can be worked out by hand. Splines take control
 * points in local space and return samples in world space.
 */
#include "PresentationTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/presentation/scene/BezierSpline.h"
#include "game/presentation/scene/Billboard.h"
#include "game/presentation/scene/MinimapCamera.h"
#include "game/presentation/scene/SceneAdditive.h"

namespace Testing {
namespace {

using Corvane::BezierSpline;
using Engine::Vector3;
using Mode = BezierSpline::PointMode;

class SceneComponentsTest : public PresentationTest {
protected:
    Engine::Ref<Corvane::MinimapCamera> Minimap(float yaw) {
        const auto object = Engine::GameObject::Create("map");
        object->GetTransform().SetPosition({100, 50, 200});
        object->GetTransform().SetEulerAngles({90, yaw, 0});
        // The camera must be there and orthographic before the minimap component is added, which
        // refuses to set itself up otherwise.
        const auto camera = object->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 50;
        return object->AddComponent<Corvane::MinimapCamera>();
    }

    Engine::Ref<BezierSpline> Spline(std::vector<Vector3> points, std::vector<Mode> modes) {
        const auto object = Engine::GameObject::Create("path");
        // The offset of 10 along z tells world results from local ones: a local z of 0 must be
        // sampled as 10.
        object->GetTransform().SetPosition({0, 0, 10});
        return object->AddComponent<BezierSpline>([&](BezierSpline& s) {
            s.points = std::move(points);
            s.modes = std::move(modes);
        });
    }
};

// Compares by distance, so one matcher serves two- and three-dimensional vectors.
MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < 1e-4f;
}

TEST_F(SceneComponentsTest, TheMinimapMapsWorldPointsToCentredPictureCoordinatesAndBack) {
    const auto map = Minimap(0.0f);
    EXPECT_EQ(Corvane::MinimapCamera::Instance(), map);
    // Setting up the minimap switches the camera off; it is needed for its measures, not for
    // drawing.
    EXPECT_FALSE(map->GetGameObject().GetComponent<Engine::Camera>()->Enabled());
    EXPECT_THAT(map->TransformWorldToUV({100, 7, 200}), Near(Engine::Vector2(0, 0)));
    // An orthographic size of 50 is half the height, so the picture spans 100 units. A point 50 to
    // the side of the centre is at -50 / 100 = -0.5.
    EXPECT_THAT(map->TransformWorldToUV({50, 7, 150}), Near(Engine::Vector2(-0.5f, -0.5f)));
    // The way back is 0.25 × 100 = 25 from the centre at (100, 200). Height is lost in the
    // picture, so y comes back as 0.
    EXPECT_THAT(map->TransformUVToWorld({0.25f, 0.25f}), Near(Vector3(125, 0, 225)));

    // A second one in the scene is refused and does not take the place of the first.
    const auto second = Minimap(0.0f);
    EXPECT_EQ(TakeLogs("A scene has one minimap camera"), 1);
    EXPECT_EQ(Corvane::MinimapCamera::Instance(), map);
    // Destroying the refused one must not clear the instance, which still belongs to the first.
    Engine::DestroyImmediate(second);
    EXPECT_EQ(Corvane::MinimapCamera::Instance(), map);
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&map->GetGameObject()));
    EXPECT_FALSE(Corvane::MinimapCamera::Instance());

    const auto turned = Minimap(90.0f);
    // With a quarter turn, 25 units along x land on the picture's vertical axis. Only the size, 25
    // / 100, is checked; the way back then shows that the sign is consistent.
    const Engine::Vector2 east = turned->TransformWorldToUV({125, 0, 200});
    EXPECT_NEAR(east.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(east.y), 0.25f, 1e-4f);
    EXPECT_THAT(turned->TransformUVToWorld(east), Near(Vector3(125, 0, 200)));
}

TEST_F(SceneComponentsTest, AMinimapWithoutAnOrthographicCameraIsNotSetUp) {
    Engine::GameObject::Create("bare")->AddComponent<Corvane::MinimapCamera>();
    EXPECT_EQ(TakeLogs("needs an orthographic camera"), 1);
    EXPECT_FALSE(Corvane::MinimapCamera::Instance());
}

TEST_F(SceneComponentsTest, ASplineSamplesItsCurvesInWorldSpace) {
    const auto spline = Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
                               {Mode::Free, Mode::Free, Mode::Free});
    // Neighbouring curves share their joint, so seven points make (7 - 1) / 3 = 2 curves with
    // three joints, hence three modes.
    EXPECT_EQ(spline->CurveCount(), 2);
    // Half of the whole path is the end of the first of two curves, which is point 3.
    EXPECT_THAT(spline->GetPoint(0.5f), Near(Vector3(3, 0, 10)));
    EXPECT_THAT(spline->GetPoint(1.0f), Near(Vector3(6, 0, 10)));
    EXPECT_THAT(spline->GetDirection(0.25f), Near(Vector3(1, 0, 0)));

    int changes = 0;
    spline->AddChanged([&] { ++changes; });
    // Point 3 is a joint, so its two tangent points move along by the same offset, one unit up.
    // Listeners are still told only once.
    spline->SetControlPoint(3, {3, 1, 0});
    EXPECT_THAT(spline->GetControlPoint(2), Near(Vector3(2, 1, 0)));
    EXPECT_THAT(spline->GetControlPoint(4), Near(Vector3(4, 1, 0)));
    EXPECT_EQ(changes, 1);
}

TEST_F(SceneComponentsTest, JointModesKeepTheTangentsInLine) {
    const auto spline = Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
                               {Mode::Free, Mode::Mirrored, Mode::Free});
    // Mirroring point 2 through the joint at (3, 0, 0) gives (6 - 2, 0 - 1, 0) = (4, -1, 0) for
    // point 4.
    spline->SetControlPoint(2, {2, 1, 0});
    EXPECT_THAT(spline->GetControlPoint(4), Near(Vector3(4, -1, 0)));
    spline->SetControlPointMode(3, Mode::Aligned);
    // Point 4 lies at (4, -1, 0), which is √2 from the joint. Aligned mode must keep that length
    // and not take the new length of 2 on the other side.
    spline->SetControlPoint(2, {1, 0, 0});
    // Point 4 keeps its distance from point 3, on the line from point 2 through point 3.
    EXPECT_THAT(spline->GetControlPoint(4), Near(Vector3(3 + std::sqrt(2.0f), 0, 0)));

    // The end joints of an open spline take no part; a loop joins them.
    spline->SetControlPointMode(0, Mode::Mirrored);
    spline->SetControlPoint(1, {1, 1, 0});
    EXPECT_THAT(spline->GetControlPoint(5), Near(Vector3(5, 0, 0)));
    spline->SetLoop(true);
    spline->SetControlPoint(1, {1, 2, 0});
    // Point 1 is (1, 2, 0) away from point 0, so point 5 must be the opposite offset away from
    // point 6, the other end of the closed loop.
    EXPECT_THAT(spline->GetControlPoint(5), Near(Vector3(-1, -2, 0) + spline->GetControlPoint(6)));
}

TEST_F(SceneComponentsTest, AddingACurveGoesOnInTheLastDirection) {
    const auto spline = Spline({}, {});
    spline->Reset();
    // Three points are added to the four left by Reset, because the new curve starts at the old
    // end point.
    spline->AddCurve();
    EXPECT_EQ(spline->ControlPointCount(), 7);
    EXPECT_THAT(spline->GetControlPoint(4), Near(Vector3(5, 0, 0)));
    EXPECT_THAT(spline->GetControlPoint(5), Near(Vector3(7, 0, 0)));
    EXPECT_THAT(spline->GetControlPoint(6), Near(Vector3(10, 0, 0)));
}

TEST_F(SceneComponentsTest, ABrokenSplineIsRefusedAndGivesItsFirstPoint) {
    // One curve needs four points, so these three are too few. Editing throws, while sampling
    // falls back to the first point in world space, z = 3 + 10, with no velocity.
    const auto spline = Spline({{1, 2, 3}, {2, 0, 0}, {3, 0, 0}}, {Mode::Free});
    EXPECT_THROW(spline->SetControlPoint(0, {0, 0, 0}), Engine::Error);
    EXPECT_THAT(spline->GetPoint(0.7f), Near(Vector3(1, 2, 13)));
    EXPECT_THAT(spline->GetVelocity(0.7f), Near(Vector3(0.0f)));
    const auto whole = Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {Mode::Free, Mode::Free});
    // Four points have the indices 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(whole->GetControlPoint(4), Engine::Error);
    EXPECT_THROW(whole->SetControlPointMode(-1, Mode::Free), Engine::Error);
}

TEST_F(SceneComponentsTest, AnUprightBillboardStaysUprightUnderAPitchedCamera) {
    const auto camera = Engine::GameObject::Create("eye")->AddComponent<Engine::Camera>();
    camera->GetTransform().SetEulerAngles({40, 30, 0});
    const auto board = Engine::GameObject::Create("board")->AddComponent<pxv::Billboard>();
    board->cam = camera;
    runtime.StepFrame();
    const Vector3 forward = board->GetTransform().Rotation() * Engine::kForward;
    // The default axis ignores the camera's pitch, so the board's forward direction stays level.
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    // The board faces against the camera's heading but without its pitch of 40 degrees. The angle
    // between the two is therefore 180 - 40 degrees, and its cosine is -cos 40°.
    EXPECT_NEAR(glm::dot(forward, camera->GetTransform().Rotation() * Engine::kForward),
                -std::cos(40.0f * Engine::kDegToRad), 1e-4f);
    board->axis = pxv::Billboard::Axis::billboard;
    runtime.StepFrame();
    // This axis takes over the pitch too, so the two directions are exactly opposite.
    EXPECT_THAT(board->GetTransform().Rotation() * Engine::kForward,
                Near(-(camera->GetTransform().Rotation() * Engine::kForward)));
}

TEST_F(SceneComponentsTest, ASubSceneNameDropsTheSceneFileExtension) {
    const auto additive = Engine::GameObject::Create("grove")->AddComponent<Game::SceneAdditive>();
    additive->sceneAsset = {"scenes", "grove.scene"};
    EXPECT_EQ(additive->GetSceneName(), "grove");
    // A name without the extension has to come back whole.
    additive->sceneAsset = {"scenes", "grove"};
    EXPECT_EQ(additive->GetSceneName(), "grove");
}

}  // namespace
}  // namespace Testing
