/*
 * Drives the controls as a user would: injected mouse, key and text input goes through the event
 * system and the raycaster, one frame at a time, and the tests then read the control's state. The
 * base fixture builds the screen, the canvas and the input helpers, and the fixtures derived from
 * it add a scroll view, an input field or a dropdown. Positions are screen points on a 1000 x 800
 * screen whose centre is (500, 400). Input injected without a following frame has not been handled
 * yet, which is why the helpers step the runtime themselves.
 */
#include "UiTest.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/device/Window.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"

namespace Engine {
namespace {

class ControlsTest : public Testing::UiTest {
protected:
    // The raycaster finds the graphic under the pointer and the event system passes input on; the
    // presses in these tests need both. The fixed resolution makes the screen points in the tests
    // hold.
    ControlsTest() {
        Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        system = GameObject::Create("events")->AddComponent<EventSystem>();
    }

    /// A graphic centred on the screen point, under `parent` or the canvas.
    Ref<Graphic> Box(const std::string& name, Vector2 size, Vector2 center,
                     const Ref<RectTransform>& parent = nullptr) {
        const auto object =
            GameObject::Create(name, parent ? Ref<Transform>(parent) : Ref<Transform>(&canvas->GetTransform()));
        const auto graphic = object->AddComponent<Graphic>();
        graphic->GetRectTransform().SetSizeDelta(size);
        // Under the canvas the position is an offset from the screen centre: (550, 400) becomes
        // (50, 0). With a parent given, center is not used and the caller places the box.
        if (!parent) {
            graphic->GetRectTransform().SetAnchoredPosition(center - Vector2(500, 400));
        }
        return graphic;
    }

    // The pointer arrives a frame before the button goes down, so the press starts at the new
    // place and the way there is not taken for a drag. The button stays down until Release.
    void Press(Vector2 at) {
        Input::InjectMouseMove(at);
        runtime.StepFrame();
        Input::InjectMouseButton(MouseButton::Left, true);
        runtime.StepFrame();
    }

    // Between Press and Release this is a drag; otherwise it just moves the pointer.
    void MoveTo(Vector2 at) {
        Input::InjectMouseMove(at);
        runtime.StepFrame();
    }

    void Release() {
        Input::InjectMouseButton(MouseButton::Left, false);
        runtime.StepFrame();
    }

    /// A horizontal slider 200 units long across the middle of the screen, with a fill and a handle.
    Ref<Slider> MakeSlider() {
        const auto track = Box("slider", {200, 20}, {500, 400});
        const auto slider = track->GetGameObject().AddComponent<Slider>();
        // The fill has no size of its own, so its anchors alone give its extent. Both minimum
        // anchors at 0 start it at the lower-left corner of the track.
        fill = &Box("fill", {0, 0}, {}, &track->GetRectTransform())->GetRectTransform();
        fill->SetAnchorMin({0, 0});
        handle = &Box("handle", {10, 20}, {}, &track->GetRectTransform())->GetRectTransform();
        slider->fillRect = fill;
        slider->handleRect = handle;
        return slider;
    }

    Ref<Canvas> canvas;
    Ref<EventSystem> system;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
};

TEST_F(ControlsTest, ASliderFollowsPressesDragsAndKeys) {
    const auto slider = MakeSlider();
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float value) { seen.push_back(value); });

    // The track runs from x = 400 to 600, so a press at 550 is 150 / 200 = 0.75 along it.
    Press({550, 400});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.75f);
    // Left of the track's start at 400: the value is held at the minimum.
    MoveTo({300, 400});
    Release();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    Press({550, 400});
    Release();
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f);  // 7.5, to the even neighbour.
    // The press before this left the slider selected, so the key goes to it. With whole numbers
    // one key press moves the value by 1.
    Input::InjectKey(KeyCode::RightArrow, true);
    runtime.StepFrame();
    Input::InjectKey(KeyCode::RightArrow, false);
    runtime.StepFrame();
    EXPECT_FLOAT_EQ(slider->Value(), 9.0f);
    // One entry for each change of value. Setting the maximum and whole numbers while the value
    // was 0 added none.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.0f, 8.0f, 9.0f}));

    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    // 2.5 goes to the even neighbour 2, which is 0.2 of the range. Right to left, the fill reaches
    // from 1 - 0.2 = 0.8 to the right edge, so here the minimum anchor moves.
    EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.8f);
    // A value that is not a number ends as the minimum, 0.
    slider->SetValue(NAN);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(ControlsTest, AScrollbarHandleJumpsToAPressOnItsTrack) {
    const auto track = Box("bar", {200, 20}, {500, 400});
    const auto bar = track->GetGameObject().AddComponent<Scrollbar>();
    bar->handleRect = &Box("handle", {0, 0}, {}, &track->GetRectTransform())->GetRectTransform();
    bar->SetSize(0.25f);
    // A handle of size 0.25 covers 50 of the 200 units and has 150 left to travel. A press one
    // unit from the right end therefore gives the full value, with the handle over 0.75 to 1.
    Press({599, 400});
    Release();
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    EXPECT_FLOAT_EQ(bar->handleRect->AnchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(bar->handleRect->AnchorMax().x, 1.0f);

    // Five steps allow 0, 0.25, 0.5, 0.75 and 1; 0.3 goes to the nearest, 0.25.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
}

class ScrollRectTest : public ControlsTest {
protected:
    ScrollRectTest() {
        view = Box("view", {200, 200}, {500, 400});
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        content = GameObject::Create("content", &view->GetTransform())->AddComponent<RectTransform>();
        // Anchored and pivoted at the top edge, the content has y = 0 when scrolled to the top. It
        // is 600 high in a view of 200, so y = 400 is the bottom, and the normalized position is 1
        // - y / 400.
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({200, 600});
        scroll->content = content;
        scroll->horizontal = false;
        runtime.StepFrame();
    }

    Ref<Graphic> view;
    Ref<ScrollRect> scroll;
    Ref<RectTransform> content;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndTheNormalizedPosition) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // Without inertia the content stays where the drag leaves it, so the position after the
    // release can be checked exactly.
    scroll->inertia = false;
    Press({500, 400});
    // This move starts the drag, and the content follows from here: the next one, from 420 to 520,
    // gives the 100 units checked below, not 120. The normalized position is then 1 - 100 / 400 =
    // 0.75.
    MoveTo({500, 420});
    MoveTo({500, 520});
    Release();
    runtime.StepFrame();
    EXPECT_NEAR(content->AnchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-5f);

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3f);
    // The view spans y = 300 to 500 and the drag ended at 520, outside it. The pointer has to be
    // over the view for the wheel to reach it.
    MoveTo({500, 400});
    Input::InjectScroll({0, 1});
    runtime.StepFrame();
    EXPECT_NEAR(content->AnchoredPosition().y, 400 - ScrollRect::kUnitsPerNotch, 1e-3f);
}

TEST_F(ScrollRectTest, PastTheEdgeTheContentStretchesAndSpringsBack) {
    Press({500, 400});
    MoveTo({500, 380});
    MoveTo({500, 280});
    // Pulled 100 units down from the top edge, the content follows by less than that, because the
    // default movement is elastic.
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);
    Release();
    runtime.StepFrames(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
    // Compared exactly: the spring ends at rest and does not merely slow down.
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, AFlungContentGlidesOnAndStopsWithinItsBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Press({500, 300});
    // Several moves in separate frames give the drag a speed, which carries the content on after
    // the release.
    MoveTo({500, 320});
    MoveTo({500, 340});
    MoveTo({500, 360});
    Release();
    const float released = content->AnchoredPosition().y;
    runtime.StepFrames(5);
    EXPECT_GT(content->AnchoredPosition().y, released);
    // 600 frames are enough for the glide to end; the content may not have passed 400, the bottom
    // of its range.
    runtime.StepFrames(600);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    EXPECT_LE(content->AnchoredPosition().y, 400.001f);
}

TEST_F(ScrollRectTest, ScriptsScrollAndSlide) {
    MakeSlider();
    Lua();
    // Half of the 400 units of travel is y = 200, and 3 out of 4 on the slider is 0.75. The
    // objects are found by the names the fixtures gave them.
    EXPECT_EQ(RunLua(R"(
        local scroll = Engine.GameObject.Find("canvas/view"):GetComponent(Engine.ScrollRect)
        scroll.verticalNormalizedPosition = 0.5
        local slider = Engine.GameObject.Find("canvas/slider"):GetComponent(Engine.Slider)
        slider.maxValue = 4
        slider.value = 3
        return scroll.content.anchoredPosition.y .. " " .. slider.normalizedValue .. " " ..
            tostring(scroll.movementType == Engine.ScrollRect.MovementType.Elastic)
    )"),
              "200 0.75 true");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class InputFieldTest : public ControlsTest {
protected:
    InputFieldTest() {
        const auto frame = Box("field", {300, 40}, {500, 400});
        field = frame->GetGameObject().AddComponent<InputField>();
        label = GameObject::Create("label", &frame->GetTransform())->AddComponent<TextGraphic>();
        // Anchors from corner to corner with a zero size delta make the label exactly as large as
        // the field's frame.
        label->GetRectTransform().SetAnchorMin({0, 0});
        label->GetRectTransform().SetAnchorMax({1, 1});
        label->GetRectTransform().SetSizeDelta({0, 0});
        label->GetRectTransform().SetAnchoredPosition({0, 0});
        field->textComponent = label;
        // Turned off and on once the label is set, so that the field's enabling runs with its text
        // component in place.
        field->SetEnabled(false);
        field->SetEnabled(true);
        field->onValueChanged.Add([this](const std::string& value) { changes.push_back(value); });
        field->onSubmit.Add([this](const std::string& value) { submitted = value; });
        runtime.StepFrame();
    }

    void Focus() {
        Press({500, 400});
        Release();
    }

    void Type(const std::string& typed) {
        Input::InjectText(typed);
        runtime.StepFrame();
    }

    // The modifier goes down a frame before the key, so it is already held when the key arrives.
    // Both are let go in the last frame, which leaves no key held for the next call.
    void Key(KeyCode key, KeyCode modifier = KeyCode::None) {
        if (modifier != KeyCode::None) {
            Input::InjectKey(modifier, true);
            runtime.StepFrame();
        }
        Input::InjectKey(key, true);
        runtime.StepFrame();
        Input::InjectKey(key, false);
        if (modifier != KeyCode::None) {
            Input::InjectKey(modifier, false);
        }
        runtime.StepFrame();
    }

    Ref<InputField> field;
    Ref<TextGraphic> label;
    std::vector<std::string> changes;
    std::string submitted;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretAndTheLabelShowsIt) {
    Focus();
    ASSERT_TRUE(field->IsFocused());
    Type("h\xC3\xA9llo");
    Key(KeyCode::Backspace);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    Type("X");
    // Backspace leaves four letters with the caret at 4, two steps left bring it to 2, and X goes
    // in there. The accented letter is two bytes in UTF-8 but one caret place, so the caret ends
    // at 3, not 4.
    EXPECT_EQ(field->GetText(), "h\xC3\xA9Xll");
    EXPECT_EQ(field->CaretPosition(), 3);
    EXPECT_EQ(label->GetText(), "h\xC3\xA9Xll");
    EXPECT_EQ(changes.back(), "h\xC3\xA9Xll");

    // Shift keeps the anchor at 3 while the caret goes to 0. Delete then removes the three
    // selected characters and leaves the last two.
    Key(KeyCode::Home, KeyCode::LeftShift);
    EXPECT_EQ(field->SelectionAnchorPosition(), 3);
    EXPECT_EQ(field->CaretPosition(), 0);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->GetText(), "ll");

    // Tags typed are shown as typed, not as markup.
    Type("<b>");
    runtime.StepFrame();
    // Three typed characters and the two left over. Read as a tag, the three would not have
    // counted as visible.
    EXPECT_EQ(label->CachedTextGenerator().CharacterCountVisible(), 5);
}

TEST_F(InputFieldTest, TheClipboardCopiesAndPastesTheSelection) {
    Focus();
    Type("abc");
    Key(KeyCode::A, KeyCode::LeftControl);
    Key(KeyCode::C, KeyCode::LeftControl);
    // Drops the selection and puts the caret at the end; with all still selected, the paste would
    // replace the text instead of doubling it.
    Key(KeyCode::End);
    Key(KeyCode::V, KeyCode::LeftControl);
    EXPECT_EQ(field->GetText(), "abcabc");
    Key(KeyCode::A, KeyCode::LeftControl);
    Key(KeyCode::X, KeyCode::LeftControl);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(Service<Window>().Clipboard(), "abcabc");
}

TEST_F(InputFieldTest, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    Focus();
    Type("ab");
    Key(KeyCode::LeftArrow);
    Input::InjectComposition("zhong");
    runtime.StepFrames(2);
    // The composition is shown between the two letters, at the caret, while the field's own text
    // stays as it was.
    EXPECT_EQ(label->GetText(), "azhongb");
    EXPECT_EQ(field->GetText(), "ab");
    Input::InjectComposition("");
    Type("\xE4\xB8\xAD");
    // The literal is split because b is a hexadecimal digit: written together, it would be read as
    // part of the escape before it.
    EXPECT_EQ(field->GetText(),
              "a\xE4\xB8\xAD"
              "b");
}

TEST_F(InputFieldTest, LimitsAndContentTypesFilterWhatIsTyped) {
    field->characterLimit = 4;
    field->contentType = InputField::ContentType::IntegerNumber;
    Focus();
    Type("-1a2-34");
    // The first minus is kept, the letter and the second minus are dropped, and 4 no longer fits:
    // the limit of 4 counts the sign.
    EXPECT_EQ(field->GetText(), "-123");
    field->SetText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    // Text set from code is not filtered by content type, but the limit holds. Each of these
    // characters counts as two, as in UTF-16, so two of the three fit in 4.
    EXPECT_EQ(field->GetText(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
}

TEST_F(InputFieldTest, ReturnSubmitsAndEscapeTakesTheEditBack) {
    field->SetText("old");
    Focus();
    Type("er");
    Key(KeyCode::Return);
    EXPECT_EQ(submitted, "older");
    EXPECT_FALSE(field->IsFocused());

    // Gives focus without a click. Escape goes back to the text at this point, which is "older"
    // and not the first "old".
    field->ActivateInputField();
    Type("!!!");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->GetText(), "older");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, TheCaretIsDrawnOverTheTextWhileFocused) {
    const auto caret = label->GetGameObject().GetComponentInChildren<InputCaret>();
    ASSERT_TRUE(caret);
    EXPECT_EQ(caret->GetCanvasRenderer().Mesh().CurrentVertCount(), 0);
    Focus();
    runtime.StepFrame();
    // One quad for the caret. A selection is also one quad and is drawn in the caret's place, so
    // the count is 4 again below.
    EXPECT_EQ(caret->GetCanvasRenderer().Mesh().CurrentVertCount(), 4);
    Type("abcd");
    Key(KeyCode::A, KeyCode::LeftControl);
    runtime.StepFrame();
    const auto positions = caret->GetCanvasRenderer().Mesh().Positions();
    // Corners 0 and 2 lie across the quad from each other, so their difference in x is its width.
    ASSERT_EQ(positions.size(), 4u);
    // The selection covers the four letters, from the text's left edge.
    EXPECT_NEAR(positions[2].x - positions[0].x, label->PreferredWidth(), 1.0f);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class DropdownTest : public ControlsTest {
protected:
    DropdownTest() {
        const auto box = Box("dropdown", {160, 30}, {500, 600});
        dropdown = box->GetGameObject().AddComponent<Dropdown>();
        caption = GameObject::Create("caption", &box->GetTransform())->AddComponent<TextGraphic>();
        const auto list = GameObject::Create("template", &box->GetTransform())->AddComponent<Graphic>();
        RectTransform& listRect = list->GetRectTransform();
        // Both anchors on the bottom edge of the box and the pivot at the top make the list hang
        // below it, as wide as the box. Its 90 units hold three items of 30.
        listRect.SetAnchorMin({0, 0});
        listRect.SetAnchorMax({1, 0});
        listRect.SetPivot({0.5f, 1});
        listRect.SetSizeDelta({0, 90});
        // A new element keeps the place it had as a plain object: here, its parent's pivot.
        listRect.SetAnchoredPosition({0, 0});
        const auto item = GameObject::Create("Item", &list->GetTransform())->AddComponent<Graphic>();
        RectTransform& itemRect = item->GetRectTransform();
        itemRect.SetAnchorMin({0, 1});
        itemRect.SetAnchorMax({1, 1});
        itemRect.SetPivot({0.5f, 1});
        itemRect.SetSizeDelta({0, 30});
        itemRect.SetAnchoredPosition({0, 0});
        item->GetGameObject().AddComponent<Toggle>();
        const auto label = GameObject::Create("Label", &item->GetTransform())->AddComponent<TextGraphic>();
        label->GetRectTransform().SetAnchorMin({0, 0});
        label->GetRectTransform().SetAnchorMax({1, 1});
        label->GetRectTransform().SetSizeDelta({0, 0});
        label->GetRectTransform().SetAnchoredPosition({0, 0});
        dropdown->templateRect = &listRect;
        dropdown->captionText = caption;
        dropdown->itemText = label;
        dropdown->AddOptions({"one", "two", "three"});
        // The template is only a pattern for the list that a click opens, so it is hidden itself.
        list->GetGameObject().SetActive(false);
        // No option has this index, so a test can tell that the listener was not called.
        chosen = -1;
        dropdown->onValueChanged.Add([this](int index) { chosen = index; });
        runtime.StepFrame();
    }

    void Click(Vector2 at) {
        Press(at);
        Release();
    }

    Ref<Dropdown> dropdown;
    Ref<TextGraphic> caption;
    int chosen;
};

TEST_F(DropdownTest, AClickShowsTheOptionsAndAnotherPicksOne) {
    EXPECT_EQ(caption->GetText(), "one");
    Click({500, 600});
    ASSERT_TRUE(dropdown->IsExpanded());
    const auto labels = GameObject::Find("canvas/dropdown/Dropdown List")->GetComponentsInChildren<TextGraphic>();
    std::vector<std::string> texts;
    for (const auto& label : labels) {
        texts.push_back(label->GetText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));

    // The box ends at y = 600 - 15 = 585 and the rows follow in steps of 30: 585 to 555, 555 to
    // 525, 525 to 495. So 540 is the middle of the second row, index 1.
    Click({500, 540});
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(caption->GetText(), "two");
    EXPECT_FALSE(dropdown->IsExpanded());
    runtime.StepFrame();
    EXPECT_FALSE(GameObject::Find("canvas/dropdown/Dropdown List"));
}

TEST_F(DropdownTest, AClickOutsideClosesTheListUnchanged) {
    Click({500, 600});
    // This point is outside both the box and the open list.
    Click({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, -1);
    // Held to the last of the three options, index 2.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->ClearOptions();
    EXPECT_EQ(caption->GetText(), "");
}

}  // namespace
}  // namespace Engine
