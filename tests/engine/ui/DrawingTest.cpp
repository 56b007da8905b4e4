/*
 * Draws canvases with real shaders on a small screen and compares single pixels read back from it.
 * Most tests build canvases and coloured rectangles with the fixture's helpers, call Frame, and
 * look at points worked out from the rectangles' places. Counters of mesh builds and patches show
 * whether a change was written into the existing mesh or cost a new one. Later tests put canvases
 * before cameras or into the scene and check their order against other canvases, meshes and
 * pointer hits. Drawing has to be started before the first frame, which the fixture's constructor
 * does.
 */
#include "UiTest.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/ObjectStore.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/MeshModifier.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {
namespace {

/// Writes its value into the third texture coordinates of every vertex.
class ThirdCoordinates final : public Component, public MeshModifier {
public:
    Vector2 value{0, 0};

private:
    // GetUIVertex is read into a local copy, so the changed vertex has to be written back with
    // SetUIVertex.
    void ModifyMesh(VertexHelper& mesh) override {
        for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
            UIVertex vertex = mesh.GetUIVertex(i);
            vertex.uv2 = {value, 0, 0};
            mesh.SetUIVertex(vertex, i);
        }
    }
};

/// Draws canvases on a real GL context and reads the screen back.
class DrawingTest : public Testing::UiTest {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    // The screen is 96 x 64, so a rectangle with no offset is centred on pixel (48, 32). The
    // expected pixels in the tests are counted from there.
    DrawingTest() {
        RegisterGraphicsTypes(types);
        Screen::SetResolution(kWidth, kHeight, false);
        StartUiDrawing();
    }

    Ref<Canvas> Overlay(const std::string& name, int order) {
        const auto canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }

    // The offset is from the middle of the canvas: a size of 20 x 20 at (20, 0) covers x from 58
    // to 78 and y from 22 to 42.
    Ref<RawImage> Rectangle(const Ref<Canvas>& canvas, Vector2 size, Vector2 offset, const Color& color) {
        const auto image = GameObject::Create("image", &canvas->GetTransform())->AddComponent<RawImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(offset);
        image->SetColor(color);
        return image;
    }

    /// Steps a frame on a black screen and reads it back.
    Ref<Texture2D> Frame() {
        // The clear has to hit the screen and not a texture left bound earlier. An overlay does
        // not clear behind itself, so without this the last picture would show through.
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        // Pixels are read from the bound target, and a camera drawn during the step may have left
        // its own texture there.
        Graphics::SetRenderTarget(nullptr);
        auto picture = Create<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        return picture;
    }

    static Color32 At(const Texture2D& picture, int x, int y) { return Color32::From(picture.GetPixel(x, y)); }
};

TEST_F(DrawingTest, AnOverlayDrawsItsGraphicsWhereTheyStandInItsOrder) {
    const auto lower = Overlay("lower", 0);
    const auto upper = Overlay("upper", 5);
    // The upper canvas is filled first, so the picture shows that sorting order decides and not
    // the order of creation.
    Rectangle(upper, {20, 20}, {20, 0}, {0, 0, 1, 1});
    Rectangle(lower, {40, 40}, {0, 0}, {1, 0, 0, 1});
    Rectangle(lower, {10, 10}, {-15, 0}, {0, 1, 0, 0.5f});
    const auto picture = Frame();

    EXPECT_EQ(At(*picture, 48, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*picture, 68, 32), (Color32{0, 0, 255, 255}));  // Over the red, from the higher order.
    const Color32 blend = At(*picture, 33, 32);                  // Half green over red.
    EXPECT_NEAR(blend.r, 128, 2);
    EXPECT_NEAR(blend.g, 128, 2);
    EXPECT_EQ(At(*picture, 5, 5), (Color32{0, 0, 0, 255}));

    upper->SetSortingOrder(-1);
    const auto reordered = Frame();
    // Pixel 60 lies where the red, up to 68, and the blue, from 58, overlap. With the upper canvas
    // now at -1, the red one is drawn last.
    EXPECT_EQ(At(*reordered, 60, 32), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, AnIdleFrameBuildsNoMesh) {
    Rectangle(Overlay("screen", 0), {20, 20}, {0, 0}, {1, 1, 1, 1});
    Frame();
    // The first frame had to build the mesh; the count is taken after it, so the two idle frames
    // must add nothing.
    const uint64_t builds = Service<CanvasDrawing>().MeshBuildCount();
    Frame();
    Frame();
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);
}

TEST_F(DrawingTest, ACanvasTakesItsBatchesMeshWithItWhenItGoes) {
    // Counts every Mesh object in the store, so it also finds one that no canvas uses any more.
    const auto meshes = [] { return Service<ObjectStore>().FindAll(TypeOf<Mesh>()).size(); };
    const size_t before = meshes();
    const auto screen = Overlay("screen", 0);
    Rectangle(screen, {20, 20}, {0, 0}, {1, 1, 1, 1});
    Frame();
    // The canvas has one batch and so one mesh of its own. The same count must be back once the
    // canvas is gone.
    ASSERT_EQ(meshes(), before + 1);

    DestroyImmediate(&screen->GetGameObject());
    Frame();
    Frame();

    EXPECT_EQ(meshes(), before);
}

TEST_F(DrawingTest, ANewColourOrPlaceReachesTheScreenWithoutANewMesh) {
    const auto canvas = Overlay("screen", 0);
    const auto left = Rectangle(canvas, {10, 10}, {-30, 0}, {1, 0, 0, 1});
    const auto middle = Rectangle(canvas, {10, 10}, {0, 0}, {0, 1, 0, 1});
    const auto right = Rectangle(canvas, {10, 10}, {30, 0}, {0, 0, 1, 1});
    Frame();
    const uint64_t builds = Service<CanvasDrawing>().MeshBuildCount();
    const uint64_t patches = Service<CanvasDrawing>().MeshPatchCount();

    // A colour and a move on two graphics in the same frame: they are written together, so the
    // patch count goes up by one and not by two.
    middle->SetColor({1, 1, 1, 1});
    right->GetRectTransform().SetAnchoredPosition({30, 20});
    const auto picture = Frame();
    EXPECT_EQ(At(*picture, 18, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*picture, 48, 32), (Color32{255, 255, 255, 255}));
    // The blue square covered y from 27 to 37 and now covers 47 to 57; its old place has to be
    // empty.
    EXPECT_EQ(At(*picture, 78, 32), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(At(*picture, 78, 52), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);
    EXPECT_EQ(Service<CanvasDrawing>().MeshPatchCount(), patches + 1);

    // Many patches between two draws: the mesh keeps what they wrote, however many there were.
    for (int i = 0; i < 3000; ++i) {
        (i % 2 ? left : middle)->SetColor({0, static_cast<float>(i % 3) / 2.0f, 1, 1});
        // Updates the canvases without drawing, so the 3000 patches pile up between two draws.
        Service<CanvasUpdateRegistry>().PerformUpdate();
    }
    const auto later = Frame();
    // Odd rounds colour the left square, even ones the middle. 2999 % 3 = 2 gives green 2 / 2 = 1,
    // or 255; 2998 % 3 = 1 gives 1 / 2, or 128.
    EXPECT_EQ(At(*later, 18, 32), (Color32{0, 255, 255, 255}));  // i = 2999
    EXPECT_EQ(At(*later, 48, 32), (Color32{0, 128, 255, 255}));  // i = 2998
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);
}

TEST_F(DrawingTest, ANewColourAloneRecoloursTheQuadAndWithANewShapeDrawsBoth) {
    const auto canvas = Overlay("screen", 0);
    const auto left = Rectangle(canvas, {10, 10}, {-30, 0}, {1, 0, 0, 1});
    const auto right = Rectangle(canvas, {10, 10}, {30, 0}, {0, 0, 1, 1});
    Frame();
    const uint64_t builds = Service<CanvasDrawing>().MeshBuildCount();

    left->SetColor({0, 1, 0, 1});
    const auto recoloured = Frame();
    EXPECT_EQ(At(*recoloured, 18, 32), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(*recoloured, 78, 32), (Color32{0, 0, 255, 255}));
    // Looks at the graphic's own mesh too: the new colour must be there and not just in the mesh
    // drawn for the canvas.
    VertexHelper mesh;
    left->CopyMesh(mesh);
    EXPECT_TRUE(mesh.AllColorsAre({0, 255, 0, 255}));

    // A move before a new colour and a new size after one, in the same frame.
    left->GetRectTransform().SetAnchoredPosition({-30, 20});
    left->SetColor({1, 1, 1, 1});
    right->SetColor({1, 1, 0, 1});
    right->GetRectTransform().SetSizeDelta({20, 20});
    const auto reshaped = Frame();
    EXPECT_EQ(At(*reshaped, 18, 32), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(At(*reshaped, 18, 52), (Color32{255, 255, 255, 255}));
    // At its old width of 10 the square began at x = 73. At 20 it covers 68 to 88, so pixel 70
    // shows the new size and 78 the new colour.
    EXPECT_EQ(At(*reshaped, 70, 32), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(At(*reshaped, 78, 32), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);  // Still a quad each: written over in place.

    // Gone while transparent, and back with its colour.
    left->SetColor({1, 0, 0, 0});
    EXPECT_EQ(At(*Frame(), 18, 52), (Color32{0, 0, 0, 255}));
    left->SetColor({1, 0, 0, 1});
    EXPECT_EQ(At(*Frame(), 18, 52), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, TheThirdCoordinatesReachTheMeshWhenTheCanvasAsksForThem) {
    const auto canvas = Overlay("screen", 0);
    const auto image = Rectangle(canvas, {10, 10}, {0, 0}, {1, 1, 1, 1});
    const auto third = image->GetGameObject().AddComponent<ThirdCoordinates>();
    third->value = {0.25f, 0.75f};
    // Setting the value is a plain assignment that marks nothing; without this call the graphic
    // would keep the mesh it has.
    image->SetVerticesDirty();
    Frame();
    // The component writes the coordinates, but the canvas has not asked for that channel, so its
    // mesh has no such stream.
    EXPECT_TRUE(Service<CanvasDrawing>().MeshOf(*canvas)->GetUVs(2).empty());

    // Channels and streams count from 0: the third coordinates are kChannelTexCoord2 and are read
    // with GetUVs(2).
    canvas->SetAdditionalShaderChannels(kChannelTexCoord1 | kChannelTexCoord2 | kChannelTangent);
    Frame();
    EXPECT_THAT(Service<CanvasDrawing>().MeshOf(*canvas)->GetUVs(2), testing::Each(Vector2(0.25f, 0.75f)));
    // A new value is written in place, into that stream too.
    const uint64_t builds = Service<CanvasDrawing>().MeshBuildCount();
    third->value = {0.5f, 0.125f};
    image->SetVerticesDirty();
    Frame();
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);
    EXPECT_THAT(Service<CanvasDrawing>().MeshOf(*canvas)->GetUVs(2), testing::Each(Vector2(0.5f, 0.125f)));
}

TEST_F(DrawingTest, ACameraCanvasStandsBeforeItsCameraAndIsDrawnAndClickedWhereAnOverlayWouldBe) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    // Off the middle in x and y, so that the canvas must follow the camera to look the same as an
    // overlay. With a plane distance of 10 it stands at z = -20 + 10 = -10.
    camera->GetTransform().SetPosition({3, 1, -20});
    const auto canvas = Overlay("camera canvas", 0);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10);
    canvas->GetGameObject().AddComponent<GraphicRaycaster>();
    const auto image = Rectangle(canvas, {20, 20}, {20, 0}, {1, 0, 0, 1});
    // The same pixels are expected with and without perspective, as the canvas is fitted to the
    // camera's view at its distance.
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const auto picture = Frame();
        EXPECT_NEAR(canvas->GetTransform().Position().z, -10.0f, 1e-4f);
        EXPECT_EQ(At(*picture, 68, 32), (Color32{255, 0, 0, 255})) << orthographic;
        // The square covers x from 58 to 78; 55 and 81 are just outside it on either side, so a
        // wrong scale would show.
        EXPECT_EQ(At(*picture, 55, 32), (Color32{0, 0, 0, 255})) << orthographic;
        EXPECT_EQ(At(*picture, 81, 32), (Color32{0, 0, 0, 255})) << orthographic;

        std::vector<RaycastResult> hits;
        PointerEventData pointer;
        pointer.position = {68, 32};
        // The raycaster is asked directly with a screen point, so no event system is needed here.
        // The hit carries the place in the scene: z = -10, about 10 units from the camera.
        canvas->GetGameObject().GetComponent<GraphicRaycaster>()->Raycast(pointer, hits);
        ASSERT_EQ(hits.size(), 1u) << orthographic;
        EXPECT_EQ(hits[0].gameObject.Get(), &image->GetGameObject());
        EXPECT_NEAR(hits[0].worldPosition.z, -10.0f, 1e-3f);
        EXPECT_GT(hits[0].distance, 9.0f);
        hits.clear();
        pointer.position = {40, 32};
        canvas->GetGameObject().GetComponent<GraphicRaycaster>()->Raycast(pointer, hits);
        EXPECT_TRUE(hits.empty());
    }

    // A camera that stands still leaves its canvas idle.
    const auto& registry = Service<CanvasUpdateRegistry>();
    // Rebuilds and patches are added up, so that neither kind of work can go unseen.
    const uint64_t work = registry.BatchRebuildCount() + registry.BatchPatchCount();
    Frame();
    Frame();
    EXPECT_EQ(registry.BatchRebuildCount() + registry.BatchPatchCount(), work);

    // Without its camera it is an overlay again.
    DestroyImmediate(camera->GetGameObject());
    // The fallback holds as soon as the camera is destroyed, before the next frame. The picture
    // must be the same as with the camera.
    EXPECT_TRUE(canvas->DrawsAsOverlay());
    EXPECT_EQ(At(*Frame(), 68, 32), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, ACameraCanvasIsDrawnByItsOwnCameraAlone) {
    const auto own = GameObject::Create("own camera")->AddComponent<Camera>();
    own->clearFlags = CameraClearFlags::SolidColor;
    own->backgroundColor = kBlack;
    own->GetTransform().SetPosition({0, 0, -20});
    // A second camera in the same place, into a texture of its own, sees the same layer.
    const auto other = GameObject::Create("other camera")->AddComponent<Camera>();
    other->clearFlags = CameraClearFlags::SolidColor;
    other->backgroundColor = kBlack;
    other->GetTransform().SetPosition({0, 0, -20});
    // The second camera draws into this texture and leaves the screen to the first, so the two
    // pictures can be read apart.
    const auto side = Create<RenderTexture>(kWidth, kHeight, 24);
    other->SetTargetTexture(side);
    const auto canvas = Overlay("camera canvas", 0);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(own);
    canvas->SetPlaneDistance(10);
    Rectangle(canvas, {20, 20}, {0, 0}, {1, 0, 0, 1});

    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{255, 0, 0, 255}));
    // Frame leaves the screen bound, so the side texture has to be bound before its pixels are
    // read.
    Graphics::SetRenderTarget(side);
    auto seen = Create<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
    seen->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
    EXPECT_EQ(At(*seen, 48, 32), (Color32{0, 0, 0, 255}));

    // Given to the other camera, it leaves the first.
    canvas->SetWorldCamera(other);
    // Now the screen stays black and the red square is in the side texture: the canvas moves with
    // its camera setting and is not drawn twice.
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{0, 0, 0, 255}));
    Graphics::SetRenderTarget(side);
    seen->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
    EXPECT_EQ(At(*seen, 48, 32), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, CameraCanvasesFarApartInOrderDrawInThatOrder) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    const auto onCamera = [&](const std::string& name, int order, const Color& color) {
        const auto canvas = Overlay(name, order);
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        // Both canvases stand at the same distance, so distance cannot decide which one is on top.
        canvas->SetPlaneDistance(10);
        Rectangle(canvas, {20, 20}, {0, 0}, color);
        return canvas;
    };
    // The red canvas is found first, so in a tie the blue one is drawn over it, as the last pair shows.
    const auto red = onCamera("red", 0, {1, 0, 0, 1});
    const auto blue = onCamera("blue", 1, {0, 0, 1, 1});
    Frame();
    // Red gets the higher order in every pair. The pairs cover neighbours above 1000, a wide gap,
    // two negative orders and one pair at the upper limit.
    for (const auto& [upper, lower] :
         std::vector<std::pair<int, int>>{{1001, 1000}, {999999, 600}, {-2000, -40000}, {40000, 32767}}) {
        red->SetSortingOrder(upper);
        blue->SetSortingOrder(lower);
        // Orders are held to kMaxSortingOrder. The upper one is larger still, so if the lower one
        // reaches the limit both end up equal, and blue is drawn last.
        const bool tie = lower >= kMaxSortingOrder;
        EXPECT_EQ(At(*Frame(), 48, 32), (tie ? Color32{0, 0, 255, 255} : Color32{255, 0, 0, 255})) << upper;
    }
}

TEST_F(DrawingTest, HitsOnCanvasesInTheSceneComeNearestFirstAndOverlaysBeforeThem) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    const auto events = GameObject::Create("events")->AddComponent<EventSystem>();
    const auto worldCanvas = [&](const std::string& name, int graphics) {
        const auto canvas = Overlay(name, 0);
        canvas->SetRenderMode(RenderMode::WorldSpace);
        canvas->SetWorldCamera(camera);
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        // Graphics before the hit one give it a higher depth than the other canvas's.
        for (int i = 0; i < graphics; ++i) {
            // Just the last graphic of each canvas can be hit. In b it comes after two others, so
            // if depth within the canvas decided, b would win wherever it stood.
            Rectangle(canvas, {4, 4}, {0, 0}, {1, 1, 1, 1})->SetRaycastTarget(i + 1 == graphics);
        }
        return canvas;
    };
    const auto a = worldCanvas("a", 1);
    const auto b = worldCanvas("b", 3);
    const auto frontOf = [&] {
        Frame();
        PointerEventData pointer;
        pointer.position = {kWidth / 2.0f, kHeight / 2.0f};
        std::vector<RaycastResult> hits;
        // Goes through the event system, which collects the hits of several raycasters and sorts
        // them; a single raycaster would not show the order between canvases.
        events->RaycastAll(pointer, hits);
        // The hit object is the rectangle; its parent is the canvas, whose name tells the two
        // apart. No hit gives an empty name, which then fails the comparison.
        return hits.empty() ? std::string() : hits.front().gameObject->GetTransform().Parent()->Name();
    };
    // The camera is at z = -10, so the canvas at -2 is 8 units away and the one at 2 is 12. The
    // second round swaps them, so each canvas is in front once.
    for (const float aAt : {-2.0f, 2.0f}) {
        a->GetTransform().SetPosition({0, 0, aAt});
        b->GetTransform().SetPosition({0, 0, -aAt});
        EXPECT_EQ(frontOf(), aAt < 0 ? "a" : "b") << aAt;
    }
    // A higher sorting order is drawn later, so over the nearer canvas.
    a->SetSortingOrder(1);
    // After the loop a stands at 2, behind b at -2, and still comes first.
    EXPECT_EQ(frontOf(), "a");

    const auto overlay = Overlay("overlay", -5);
    overlay->GetGameObject().AddComponent<GraphicRaycaster>();
    // Fully transparent and with the lowest order of all, it still takes the hit: overlays come
    // before canvases in the scene whatever their order.
    Rectangle(overlay, {kWidth, kHeight}, {0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(frontOf(), "overlay");
}

TEST_F(DrawingTest, AWorldCanvasSortsWithTransparentMeshesByDistance) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    camera->GetTransform().SetPosition({0, 0, -10});
    const auto canvas = Overlay("world canvas", 0);
    canvas->SetRenderMode(RenderMode::WorldSpace);
    // A world canvas is not fitted to the screen: these 4 x 4 are scene units around the origin,
    // 10 units before the camera.
    Rectangle(canvas, {4, 4}, {0, 0}, {1, 0, 0, 1});

    auto mesh = Create<Mesh>();
    // The quad is 2 x 2 units around its own origin, so it covers the middle of the picture in
    // both places.
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetColors32({{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    auto glass = Create<Material>(Shader::Find("Wex/UIDefault"));
    glass->SetColor("_Color", {0, 0, 1, 1});
    const auto quad = GameObject::Create("glass");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(glass);

    // Neither writes depth: whichever is nearer is drawn later, over the other.
    quad->GetTransform().SetPosition({0, 0, -2});
    // The glass is 8 units from the camera and the canvas 10, so the glass is drawn last. At z = 2
    // it is 12 units away and comes first.
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{0, 0, 255, 255}));
    quad->GetTransform().SetPosition({0, 0, 2});
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, TextIsCrispAtEveryScale) {
    for (const float scale : {1.0f, 2.0f}) {
        const auto canvas = Overlay("text", 0);
        canvas->SetScaleFactor(scale);
        const auto label = GameObject::Create("label", &canvas->GetTransform())->AddComponent<TextGraphic>();
        label->GetRectTransform().SetSizeDelta({40, 28});
        label->SetFontSize(20);
        label->SetText("lI");
        label->SetAlignment(TextAnchor::MiddleCenter);
        const auto picture = Frame();
        // Stems land on whole pixels: some are fully covered, and the coverage grows with the scale.
        int full = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Counts the pixels whose red is at its full 255, so the half-covered edges of the
                // letters do not count.
                full += At(*picture, x, y).r == 255 ? 1 : 0;
            }
        }
        // Covered area grows with the square of the scale, so the limit is 20 pixels at scale 1
        // and 80 at scale 2.
        EXPECT_GT(full, static_cast<int>(20 * scale * scale)) << scale;
        // Without this the first canvas would still be drawn in the next round and add its pixels
        // to the count.
        DestroyImmediate(canvas->GetGameObject());
    }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(DrawingTest, ARendererOrderedAboveACameraCanvasDrawsOverItWhateverItsQueue) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    const auto canvas = Overlay("screen", 10);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10);
    Rectangle(canvas, {40, 40}, {0, 0}, {0, 1, 0, 1});

    auto mesh = Create<Mesh>();
    // The quad becomes a child of the canvas, so these are canvas units: 20 x 20 around the
    // middle, inside the green 40 x 40 rectangle.
    mesh->SetVertices({{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    auto spark = Create<Material>(Shader::Find("Corvane/Particles"));
    spark->SetColor("_Color", {1, 0, 0, 1});
    // The queue is set against the sorting order each time: the lower queue goes with the higher
    // order here, and below 3100 goes with 9. If the queue decided, both pictures would come out
    // the other way round.
    spark->SetRenderQueue(2900);
    const auto quad = GameObject::Create("spark", &canvas->GetTransform());
    quad->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    const auto renderer = quad->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(spark);
    renderer->SetSortingOrder(11);
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{255, 0, 0, 255}));
    renderer->SetSortingOrder(9);
    spark->SetRenderQueue(3100);
    // With order 9 the renderer is drawn before the canvas, which has 10, and the green covers it.
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(DrawingTest, ADepthClearingGraphicLetsLaterDrawsThroughWhatWroteDepthBeforeIt) {
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    const auto canvas = Overlay("screen", 10);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10);

    auto mesh = Create<Mesh>();
    mesh->SetVertices({{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 3, 0}, 0);
    // Both quads use the same queue, so the sorting order decides which is drawn first. Each
    // writes depth, which is what can hide the other.
    const auto quad = [&](const char* name, float z, const Color& color, int order) {
        auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", color);
        material->SetRenderQueue(3000);
        material->SetFloat("_ZWrite", 1);
        const auto object = GameObject::Create(name, &canvas->GetTransform());
        object->GetTransform().SetLocalPosition({0, 0, z});
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        const auto renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetSortingOrder(order);
    };
    quad("near", -10, {0, 1, 0, 1}, 11);  // In front, writing its depth.
    quad("far", 10, {1, 0, 0, 1}, 13);    // Behind it, drawn later.
    // The red quad is drawn later but lies behind the depth the green one wrote, so it fails the
    // depth test and green stays.
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{0, 255, 0, 255}));

    const auto clear = GameObject::Create("UIClearZDepth", &canvas->GetTransform());
    const auto clearCanvas = clear->AddComponent<Canvas>();
    // The nested canvas needs an order of its own: 12 puts it after the near quad at 11 and before
    // the far one at 13. Without the override it would take its parent's 10 and clear the depth
    // too early.
    clearCanvas->SetOverrideSorting(true);
    clearCanvas->SetSortingOrder(12);
    // As large as the whole screen, so the depth is cleared wherever the quads may be.
    const auto image = Rectangle(clearCanvas, {96, 64}, {0, 0}, {1, 1, 1, 1});
    image->SetMaterial(Create<Material>(Shader::Find("UI/ClearZDepth")));
    // With the near quad's depth gone, the red quad passes the test and is drawn over the green,
    // although it stands behind it.
    EXPECT_EQ(At(*Frame(), 48, 32), (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace Engine
