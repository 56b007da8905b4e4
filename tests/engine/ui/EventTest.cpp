/*
 * Drives the UI event system with injected mouse, touch, scroll and key input and checks which
 * objects hear of it, in what order. Input goes in through Input::Inject calls and takes effect
 * when the runtime steps a frame, so the helpers pair each injection with a frame. Recorder
 * components turn the pointer events they receive into strings in one shared Notes service, and
 * Taken reads and empties that list between steps. The later tests look instead at buttons,
 * toggles, selection, tints and Lua listeners.
 */
#include "UiTest.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A type of its own rather than a bare vector, so that Service<Notes> names a list that belongs to
// these tests alone.
struct Notes : std::vector<std::string> {};

/// Notes every pointer event that reaches its object.
class Recorder final : public Component,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public DropHandler,
                       public ScrollHandler {
    // Entries read as object name, dot, event, such as "front.down", so one list shows the order
    // of events across several objects.
    void Note(std::string_view what) { Service<Notes>().push_back(fmt::format("{}.{}", Name(), what)); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    // The click count is part of the note, so a second quick click on the same spot reads "click2"
    // and can be told from a first.
    void OnPointerClick(PointerEventData& data) override { Note(fmt::format("click{}", data.clickCount)); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    // Notes the dragged object as well as the receiver: "back.drop:front" means front was let go
    // over back.
    void OnDrop(PointerEventData& data) override { Note(fmt::format("drop:{}", data.pointerDrag->Name())); }
    void OnScroll(PointerEventData& data) override { Note(fmt::format("scroll{}", data.scrollDelta.y)); }
};

// Fixture with a 1000 by 800 screen, a root canvas that can be raycast, and an event system. The
// helpers take positions in screen pixels.
class EventTest : public Testing::UiTest {
protected:
    EventTest() {
        Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        system = GameObject::Create("events")->AddComponent<EventSystem>();
        // One frame runs before the test body, so the canvas and event system have been through an
        // update before graphics are placed.
        runtime.StepFrame();
    }

    /// A graphic of that size whose centre is at the screen point.
    template <class T = Graphic>
    Ref<T> Place(const std::string& name, Vector2 center, Vector2 size = {50, 50}) {
        const auto object = GameObject::Create(name, &canvas->GetTransform());
        const auto graphic = object->AddComponent<Graphic>();
        graphic->GetRectTransform().SetSizeDelta(size);
        // Anchored positions count from the middle of the canvas, which is (500, 400) on this
        // screen. A centre of (150, 150) therefore becomes (-350, -250). Changing the resolution
        // in the constructor means changing this offset too.
        graphic->GetRectTransform().SetAnchoredPosition(center - Vector2(500, 400));
        if constexpr (std::is_same_v<T, Graphic>) {
            return graphic;
        } else {
            // The graphic is added first and T second, on the same object: the graphic gives the
            // raycaster something to hit, and T is what the caller gets back.
            return object->AddComponent<T>();
        }
    }

    void MoveTo(Vector2 position) {
        Input::InjectMouseMove(position);
        runtime.StepFrame();
    }

    // Move, press and release each get a frame of their own, so the event system sees the button
    // go down and come up as separate changes.
    void Click(Vector2 position) {
        MoveTo(position);
        Input::InjectMouseButton(MouseButton::Left, true);
        runtime.StepFrame();
        Input::InjectMouseButton(MouseButton::Left, false);
        runtime.StepFrame();
    }

    // The key is held for one frame and let go in the next, which leaves it up for the next call.
    void Key(KeyCode key) {
        Input::InjectKey(key, true);
        runtime.StepFrame();
        Input::InjectKey(key, false);
        runtime.StepFrame();
    }

    // Swaps an empty list in and returns the old one, so each expectation covers just the events
    // since the previous call.
    static std::vector<std::string> Taken() { return std::exchange(Service<Notes>(), {}); }

    Ref<Canvas> canvas;
    Ref<EventSystem> system;
};

TEST_F(EventTest, AClickReachesTheFrontmostGraphicOnly) {
    // Back spans 0 to 200 on both axes and front 125 to 175, so (150, 150) lies in both. Front is
    // the later sibling and is drawn on top.
    Place<Recorder>("back", {100, 100}, {200, 200});
    Place<Recorder>("front", {150, 150});
    Click({150, 150});
    EXPECT_THAT(Taken(), ElementsAre("front.enter", "front.down", "front.up", "front.click1"));

    // The pointer has not moved, so there is no new enter, and the click count goes on to 2.
    Click({150, 150});
    EXPECT_THAT(Taken(), ElementsAre("front.down", "front.up", "front.click2"));

    // Moved off while pressed, a press becomes a drag, no click; the pointer leaves the front for the back.
    MoveTo({150, 150});
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    // (60, 60) is outside front but still inside back, so the drag that front began ends as a drop
    // on back.
    MoveTo({60, 60});
    Input::InjectMouseButton(MouseButton::Left, false);
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("front.down", "front.begin", "front.drag", "front.exit", "back.enter", "front.up",
                                     "back.drop:front", "front.end"));
}

TEST_F(EventTest, ANestedCanvasWithARayCasterOfItsOwnTakesClicksInDrawingOrder) {
    // The nested canvas sorts with the root, so its graphics are drawn where they stand in the hierarchy: the
    // root's later one over them.
    const auto nested = GameObject::Create("nested", &canvas->GetTransform());
    nested->AddComponent<Canvas>();
    nested->AddComponent<GraphicRaycaster>();
    // Place creates its object under the root canvas; SetParent then moves it into the nested one.
    // The filler lies away from the click and takes the first place there, so that inner comes
    // second within its own canvas.
    Place<Recorder>("filler", {600, 600})->GetGameObject().GetTransform().SetParent(&nested->GetTransform(), false);
    Place<Recorder>("inner", {150, 150})->GetGameObject().GetTransform().SetParent(&nested->GetTransform(), false);
    // Created after nested, so it follows the whole nested canvas among the root's children and
    // covers inner.
    Place<Recorder>("outer", {150, 150});
    runtime.StepFrame();
    Click({150, 150});
    EXPECT_THAT(Taken(), ElementsAre("outer.enter", "outer.down", "outer.up", "outer.click1"));
}

TEST_F(EventTest, DragsBeginPastTheThresholdAndDropOnWhatLiesBelow) {
    Place<Recorder>("target", {400, 100}, {100, 100});
    Place<Recorder>("source", {100, 100});
    MoveTo({100, 100});
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    // Five pixels from the press: no begin or drag is noted. At x = 150 the pointer has moved 50
    // and left the source, whose right edge is at 125, so begin, drag and exit come together.
    MoveTo({105, 100});
    MoveTo({150, 100});
    MoveTo({400, 100});
    Input::InjectMouseButton(MouseButton::Left, false);
    runtime.StepFrame();

    // The first move stays within the threshold; the press is the drag's own, so it is let go only at the end.
    EXPECT_THAT(Taken(), ElementsAre("source.enter", "source.down", "source.begin", "source.drag", "source.exit",
                                     "source.drag", "target.enter", "source.up", "target.drop:source", "source.end"));
    // The pointer still rests on the target at (400, 100), so the scroll goes there without
    // another enter.
    Input::InjectScroll({0, 2});
    runtime.StepFrame();
    EXPECT_THAT(Taken(), ElementsAre("target.scroll2"));
}

TEST_F(EventTest, GroupsThatDoNotBlockLetClicksThrough) {
    Place<Recorder>("below", {100, 100});
    const auto above = Place<Recorder>("above", {100, 100});
    // Above is the later sibling and would take the click; with its group not blocking raycasts,
    // the graphic beneath gets it.
    above->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Click({100, 100});
    EXPECT_THAT(Taken(), ElementsAre("below.enter", "below.down", "below.up", "below.click1"));
}

TEST_F(EventTest, WhatAMaskHidesCannotBeClicked) {
    // Both kinds of mask must give the same events. The flag is streamed into each expectation to
    // tell which round failed.
    for (const bool stencil : {true, false}) {
        const auto window = Place("window", {300, 300}, {100, 100});
        if (stencil) {
            window->GetGameObject().AddComponent<Mask>();
        } else {
            window->GetGameObject().AddComponent<RectMask2D>();
        }
        // Built by hand because Place parents to the canvas, and the content has to be a child of
        // the window. It spans 100 to 500 on both axes, while the window shows only 250 to 350.
        const auto content = GameObject::Create("content", &window->GetTransform());
        content->AddComponent<Graphic>()->GetRectTransform().SetSizeDelta({400, 400});
        content->AddComponent<Recorder>();
        runtime.StepFrame();

        Click({320, 300});
        EXPECT_THAT(Taken(), ElementsAre("content.enter", "content.down", "content.up", "content.click1")) << stencil;
        // Inside the content but outside the window: the pointer leaves, and no down or click
        // follows.
        Click({450, 300});
        EXPECT_THAT(Taken(), ElementsAre("content.exit")) << stencil;
        // Removes the window and its content, so the next round starts without them.
        DestroyImmediate(window->GetGameObject());
    }
}

TEST_F(EventTest, AButtonThatDestroysItselfInItsHandlerLeavesTheOthersRunning) {
    const auto button = Place<Button>("button", {100, 100});
    int clicks = 0;
    button->onClick.Add([&] {
        ++clicks;
        DestroyImmediate(button->GetGameObject());
    });
    // Added after the listener that destroys the button, so it shows that the remaining listeners
    // still run within the same click.
    button->onClick.Add([&] { ++clicks; });
    Click({100, 100});
    runtime.StepFrames(3);
    Click({100, 100});

    // Both listeners ran once in the first click. The second click finds no button and adds
    // nothing, and the reference now tests as false.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button);
}

TEST_F(EventTest, TouchesFlipTogglesAndAGroupKeepsOneOn) {
    const auto group = GameObject::Create("group", &canvas->GetTransform())->AddComponent<ToggleGroup>();
    const auto first = Place<Toggle>("first", {100, 100});
    const auto second = Place<Toggle>("second", {300, 100});
    // Toggles start on, so second is turned off before it joins; the group then begins with first
    // as its one toggle that is on.
    second->SetIsOn(false);
    first->SetGroup(group);
    second->SetGroup(group);
    std::vector<bool> seen;
    // Listening starts after the setup, so seen holds no trace of the SetIsOn call above.
    second->onValueChanged.Add([&](bool on) { seen.push_back(on); });

    Input::InjectTouch(3, TouchPhase::Began, {300, 100});
    runtime.StepFrame();
    Input::InjectTouch(3, TouchPhase::Ended, {300, 100});
    runtime.StepFrame();
    EXPECT_TRUE(second->IsOn());
    EXPECT_FALSE(first->IsOn());

    // The only toggle that is on stays on in a group that may not be empty.
    second->SetIsOn(false);
    EXPECT_TRUE(second->IsOn());
    group->SetAllowSwitchOff(true);
    second->SetIsOn(false);
    // True comes from the touch and false from the last SetIsOn. The refused attempt in between
    // notified nobody.
    EXPECT_THAT(seen, ElementsAre(true, false));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventTest, KeysMoveTheSelectionSubmitAndCancel) {
    const auto left = Place<Button>("left", {100, 100});
    const auto right = Place<Button>("right", {300, 100});
    // Level with right but 500 pixels higher, so the arrow key has two candidates to the right of
    // left and must pick the nearer one in line.
    Place<Button>("far", {300, 600});
    int pressed = 0;
    right->onClick.Add([&] { ++pressed; });
    system->SetSelectedGameObject(&left->GetGameObject());

    Key(KeyCode::RightArrow);
    EXPECT_EQ(system->CurrentSelectedGameObject(), &right->GetGameObject());
    Key(KeyCode::Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(right->CurrentSelectionState(), Selectable::SelectionState::Selected);

    // A selectable that stops being interactable gives up the selection, so the Return below has
    // nothing to submit to.
    right->SetInteractable(false);
    EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr);
    Key(KeyCode::Return);
    EXPECT_EQ(pressed, 1);

    // Pressing on nothing gives up the selection.
    system->SetSelectedGameObject(&left->GetGameObject());
    Click({900, 700});
    EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventTest, ATintFollowsTheStateOfASelectable) {
    const auto button = Place<Button>("button", {100, 100});
    ColorBlock colors;
    colors.highlightedColor = {1, 0, 0, 1};
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    MoveTo({100, 100});
    // Ten frames let the 0.1 fade run out; the exact comparison would fail on a colour still on
    // its way.
    runtime.StepFrames(10);
    EXPECT_EQ(button->TargetGraphic()->GetCanvasRenderer().GetColor(), (Color{1, 0, 0, 1}));
    button->SetInteractable(false);
    runtime.StepFrames(10);
    EXPECT_EQ(button->TargetGraphic()->GetCanvasRenderer().GetColor(), colors.disabledColor);
}

TEST_F(EventTest, ScriptsListenToButtonsAndToggles) {
    Place<Button>("button", {100, 100});
    Place<Toggle>("toggle", {300, 100});
    Lua();
    // The counters are Lua globals on purpose: the later chunk reads them, while the local
    // variables end with this one.
    RunLua(R"(
        clicks = 0
        local button = Engine.GameObject.Find("canvas/button"):GetComponent(Engine.Button)
        button.onClick:Add(function() clicks = clicks + 1 end)
        local toggle = Engine.GameObject.Find("canvas/toggle"):GetComponent(Engine.Toggle)
        toggle.onValueChanged:Add(function(on) last = on end)
    )");
    Click({100, 100});
    Click({300, 100});
    // One button click; the toggle started on, so its click reported false; and the pointer still
    // rests on the toggle, which makes the last value true.
    EXPECT_EQ(RunLua(R"(
        return clicks .. " " .. tostring(last) .. " " .. tostring(Engine.EventSystem.current:IsPointerOverGameObject())
    )"),
              "1 false true");
}

}  // namespace
}  // namespace Engine
