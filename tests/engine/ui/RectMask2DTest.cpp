/*
 * Rectangle clipping is tested on a small hierarchy under one canvas, with a 100 x 60 viewport
 * that carries the mask. A test changes a transform or a mask, steps a frame, and then reads the
 * result back from the canvas renderers, the canvas batches or a probe. The frame step matters,
 * because the checks look at what the clipping pass handed out and not at what the setters stored.
 * A probe that is no graphic shows what a clippable is told, and a subclassed mask counts how
 * often its hook runs.
 */
#include "UiTest.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/mask/RectMask2D.h"

namespace Engine {
namespace {

/// A clippable that is no graphic: it only notes what it is told.
class ClipProbe final : public Component, public Clippable {
public:
    Rect rect;
    bool valid = false;
    bool culled = false;

    void RecalculateClipping() override {
        // Leaves the old mask before looking for a new one, so that a repeated call never leaves
        // the probe listed with two masks.
        if (mask) {
            mask->RemoveClippable(*this);
        }
        mask = RectMask2D::Of(GetTransform(), false);
        if (mask) {
            mask->AddClippable(*this, *this);
        }
    }
    // The probe has no area of its own to compare, so it counts as culled exactly when the mask
    // reports no valid rectangle. A graphic is also culled when it lies outside a valid one.
    void Cull(const Rect&, bool validRect) override { culled = !validRect; }
    void SetClipRect(const Rect& clipRect, bool validRect) override {
        rect = clipRect;
        valid = validRect;
    }
    void SetClipSoftness(const Vector2&) override {}

private:
    void OnEnable() override { RecalculateClipping(); }

    Ref<RectMask2D> mask;
};

class RectMask2DTest : public Testing::UiTest {
protected:
    RectMask2DTest() {
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        viewport = Element("viewport", {100, 60}, &static_cast<RectTransform&>(canvas->GetTransform()));
        mask = viewport->GetGameObject().AddComponent<RectMask2D>();
    }

    Ref<RawImage> Image(const std::string& name, Vector2 at, const Ref<RectTransform>& parent) {
        const auto image = GameObject::Create(name, parent)->AddComponent<RawImage>();
        image->GetRectTransform().SetSizeDelta({10, 10});
        image->GetRectTransform().SetAnchoredPosition(at);
        return image;
    }

    Ref<Canvas> canvas;
    Ref<RectTransform> viewport;
    Ref<RectMask2D> mask;
};

TEST_F(RectMask2DTest, GraphicsBelowAreClippedToTheMaskAndCulledOutsideIt) {
    // The first number cuts the left side and the fourth the top. The viewport spans -50 to 50 by
    // -30 to 30, so the clip rectangle starts at x = -45, keeps y = -30, and is 100 - 5 = 95 wide
    // and 60 - 10 = 50 high.
    mask->SetPadding({5, 0, 0, 10});
    const auto inside = Image("inside", {0, 0}, viewport);
    const auto outside = Image("outside", {200, 0}, viewport);
    const auto loose = Image("loose", {0, 0}, viewport);
    loose->SetMaskable(false);
    runtime.StepFrame();

    const CanvasRenderer& renderer = inside->GetCanvasRenderer();
    EXPECT_TRUE(renderer.HasRectClipping());
    EXPECT_EQ(renderer.ClipRect(), (Rect{-45, -30, 95, 50}));
    EXPECT_FALSE(renderer.Cull());
    EXPECT_TRUE(outside->GetCanvasRenderer().Cull());
    EXPECT_FALSE(loose->GetCanvasRenderer().HasRectClipping());
    // Two quads of four vertices, from the inside and the loose image. The culled one adds none.
    EXPECT_EQ(canvas->Batches().vertices.size(), 8u);
    EXPECT_EQ(canvas->Batches().batches.size(), 2u);  // Clipped and unclipped do not share a batch.

    // Moving the mask moves the rectangle with its children; moving a child in or out culls it again.
    viewport->SetAnchoredPosition({-200, 0});
    runtime.StepFrame();
    // The padded rectangle shifts with the viewport: -45 - 200 = -245.
    EXPECT_EQ(renderer.ClipRect(), (Rect{-245, -30, 95, 50}));
    EXPECT_FALSE(renderer.Cull());
    // Positions are relative to the viewport, so its own move does not matter here. The first
    // image now spans x from 5 to 15, within the mask, and the second y from 95 to 105, above the
    // clip rectangle's top at 20.
    outside->GetRectTransform().SetAnchoredPosition({10, 0});
    inside->GetRectTransform().SetAnchoredPosition({0, 100});
    runtime.StepFrame();
    EXPECT_FALSE(outside->GetCanvasRenderer().Cull());
    EXPECT_TRUE(renderer.Cull());

    // The inside image still stands at y = 100, so its cull flag must be lifted along with the
    // clipping. Otherwise it would stay hidden with no mask left to bring it back.
    mask->SetEnabled(false);
    runtime.StepFrame();
    EXPECT_FALSE(renderer.HasRectClipping());
    EXPECT_FALSE(renderer.Cull());
}

TEST_F(RectMask2DTest, ANestedCanvasThatStartsSortingItselfLeavesTheMaskOutsideIt) {
    const auto layer = GameObject::Create("layer", viewport)->AddComponent<Canvas>();
    const auto inside =
        Image("inside", {0, 0}, Ref<RectTransform>(&static_cast<RectTransform&>(layer->GetTransform())));
    runtime.StepFrame();
    // Asserted first, so that the later loss of clipping is a real change and not the state it
    // began in.
    ASSERT_TRUE(inside->GetCanvasRenderer().HasRectClipping());
    // Its own batches are in its own space: the mask's rectangle no longer applies, until it sorts with the screen.
    layer->SetOverrideSorting(true);
    runtime.StepFrame();
    EXPECT_FALSE(inside->GetCanvasRenderer().HasRectClipping());
    layer->SetOverrideSorting(false);
    runtime.StepFrame();
    EXPECT_TRUE(inside->GetCanvasRenderer().HasRectClipping());
}

// In canvas space the inner mask spans x from 20 to 120 and y from -50 to 50, and the viewport -50
// to 50 by -30 to 30. They share x from 20 to 50 and y from -30 to 30. The image ends up centred
// at x = 0, inside the viewport but left of that overlap, so it has a clip rectangle and is culled
// all the same.
TEST_F(RectMask2DTest, NestedMasksClipToWhereTheyOverlapAndAnyClippableCanJoin) {
    const auto inner = Element("inner", {100, 100}, viewport);
    inner->SetAnchoredPosition({70, 0});
    inner->GetGameObject().AddComponent<RectMask2D>();
    const auto image = Image("image", {-70, 0}, inner);
    const auto probe = GameObject::Create("probe", inner)->AddComponent<ClipProbe>();
    runtime.StepFrame();

    EXPECT_EQ(image->GetCanvasRenderer().ClipRect(), (Rect{20, -30, 30, 60}));
    EXPECT_TRUE(image->GetCanvasRenderer().Cull());
    EXPECT_TRUE(probe->valid);
    EXPECT_EQ(probe->rect, (Rect{20, -30, 30, 60}));

    // No overlap at all: nothing is valid, and everything below is culled.
    inner->SetAnchoredPosition({500, 0});
    runtime.StepFrame();
    EXPECT_FALSE(probe->valid);
    EXPECT_TRUE(probe->culled);
}

TEST_F(RectMask2DTest, AnUnchangedMaskTellsNobody) {
    Image("image", {0, 0}, viewport);
    runtime.StepFrame();
    // Taken after the first frame, which has building to do. From here on idle frames must leave
    // the count alone.
    const uint64_t batches = Service<CanvasUpdateRegistry>().BatchRebuildCount();
    runtime.StepFrames(3);
    EXPECT_EQ(Service<CanvasUpdateRegistry>().BatchRebuildCount(), batches);
}

/// A mask of its own kind that counts the clipping steps that told its clippables anew.
class CountingMask final : public RectMask2D {
public:
    static void Describe(TypeBuilder<CountingMask>& type) { type.Named("Testing.CountingMask").Base<RectMask2D>(); }

    int updates = 0;

private:
    void OnClipSoftnessUpdated() override { ++updates; }
};

TEST_F(RectMask2DTest, ASubclassHearsOfEachChangeOfClippingOnceTheClippablesHaveIt) {
    // The type is registered before AddComponent makes one of it.
    types.Add<CountingMask>();
    const auto panel = Element("panel", {40, 40}, &static_cast<RectTransform&>(canvas->GetTransform()));
    const auto counting = panel->GetGameObject().AddComponent<CountingMask>();
    const auto image = Image("image", {0, 0}, panel);
    runtime.StepFrame();
    // The first frame may tell the mask more than once, so its count serves as a baseline and the
    // later checks compare against it.
    const int first = counting->updates;
    EXPECT_GE(first, 1);
    EXPECT_TRUE(image->GetCanvasRenderer().HasRectClipping());
    runtime.StepFrames(2);
    EXPECT_EQ(counting->updates, first);

    // Changes the softness and leaves the rectangle as it was, so this one step shows that
    // softness alone is enough to pass the clipping on, and that it happens once.
    counting->SetSoftness({4, 2});
    runtime.StepFrame();
    EXPECT_EQ(counting->updates, first + 1);
    EXPECT_EQ(image->GetCanvasRenderer().ClipSoftness(), Vector2(4, 2));
}

}  // namespace
}  // namespace Engine
