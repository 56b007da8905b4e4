/*
 * Draws white images under the two clipping components and judges the result by pixels, not by
 * material values. Each test builds its nodes under the canvas made by the fixture, then calls
 * Row, which clears the screen, runs one frame and reads back a line of red values. White on black
 * makes red a direct measure of coverage, from 0 for clipped to 255 for fully shown. The expected
 * columns follow from the 96 by 64 screen and the 80 by 40 images centred on it.
 */
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/ObjectStore.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/masks/UIClipModifier.h"
#include "ui/widgets/masks/UIRectMask2DEx.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

/// Overlay screens drawn on a real GL context and read back.
class MaskDrawingTest : public Testing::EngineTest {
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    MaskDrawingTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        // The resolution is set before UI drawing starts and matches the size that Row reads back,
        // so a column index is a screen pixel.
        Engine::Screen::SetResolution(kWidth, kHeight, false);
        Engine::StartUiDrawing();
        canvas = GameObject::Create("screen")->AddComponent<Engine::Canvas>();
    }

    Ref<Engine::RawImage> White(const Ref<GameObject>& parent, Engine::Vector2 size) {
        const auto image = GameObject::Create("white", &parent->GetTransform())->AddComponent<Engine::RawImage>();
        image->GetRectTransform().SetSizeDelta(size);
        return image;
    }

    /// The red channel along the middle row.
    std::vector<int> Row() {
        Engine::Graphics::SetRenderTarget(nullptr);
        Engine::Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        // ReadPixels takes its data from the current render target, so the screen is selected
        // again in case the frame left another one set.
        Engine::Graphics::SetRenderTarget(nullptr);
        auto picture = Engine::Create<Engine::Texture2D>(kWidth, kHeight, Engine::TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        std::vector<int> row;
        for (int x = 0; x < kWidth; ++x) {
            // The colour is turned into bytes, so the tests compare with 0 to 255; row 32 runs
            // through the middle of the centred images.
            row.push_back(Engine::Color32::From(picture->GetPixel(x, kHeight / 2)).r);
        }
        return row;
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(MaskDrawingTest, ASoftMaskFadesItsLeftEdgeInOverTheGivenWidth) {
    const auto view = GameObject::Create("view", &canvas->GetTransform());
    // The cast on the next line is valid only once the node's transform is a RectTransform, so
    // this component must come first.
    view->AddComponent<Engine::RectTransform>()->GetTransform();
    static_cast<Engine::RectTransform&>(view->GetTransform()).SetSizeDelta({80, 40});
    view->AddComponent<UIRectMask2DEx>([](UIRectMask2DEx& mask) { mask.m_SoftnessLeftBottom = {32, -1}; });
    White(view, {80, 40});
    const std::vector<int> row = Row();
    // The view spans x 8 to 88: a ramp over its first 32 pixels, then white to its right edge.
    EXPECT_LT(row[10], 40);
    // Pixel 24 is 16 pixels into the 32 pixel ramp, so about half of 255 is expected; the wide
    // tolerance leaves room for the exact shape of the fade.
    EXPECT_NEAR(row[24], 128, 24);
    EXPECT_GT(row[44], 250);
    EXPECT_GT(row[86], 250);
    EXPECT_LT(row[92], 5);
}

TEST_F(MaskDrawingTest, TheClipModifiersKeywordClipsToTheMaterialsRectangle) {
    const auto image = White(Ref<GameObject>(&canvas->GetGameObject()), {80, 40});
    // The rectangle goes into a new material made from the default one, which other graphics
    // share.
    auto material = Engine::Create<Engine::Material>(Engine::Graphic::DefaultMaterial());
    // In the canvas's space, which has its origin at the screen's centre: the right half only.
    material->SetVector("_ClipRect", {0, -100, 100, 100});
    image->SetMaterial(material);
    EXPECT_GT(Row()[20], 250);  // Without the keyword the rectangle is not looked at.

    image->GetGameObject().AddComponent<Corvane::UIClipModifier>();
    const std::vector<int> row = Row();
    // The centre is at x 48, so pixel 20 lies near -28 and outside the rectangle's 0 to 100, while
    // pixel 60 lies near 12 and inside. Both are within the image, which spans 8 to 88.
    EXPECT_LT(row[20], 5);
    EXPECT_GT(row[60], 250);
}

}  // namespace
}  // namespace Game
