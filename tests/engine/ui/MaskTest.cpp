#include "UiTest.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/StencilMaterial.h"

namespace Engine {
namespace {

/// Stencil masks drawn on a real GL context and read back.
class MaskTest : public Testing::UiTest {
protected:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 60;

    MaskTest() {
        RegisterGraphicsTypes(types);
        Screen::SetResolution(kWidth, kHeight, false);
        StartUiDrawing();
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    }

    /// A rectangle centred at `offset` from its parent's centre.
    Ref<RawImage> Rectangle(const std::string& name, Vector2 size, Vector2 offset, const Color& color,
                            const Ref<Transform>& parent = nullptr) {
        const auto object = GameObject::Create(name, parent ? parent : Ref<Transform>(&canvas->GetTransform()));
        const auto image = object->AddComponent<RawImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(offset);
        image->SetColor(color);
        return image;
    }

    static Ref<Transform> Of(const Ref<RawImage>& image) { return Ref<Transform>(&image->GetTransform()); }

    Ref<Texture2D> Frame() {
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        Graphics::SetRenderTarget(nullptr);
        auto picture = Create<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        return picture;
    }

    /// At a place measured from the screen's centre.
    static Color32 At(const Texture2D& picture, int x, int y) {
        return Color32::From(picture.GetPixel(kWidth / 2 + x, kHeight / 2 + y));
    }

    static constexpr Color32 kBlack{0, 0, 0, 255};
    static constexpr Color32 kRed{255, 0, 0, 255};
    static constexpr Color32 kGreen{0, 255, 0, 255};

    Ref<Canvas> canvas;
};

TEST_F(MaskTest, AMaskShowsWhatIsBelowItOnlyWhereItsGraphicDraws) {
    const auto window = Rectangle("window", {20, 20}, {-20, 0}, {0, 0, 1, 1});
    const auto mask = window->GetGameObject().AddComponent<Mask>();
    Rectangle("content", {60, 40}, {10, 0}, {1, 0, 0, 1}, Of(window));
    // A later sibling of the window is not cut, and sees no stencil left behind.
    Rectangle("after", {10, 10}, {30, 0}, {0, 1, 0, 1});
    const auto picture = Frame();
    EXPECT_EQ(At(*picture, -20, 0), kRed);   // Content over the window.
    EXPECT_EQ(At(*picture, -5, 0), kBlack);  // Content beyond the window: cut.
    EXPECT_EQ(At(*picture, 30, 0), kGreen);

    // Without its graphic shown, the window only cuts.
    mask->SetShowMaskGraphic(false);
    Rectangle("marker", {4, 4}, {0, 8}, {0, 1, 0, 1}, Of(window));
    const auto hidden = Frame();
    EXPECT_EQ(At(*hidden, -20, 0), kRed);
    EXPECT_EQ(At(*hidden, -20, 8), kGreen);

    // Switched off, the mask cuts nothing.
    mask->SetEnabled(false);
    const auto off = Frame();
    EXPECT_EQ(At(*off, -5, 0), kRed);
}

TEST_F(MaskTest, NestedAndNeighbouringMasksCutByTheirOwnAreas) {
    const auto outer = Rectangle("outer", {40, 40}, {-20, 0}, {0, 0, 1, 1});
    outer->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    const auto inner = Rectangle("inner", {40, 10}, {20, 0}, {0, 0, 1, 1}, Of(outer));
    inner->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    Rectangle("deep", {80, 80}, {0, 0}, {1, 0, 0, 1}, Of(inner));
    // A second mask beside the first: its content may not show through the first one's area.
    const auto beside = Rectangle("beside", {20, 20}, {30, 0}, {0, 0, 1, 1});
    beside->GetGameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    Rectangle("wide", {100, 10}, {-30, 20}, {0, 1, 0, 1}, Of(beside));
    const auto picture = Frame();

    // The deep content shows where both masks overlap: x in [-20, 0], y in [-5, 5].
    EXPECT_EQ(At(*picture, -10, 0), kRed);
    EXPECT_EQ(At(*picture, 5, 0), kBlack);     // Inside the inner mask, beyond the outer one.
    EXPECT_EQ(At(*picture, -30, 0), kBlack);   // Inside the outer mask, beside the inner one.
    EXPECT_EQ(At(*picture, -30, 20), kBlack);  // The neighbour's content over the first mask.
    EXPECT_EQ(At(*picture, 30, 20), kBlack);   // The neighbour's content beyond its own mask's top.
}

TEST_F(MaskTest, StencilMaterialsAreSharedAndCounted) {
    const auto window = Rectangle("window", {20, 20}, {0, 0}, {1, 1, 1, 1});
    const auto mask = window->GetGameObject().AddComponent<Mask>();
    const auto first = Rectangle("first", {5, 5}, {0, 0}, {1, 1, 1, 1}, Of(window));
    const auto second = Rectangle("second", {5, 5}, {2, 0}, {1, 1, 1, 1}, Of(window));
    runtime.StepFrame();
    const auto& cache = Service<StencilMaterial>();
    // The write and the undo of the mask, and one test that both children share.
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(first->GetCanvasRenderer().GetMaterial(), second->GetCanvasRenderer().GetMaterial());
    EXPECT_TRUE(first->GetCanvasRenderer().GetMaterial());

    DestroyImmediate(first);
    runtime.StepFrame();
    EXPECT_EQ(cache.Count(), 3u);
    mask->SetEnabled(false);
    runtime.StepFrame();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_FALSE(second->GetCanvasRenderer().GetMaterial());
}

}  // namespace
}  // namespace Engine
