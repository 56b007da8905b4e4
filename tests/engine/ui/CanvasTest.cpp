/*
 * Checks how canvases get their scale, their drawing order and the group settings that reach their
 * elements. Scaling is tested twice: through a whole frame, where the scaler's factor ends up in
 * the canvas transform, and by calling the scaler directly with odd input. Ordering is read from
 * the update registry's sorted list, and group changes are counted by a listener placed on a leaf
 * element. The last test reaches the same properties from Lua.
 */
#include <cmath>

#include "UiTest.h"
#include "engine/device/Screen.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class CanvasTest : public Testing::UiTest {
protected:
    static Ref<Canvas> AddCanvas(const std::string& name, const Ref<Canvas>& parent = nullptr) {
        auto object = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        return object->AddComponent<Canvas>();
    }

    // Names the canvases in the registry's order, first drawn first. A nested canvas that does not
    // override sorting is absent from this list.
    static std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (const Ref<Canvas>& canvas : Service<CanvasUpdateRegistry>().SortedCanvases()) {
            names.push_back(canvas->Name());
        }
        return names;
    }
};

/// Counts the notices of canvas groups that reach its object.
class GroupWatcher final : public Component, public CanvasGroupListener {
public:
    int notices = 0;

private:
    void OnCanvasGroupChanged() override { ++notices; }
};

TEST_F(CanvasTest, AnOverlayCoversTheScreenAtTheScalersFactor) {
    Screen::SetResolution(1334, 768, false);
    const auto canvas = AddCanvas("screen");
    const auto scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800, 600};

    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    };
    // On 1334 x 768 the width ratio is 1.6675 and the height ratio 1.28. A match of 0.5 gives
    // their geometric mean, about 1.461, not the average. Expand takes the smaller ratio and
    // Shrink the larger.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1334.0f / 800.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 768.0f / 600.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1334.0f / 800.0f * 768.0f / 600.0f)},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 768.0f / 600.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1334.0f / 800.0f},
    };
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // The scaler's fields are plain assignments, so a frame has to run before the canvas is
        // read.
        runtime.StepFrame();

        const auto& rect = static_cast<const RectTransform&>(canvas->GetTransform());
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4f);
        // The rect is in canvas units: at a factor of 1.28 it is about 1042.2 wide, and times the
        // scale that is 1334 pixels again.
        EXPECT_NEAR(rect.GetRect().width * rect.LocalScale().x, 1334.0f, 1e-2f);
        EXPECT_NEAR(rect.GetRect().height * rect.LocalScale().y, 768.0f, 1e-2f);
        // The lower-left corner of the canvas is the lower-left corner of the screen.
        EXPECT_LT(glm::length(rect.GetWorldCorners()[0]), 1e-3f);
    }
}

TEST_F(CanvasTest, ScalingNeverGivesAFactorThatIsNotAPositiveNumber) {
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {0, 0};
    EXPECT_EQ(scaler.ScaleFor({1334, 768}), 1.0f);
    scaler.referenceResolution = {800, 600};
    EXPECT_EQ(scaler.ScaleFor({0, 0}), 1.0f);
    scaler.matchWidthOrHeight = NAN;
    // A match that is not a number counts as 0, width alone: 1600 / 800 = 2. Height alone would
    // give 600 / 600 = 1.
    EXPECT_NEAR(scaler.ScaleFor({1600, 600}), 2.0f, 1e-5f);
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = -3.0f;
    EXPECT_EQ(scaler.ScaleFor({1334, 768}), 1.0f);
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    EXPECT_NEAR(scaler.ScaleFor({1334, 768}), 96.0f / 72.0f, 1e-5f);
}

TEST_F(CanvasTest, CanvasesDrawBySortingOrderAndNestedOnesInheritUnlessTheyOverride) {
    const auto main = AddCanvas("main");
    const auto popup = AddCanvas("popup", main);
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(999999);
    const auto plain = AddCanvas("plain", main);
    plain->SetSortingOrder(50);
    const auto below = AddCanvas("below", popup);
    below->SetOverrideSorting(true);
    below->SetSortingOrder(-3);
    const auto hud = AddCanvas("hud");
    hud->SetSortingOrder(5);
    const auto same = AddCanvas("same", main);
    same->SetOverrideSorting(true);

    // The orders are -3, 0, 0, 5 and 999999; main comes before its child at the tie. The order 50
    // given to plain has no effect without the override: it reports main's 0 and has no place in
    // the list, hence -1.
    EXPECT_THAT(DrawOrder(), ElementsAre("below", "main", "same", "hud", "popup"));
    EXPECT_EQ(plain->SortingOrder(), 0);
    EXPECT_FALSE(plain->SortsItself());
    EXPECT_EQ(plain->RenderOrder(), -1);
    EXPECT_EQ(popup->RenderOrder(), 4);
    EXPECT_EQ(&below->RootCanvas(), main.Get());

    hud->SetSortingOrder(1000000);
    popup->GetGameObject().SetActive(false);
    // Turning popup off takes its child below out of the list too.
    EXPECT_THAT(DrawOrder(), ElementsAre("main", "same", "hud"));
}

TEST_F(CanvasTest, GroupsMultiplyDownTheTreeUntilOneIgnoresItsParents) {
    const auto outer = Element("outer", {10, 10});
    const auto inner = Element("inner", {10, 10}, outer);
    const auto leaf = Element("leaf", {10, 10}, inner);
    const auto watcher = leaf->GetGameObject().AddComponent<GroupWatcher>();
    const auto outerGroup = outer->GetGameObject().AddComponent<CanvasGroup>();
    const auto innerGroup = inner->GetGameObject().AddComponent<CanvasGroup>();
    // Starts the count here, so that it covers the setters below and not the set-up of the groups.
    watcher->notices = 0;

    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    outerGroup->SetInteractable(false);
    outerGroup->SetAlpha(7.0f);
    outerGroup->SetAlpha(0.5f);
    // Five setter calls, five notices: changes to the outer group pass through the inner one to
    // the leaf. The alphas multiply to 0.5 * 0.5 = 0.25.
    EXPECT_EQ(watcher->notices, 5);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableOf(*leaf));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsOf(*leaf));

    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableOf(*leaf));

    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*leaf), 0.5f);
    // A disabled group drops out together with its ignore flag, so the outer group counts again.
    // Alpha is 0.5 either way; this check tells the two cases apart.
    EXPECT_FALSE(CanvasGroup::InteractableOf(*leaf));
    EXPECT_EQ(watcher->notices, 7);
}

TEST_F(CanvasTest, ScriptsReachCanvasesScalersAndGroups) {
    Lua();
    // The nested canvas sets no order and reports its parent's 12. ScaleFor gives 2 even for a 1 x
    // 1 screen, as constant pixel size does not look at the screen.
    EXPECT_EQ(RunLua(R"(
        local go = Engine.GameObject.New("screen")
        local canvas = go:AddComponent(Engine.Canvas)
        local scaler = go:AddComponent(Engine.CanvasScaler)
        scaler.uiScaleMode = Engine.CanvasScaler.ScaleMode.ConstantPixelSize
        scaler.scaleFactor = 2
        canvas.sortingOrder = 12
        local child = Engine.GameObject.New("child", go.transform)
        local nested = child:AddComponent(Engine.Canvas)
        local group = child:AddComponent(Engine.CanvasGroup)
        group.alpha = 0.25
        return table.concat({canvas.sortingOrder, nested.sortingOrder, tostring(nested.isRootCanvas),
                             tostring(nested.rootCanvas == canvas), group.alpha, scaler:ScaleFor(Engine.Vector2.New(1, 1)),
                             go:GetComponent(Engine.RectTransform).sizeDelta.x}, " ")
    )"),
              "12 12 false true 0.25 2 100");
}

}  // namespace
}  // namespace Engine
