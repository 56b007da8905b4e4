/*
 * Drives the shared OverrideOrderGroupMgr frame by frame and checks the sorting orders it hands
 * out. The fixture builds screens, each a canvas with a scaler beside it, and puts participants or
 * nested canvases below them; orders arrive when a test steps a frame. A pass walks a screen's
 * hierarchy from the canvas's own order plus one, and moves on by one plus whatever each
 * participant reports through incOrder, held inside the group's band. Participant records what it
 * was told, while Layer nodes are read back from their canvas.
 */
#include <climits>
#include <functional>

#include "core/scheduling/Scheduler.h"
#include "engine/object/TypeBuilder.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
#include "ui/widgets/orders/UIOverrideOrder.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

/// A participant that keeps what it was told; with a share name it answers as an effect does.
class Participant final : public Engine::Component, public IOverrideOrder {
public:
    static void Describe(Engine::TypeBuilder<Participant>& type) {
        type.Named("TestOrderParticipant").Base<Engine::Component>();
    }

    // Pointing target elsewhere lets a test put two participants on one object, or take one out of
    // its screen while it stays registered.
    GameObject* GetTarget() override { return target ? target.Get() : &GetGameObject(); }
    // incOrder is what the participant uses beyond its own order: told 26 with uses at 3, it
    // pushes the next one to 30.
    void SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder, int& incOrder) override {
        told = order;
        toldMax = maxOrder;
        ++calls;
        incOrder = uses;
        // Runs inside the manager's pass, after the record is complete, so whatever the callback
        // asks of the groups happens while that pass is still walking.
        if (whileOrdered) {
            whileOrdered();
        }
    }
    // canvasId is the same for all named participants, so the name alone decides who shares an
    // order.
    bool GetSharedOrderKey(std::string& name, int& canvasId) override {
        if (shareName.empty()) {
            return false;
        }
        name = shareName;
        canvasId = 7;
        return true;
    }

    Ref<GameObject> target;
    std::string shareName;
    int uses = 0;
    // INT_MIN marks a participant that has not been told anything yet.
    int told = INT_MIN;
    int toldMax = INT_MIN;
    // Shows a needless second pass even when it would hand out the same order again.
    int calls = 0;
    std::function<void()> whileOrdered;
};

class OverrideOrderGroupsTest : public Testing::EngineTest {
protected:
    // The groups member is initialised before this body runs, so the manager can be started
    // through it once the types are registered and the scheduler exists.
    OverrideOrderGroupsTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        types.Add<Participant>();
        Corvane::Scheduler::CheckInstance();
        groups.OnGameStartup();
    }

    // The scaler makes the canvas a group's screen: the search goes up from a participant to the
    // nearest scaler and takes the canvas beside it. The order given here is the base of the band.
    Ref<GameObject> Screen(const char* name, int order) {
        const auto screen = GameObject::Create(name);
        screen->AddComponent<Engine::Canvas>()->SetSortingOrder(order);
        screen->AddComponent<Engine::CanvasScaler>();
        return screen;
    }

    // The walk follows sibling order, so the sequence of Node, Join and Layer calls in a test
    // decides the expected numbers.
    Ref<GameObject> Node(const char* name, const Ref<GameObject>& parent) {
        const auto node = GameObject::Create(name, &parent->GetTransform());
        node->AddComponent<Engine::RectTransform>();
        return node;
    }

    // Participant does not register itself; it is added once its object has a parent, because the
    // screen is searched for from there upwards.
    Ref<Participant> Join(const char* name, const Ref<GameObject>& parent) {
        const auto participant = Node(name, parent)->AddComponent<Participant>();
        groups.AddToGroup(participant.Get());
        return participant;
    }

    /// A nested canvas that takes its order from the band.
    Ref<GameObject> Layer(const char* name, const Ref<GameObject>& parent) {
        const auto node = Node(name, parent);
        node->AddComponent<Engine::Canvas>();
        // Joins the group on its own, unlike Participant.
        node->AddComponent<UIOverrideOrder>();
        return node;
    }

    static int OrderOf(const Ref<GameObject>& node) { return node->GetComponent<Engine::Canvas>()->SortingOrder(); }

    OverrideOrderGroupMgr& groups = OverrideOrderGroupMgr::Instance();
};

// The walk is depth first: icon 21, frame 22, inner 24, plain 25, wide 26, last 30. Each order is
// the previous one, plus one, plus what was reported.
TEST_F(OverrideOrderGroupsTest, OrdersFollowTheHierarchyAndEachParticipantUsesWhatItReports) {
    const auto screen = Screen("screen", 20);
    const auto icon = Join("icon", screen);
    const auto frame = Layer("frame", screen);
    const auto plain = Node("plain", screen);
    plain->AddComponent<UIOverrideOrder>();   // No canvas: ordered, but it uses up nothing.
    const auto inner = Join("inner", frame);  // Below the frame: after it in the walk.
    const auto wide = Join("wide", screen);
    wide->uses = 3;
    const auto last = Join("last", screen);
    runtime.StepFrame();

    EXPECT_EQ(icon->told, 21);
    EXPECT_EQ(OrderOf(frame), 22);  // A canvas reports one more: the next starts two higher.
    EXPECT_TRUE(frame->GetComponent<Engine::Canvas>()->OverrideSorting());
    EXPECT_EQ(inner->told, 24);
    EXPECT_EQ(wide->told, 26);  // The plain node, without a canvas, took 25 alone.
    EXPECT_EQ(last->told, 30);
    // A band of 60 orders counts from the screen's own, here 20 to 79.
    EXPECT_EQ(last->toldMax, 20 + 59);
    EXPECT_TRUE(screen->GetComponent<Engine::Canvas>()->OverrideSorting());

    // Nothing changed: nobody is told again.
    runtime.StepFrames(2);
    EXPECT_EQ(icon->calls, 1);
}

// The first spark takes 1 to 3, the frame 4 and 5. The later sparks get 1 again without moving the
// count, so glow, the first of its name, starts at 6.
TEST_F(OverrideOrderGroupsTest, SameNamedEffectsShareTheFirstOnesOrderAndUseUpNothing) {
    const auto screen = Screen("screen", 0);
    const auto first = Join("spark", screen);
    first->shareName = "spark";
    first->uses = 2;
    const auto frame = Layer("frame", screen);
    const auto second = Join("spark", screen);
    second->shareName = "spark";
    const auto third = Join("spark", screen);
    third->shareName = "spark";
    const auto other = Join("glow", screen);
    other->shareName = "glow";
    runtime.StepFrame();

    EXPECT_EQ(first->told, 1);
    EXPECT_EQ(OrderOf(frame), 4);  // After the first effect's band of three.
    EXPECT_EQ(second->told, 1);
    EXPECT_EQ(third->told, 1);
    EXPECT_EQ(other->told, 6);
}

TEST_F(OverrideOrderGroupsTest, APassAskedForWhileOneRunsLeavesItsWorkToIt) {
    // Ordering a participant can run scripts (a model activates its screen's depth clearer), which may ask for a pass.
    const auto screen = Screen("screen", 0);
    const auto first = Join("spark", screen);
    first->shareName = "spark";
    const auto caller = Join("caller", screen);
    // Asks for a pass between the two sparks. If that cleared the table of shared orders, second
    // would get 3 instead of 1.
    caller->whileOrdered = [this] { groups.Update(); };
    const auto second = Join("spark", screen);
    second->shareName = "spark";
    const auto other = Join("other", Screen("other", 100));
    runtime.StepFrame();

    EXPECT_EQ(second->told, first->told);  // The running pass kept its table of shared orders.
    EXPECT_EQ(other->told, 101);
    EXPECT_EQ(other->calls, 1);
    runtime.StepFrame();
    // The nested request leaves nothing pending: the next frame does not order the caller again.
    EXPECT_EQ(caller->calls, 1);
}

// Each canvas takes two orders, so layer i gets 101 + 2 * i: 157 for 28 and 159 for 29, the end of
// the band. Layer 30 would get 161 and is held at 159, like those after it.
TEST_F(OverrideOrderGroupsTest, ABandThatRunsOutGivesEveryFurtherParticipantItsLastOrder) {
    const auto screen = Screen("screen", 100);
    std::vector<Ref<GameObject>> nested;
    Ref<GameObject> parent = screen;
    for (int i = 0; i < 40; ++i) {
        parent = Layer("layer", parent);
        nested.push_back(parent);
    }
    runtime.StepFrame();
    EXPECT_EQ(OrderOf(nested[0]), 101);
    EXPECT_EQ(OrderOf(nested[28]), 157);
    for (size_t i = 29; i < nested.size(); ++i) {
        EXPECT_EQ(OrderOf(nested[i]), 159) << i;
    }

    // A wider band takes effect at the next recomputation; 0 and less are refused.
    groups.SetGroupCanvasOrderInterval(0);
    groups.SetGroupCanvasOrderInterval(-5);
    EXPECT_EQ(groups.GroupCanvasOrderInterval(), 60);
    groups.SetGroupCanvasOrderInterval(100);
    // Marking the group brings about that recomputation. With 100 orders all the layers fit, the
    // last at 101 + 2 * 39 = 179, below the limit of 199.
    groups.SetGroupCanvasDirty(screen->GetComponent<Engine::Canvas>().Get());
    runtime.StepFrame();
    EXPECT_EQ(OrderOf(nested[39]), 179);
}

// Plain sums would overflow both for the end of the band and for the order after first, which is
// INT_MAX - 4 + INT_MAX + 1. Both are held at INT_MAX.
TEST_F(OverrideOrderGroupsTest, OrdersNearTheEndOfTheIntegersAreHeldToThem) {
    const auto screen = Screen("screen", INT_MAX - 5);
    const auto first = Join("first", screen);
    first->uses = INT_MAX;
    const auto second = Join("second", screen);
    groups.SetGroupCanvasOrderInterval(INT_MAX);
    runtime.StepFrame();
    EXPECT_EQ(first->told, INT_MAX - 4);
    EXPECT_EQ(first->toldMax, INT_MAX);
    EXPECT_EQ(second->told, INT_MAX);
}

// AddToGroup returns the canvas whose group the participant joined, or null when it is refused; a
// refusal creates no group.
TEST_F(OverrideOrderGroupsTest, ScreensAreFoundOnlyBesideTheNearestScaler) {
    const auto screen = Screen("screen", 0);
    const auto loose = GameObject::Create("loose")->AddComponent<Participant>();
    EXPECT_EQ(groups.AddToGroup(loose.Get()), nullptr);

    // The nearest scaler has no canvas beside it: no group, though the screen above has both.
    const auto panel = Node("panel", screen);
    panel->AddComponent<Engine::CanvasScaler>();
    // Leaves the scaler alone on the panel; the assertion confirms this, since with a canvas there
    // the panel would count as a screen.
    Engine::DestroyImmediate(panel->GetComponent<Engine::Canvas>());
    ASSERT_FALSE(panel->GetComponent<Engine::Canvas>());
    const auto inside = Node("inside", panel)->AddComponent<Participant>();
    EXPECT_EQ(groups.AddToGroup(inside.Get()), nullptr);
    // A component that is no participant is refused.
    EXPECT_EQ(groups.AddToGroup(screen->GetComponent<Engine::Canvas>().Get()), nullptr);
    EXPECT_EQ(groups.GroupCount(), 0u);

    // Inactive nodes between count.
    const auto hidden = Node("hidden", screen);
    hidden->SetActive(false);
    const auto under = Node("under", hidden)->AddComponent<Participant>();
    EXPECT_EQ(groups.AddToGroup(under.Get()), screen->GetComponent<Engine::Canvas>().Get());
    runtime.StepFrame();
    // The walk down passes through the inactive node just as the search upwards did.
    EXPECT_EQ(under->told, 1);
    EXPECT_EQ(loose->calls + inside->calls, 0);
}

// The test marks nothing: the canvas's new order is enough to move the whole band, its start from
// 11 to 301 and its end to 359.
TEST_F(OverrideOrderGroupsTest, AChangedScreenOrderReordersTheGroupInTheNextFrame) {
    const auto screen = Screen("screen", 10);
    const auto icon = Join("icon", screen);
    runtime.StepFrame();
    ASSERT_EQ(icon->told, 11);
    screen->GetComponent<Engine::Canvas>()->SetSortingOrder(300);
    runtime.StepFrame();
    EXPECT_EQ(icon->told, 301);
    EXPECT_EQ(icon->toldMax, 359);
}

TEST_F(OverrideOrderGroupsTest, ADestroyedScreenIsDroppedAndTheOthersWaitAFrame) {
    const auto doomed = Screen("doomed", 0);
    const auto lost = Join("lost", doomed);
    const auto kept = Screen("kept", 50);
    const auto icon = Join("icon", kept);
    ASSERT_EQ(groups.GroupCount(), 2u);
    // Only the canvas component goes. Its object and the participant below it live on, so it is
    // the loss of the canvas that ends the group.
    Engine::DestroyImmediate(doomed->GetComponent<Engine::Canvas>());
    runtime.StepFrame();
    EXPECT_EQ(groups.GroupCount(), 1u);
    // The frame that drops a dead group orders nobody; icon gets 50 + 1 in the following one.
    EXPECT_EQ(icon->calls, 0);
    runtime.StepFrame();
    EXPECT_EQ(icon->told, 51);
    EXPECT_EQ(lost->calls, 0);
}

TEST_F(OverrideOrderGroupsTest, OfTwoParticipantsOnOneTargetOnlyOneIsOrdered) {
    const auto screen = Screen("screen", 0);
    const auto first = Join("first", screen);
    const auto second = Join("second", screen);
    second->target = &first->GetGameObject();
    runtime.StepFrame();
    // The sum is checked because either of the two may be the one that is told.
    EXPECT_EQ(first->calls + second->calls, 1);

    // A participant whose target left the screen keeps its last order; the last one out removes the group.
    const auto canvas = screen->GetComponent<Engine::Canvas>();
    first->target = GameObject::Create("elsewhere");
    groups.SetGroupCanvasDirty(canvas.Get());
    runtime.StepFrame();
    groups.RemoveFromGroup(canvas.Get(), first.Get());
    EXPECT_EQ(groups.GroupCount(), 1u);
    groups.RemoveFromGroup(canvas.Get(), second.Get());
    EXPECT_EQ(groups.GroupCount(), 0u);
    // A null canvas or participant must be tolerated, even with no group left.
    groups.RemoveFromGroup(nullptr, second.Get());
    groups.RemoveFromGroup(canvas.Get(), nullptr);
}

TEST_F(OverrideOrderGroupsTest, AMovedNodeJoinsTheBandOfItsNewScreenInTheNextFrame) {
    const auto first = Screen("first", 0);
    const auto second = Screen("second", 200);
    const auto frame = Layer("frame", first);
    runtime.StepFrame();
    ASSERT_EQ(OrderOf(frame), 1);
    // No call to the manager follows: the order component finds its new screen itself. The first
    // screen's group ends with its last member, hence the count of one.
    frame->GetTransform().SetParent(&second->GetTransform());
    runtime.StepFrame();
    EXPECT_EQ(OrderOf(frame), 201);
    EXPECT_EQ(frame->GetComponent<UIOverrideOrder>()->GroupCanvas(), second->GetComponent<Engine::Canvas>().Get());
    EXPECT_EQ(groups.GroupCount(), 1u);
    // Destroyed, it leaves its group.
    Engine::DestroyImmediate(frame);
    EXPECT_EQ(groups.GroupCount(), 0u);
}

TEST_F(OverrideOrderGroupsTest, ADisabledImageOrderGivesUpItsPlaceUntilEnabledAgain) {
    const auto screen = Screen("screen", 40);
    const auto badge = Node("badge", screen);
    const auto badgeCanvas = badge->AddComponent<Engine::Canvas>();
    // These are the canvas's own values from before the order component came; 7 is what disabling
    // gives back.
    badgeCanvas->SetOverrideSorting(true);
    badgeCanvas->SetSortingOrder(7);
    const auto image = badge->AddComponent<UIImageOverrideOrder>();
    const auto after = Join("after", screen);
    runtime.StepFrame();
    ASSERT_EQ(OrderOf(badge), 41);
    ASSERT_EQ(after->told, 43);

    image->SetEnabled(false);
    EXPECT_EQ(OrderOf(badge), 7);
    // Disabling restores the canvas at once, and marking the group renumbers the others. The badge
    // still takes turn 41 but reports 0, so after moves from 43 to 42.
    groups.SetGroupCanvasDirty(screen->GetComponent<Engine::Canvas>().Get());
    runtime.StepFrame();
    EXPECT_EQ(OrderOf(badge), 7);
    EXPECT_EQ(after->told, 42);  // Reporting nothing beyond its turn, the badge holds only that.

    image->SetEnabled(true);  // Enabling marks the group.
    runtime.StepFrame();
    EXPECT_EQ(OrderOf(badge), 41);
    EXPECT_EQ(after->told, 43);
}

TEST_F(OverrideOrderGroupsTest, ClippingPassesIntoAnOverrideCanvasOnlyWhenAskedFor) {
    const auto screen = Screen("screen", 0);
    const auto view = Node("view", screen);
    // The cast relies on Node having added a RectTransform, which then is the object's transform.
    auto& viewRect = static_cast<Engine::RectTransform&>(view->GetTransform());
    viewRect.SetSizeDelta({100, 50});
    view->AddComponent<Engine::RectMask2D>();
    const auto layer = Node("layer", view);
    layer->AddComponent<Engine::Canvas>()->SetOverrideSorting(true);  // Out of the mask's own reach.
    const auto icon = Node("icon", layer)->AddComponent<Engine::ImageGraphic>();
    const auto order = layer->AddComponent<UIOverrideOrder>([](UIOverrideOrder& added) { added.isSupportClip = true; });
    runtime.StepFrame();
    EXPECT_TRUE(icon->GetCanvasRenderer().HasRectClipping());

    order->isSupportClip = false;
    order->SetClipRect({}, false);  // Refused while it does not take part.
    EXPECT_TRUE(icon->GetCanvasRenderer().HasRectClipping());
    order->isSupportClip = true;
    // With false as the second argument the clipping is taken off, not narrowed to an empty
    // rectangle.
    order->SetClipRect({}, false);
    EXPECT_FALSE(icon->GetCanvasRenderer().HasRectClipping());

    const auto plainLayer = Node("plain", view);
    plainLayer->AddComponent<Engine::Canvas>()->SetOverrideSorting(true);
    const auto plainIcon = Node("icon", plainLayer)->AddComponent<Engine::ImageGraphic>();
    // isSupportClip keeps its default here, so the mask's rectangle is not handed on to the icon.
    plainLayer->AddComponent<UIOverrideOrder>();
    runtime.StepFrame();
    EXPECT_FALSE(plainIcon->GetCanvasRenderer().HasRectClipping());
}

// New gives scripts the shared manager, not a second one: the 80 set through Instance is read back
// through it. Adding nil answers nil without an error.
TEST_F(OverrideOrderGroupsTest, ScriptsReachTheSharedManager) {
    EXPECT_EQ(RunLua(R"(
        local groups = OverrideOrderGroupMgr.Instance
        groups:SetGroupCanvasOrderInterval(80)
        assert(OverrideOrderGroupMgr.New().GroupCanvasOrderInterval == 80)
        return groups:AddToGroup(nil)
    )"),
              "nil");
}

}  // namespace
}  // namespace Game
