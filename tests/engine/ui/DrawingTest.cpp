#include "UiTest.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/ObjectStore.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {
namespace {

/// Draws canvases on a real GL context and reads the screen back.
class DrawingTest : public Testing::UiTest {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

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

    Ref<RawImage> Rectangle(const Ref<Canvas>& canvas, Vector2 size, Vector2 offset, const Color& color) {
        const auto image = GameObject::Create("image", &canvas->GetTransform())->AddComponent<RawImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(offset);
        image->SetColor(color);
        return image;
    }

    /// Steps a frame on a black screen and reads it back.
    Ref<Texture2D> Frame() {
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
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
    EXPECT_EQ(At(*reordered, 60, 32), (Color32{255, 0, 0, 255}));
}

TEST_F(DrawingTest, AnIdleFrameBuildsNoMesh) {
    Rectangle(Overlay("screen", 0), {20, 20}, {0, 0}, {1, 1, 1, 1});
    Frame();
    const uint64_t builds = Service<CanvasDrawing>().MeshBuildCount();
    Frame();
    Frame();
    EXPECT_EQ(Service<CanvasDrawing>().MeshBuildCount(), builds);
}

TEST_F(DrawingTest, ACanvasTakesItsBatchesMeshWithItWhenItGoes) {
    const auto meshes = [] { return Service<ObjectStore>().FindAll(TypeOf<Mesh>()).size(); };
    const size_t before = meshes();
    const auto screen = Overlay("screen", 0);
    Rectangle(screen, {20, 20}, {0, 0}, {1, 1, 1, 1});
    Frame();
    ASSERT_EQ(meshes(), before + 1);

    DestroyImmediate(&screen->GetGameObject());
    Frame();
    Frame();

    EXPECT_EQ(meshes(), before);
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
                full += At(*picture, x, y).r == 255 ? 1 : 0;
            }
        }
        EXPECT_GT(full, static_cast<int>(20 * scale * scale)) << scale;
        DestroyImmediate(canvas->GetGameObject());
    }
}

}  // namespace
}  // namespace Engine
