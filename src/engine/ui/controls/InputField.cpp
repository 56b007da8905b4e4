/*
 * Edits a line or block of text and shows it through a TextGraphic, with a caret graphic laid over
 * it. Editing works on `units`, in UTF-16, where `caret` and `anchor` are indices and the
 * selection is what lies between them; `text` is the UTF-8 form that listeners and scripts see.
 * While the field is focused, OnUpdateSelected feeds keys and typed text to HandleKey and Insert,
 * which touch only `units` and the indices. Changed then brings `text` and the label into line and
 * raises the event. Code that edits `units` in another way has to end with Changed too.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/device/Input.h"
#include "engine/device/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool IsAsciiLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

}  // namespace

void InputCaret::Describe(TypeBuilder<InputCaret>& type) {
    type.Named("Engine.InputCaret").Base<MaskableGraphic>();
}

// Draws the caret while nothing is selected, and otherwise a quad for each line the selection
// touches. Places come from the label's own layout, so the caret's rectangle must share the
// label's local space, which OnEnable sets up.
void InputCaret::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    if (!field || !field->focused || !field->textComponent) {
        return;
    }
    const TextGraphic& label = *field->textComponent;
    const TextGenerator& layout = label.CachedTextGenerator();
    // The layout is in pixels and the mesh in units. At 2 pixels per unit this is 0.5: a caret 2
    // units wide is passed on as 2 / 0.5 = 4 pixels, and the quad turns it back into 2 units.
    const float unitsPerPixel = 1.0f / label.PixelsPerUnit();
    const auto& characters = layout.Characters();
    const auto& lines = layout.Lines();
    const auto lineOf = [&](int index) {
        int found = 0;
        for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
            if (lines[static_cast<size_t>(l)].startCharIdx <= index) {
                found = l;
            }
        }
        return found;
    };
    // An index past the last character takes that character's right edge, which is where a caret
    // at the end of the text belongs.
    const auto xOf = [&](int index) {
        if (index < static_cast<int>(characters.size())) {
            return characters[static_cast<size_t>(index)].cursorPos.x;
        }
        if (characters.empty()) {
            return layout.RectExtents().x;
        }
        const UICharInfo& last = characters.back();
        return last.cursorPos.x + last.charWidth;
    };
    const auto quad = [&](float left, float right, int line, const Color& color) {
        // Used when the layout has no such line: the caret then hangs from the top of the label's
        // rectangle, one line of the font high.
        float top = label.GetRectTransform().GetRect().Max().y / unitsPerPixel;
        float height = label.GetFont() ? label.GetFont()->GetMetrics(label.FontSize()).lineHeight : 0.0f;
        if (line < static_cast<int>(lines.size())) {
            top = lines[static_cast<size_t>(line)].topY;
            height = lines[static_cast<size_t>(line)].height;
        }
        const Color32 tint = Color32::From(color);
        const Vector2 min = Vector2(left, top - height) * unitsPerPixel;
        const Vector2 max = Vector2(right, top) * unitsPerPixel;
        const int start = mesh.CurrentVertCount();
        mesh.AddVert({min.x, min.y, 0.0f}, tint, Vector4(0.0f));
        mesh.AddVert({min.x, max.y, 0.0f}, tint, Vector4(0.0f));
        mesh.AddVert({max.x, max.y, 0.0f}, tint, Vector4(0.0f));
        mesh.AddVert({max.x, min.y, 0.0f}, tint, Vector4(0.0f));
        mesh.AddTriangle(start, start + 1, start + 2);
        mesh.AddTriangle(start + 2, start + 3, start);
    };
    if (!field->HasSelection()) {
        if (field->CaretVisible()) {
            const float x = xOf(field->caret);
            quad(x, x + field->caretWidth / unitsPerPixel, lineOf(field->caret), field->caretColor);
        }
        return;
    }
    // The caret may lie on either side of the anchor: caret 2 with anchor 7 and caret 7 with
    // anchor 2 both select 2 to 7.
    const int begin = std::min(field->caret, field->anchor);
    const int end = std::max(field->caret, field->anchor);
    for (int line = lineOf(begin); line <= lineOf(end); ++line) {
        const int lineStart = line < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line)].startCharIdx : 0;
        const int lineEnd = line + 1 < static_cast<int>(lines.size())
                                ? lines[static_cast<size_t>(line) + 1].startCharIdx
                                : static_cast<int>(characters.size());
        quad(xOf(std::max(begin, lineStart)), xOf(std::min(end, lineEnd)), line, field->selectionColor);
    }
}

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Named("Engine.InputField").Base<Selectable>();
    type.Stored<&InputField::text>("text");
    type.Stored<&InputField::textComponent>("textComponent");
    type.Stored<&InputField::placeholder>("placeholder");
    type.Stored<&InputField::characterLimit>("characterLimit");
    type.Stored<&InputField::contentType>("contentType");
    type.Stored<&InputField::lineType>("lineType");
    type.Stored<&InputField::readOnly>("readOnly");
    type.Stored<&InputField::caretBlinkRate>("caretBlinkRate");
    type.Stored<&InputField::caretWidth>("caretWidth");
    type.Stored<&InputField::caretColor>("caretColor");
    type.Stored<&InputField::selectionColor>("selectionColor");
    // Scripts set the text through SetText, which applies the limit and raises the event; the
    // stored `text` is the bare field, from which OnCreate derives `units`.
    type.Property(
        "text", [](const InputField& self) { return self.text; },
        [](InputField& self, const std::string& value) { self.SetText(value); });
    type.Method("SetTextWithoutNotify",
                [](InputField& self, const std::string& value) { self.SetTextWithoutNotify(value); });
    type.Field<&InputField::textComponent>("textComponent");
    type.Field<&InputField::placeholder>("placeholder");
    type.Field<&InputField::characterLimit>("characterLimit");
    type.Field<&InputField::contentType>("contentType");
    type.Field<&InputField::lineType>("lineType");
    type.Field<&InputField::readOnly>("readOnly");
    type.Property<&InputField::IsFocused>("isFocused");
    type.Property<&InputField::CaretPosition, &InputField::SetCaretPosition>("caretPosition");
    type.Property<&InputField::SelectionAnchorPosition, &InputField::SetSelectionAnchorPosition>(
        "selectionAnchorPosition");
    type.Method<&InputField::ActivateInputField>("ActivateInputField");
    type.Method<&InputField::DeactivateInputField>("DeactivateInputField");
    type.Method<&InputField::SelectAll>("SelectAll");
    type.Event<&InputField::onValueChanged>("onValueChanged");
    type.Event<&InputField::onEndEdit>("onEndEdit");
    type.Event<&InputField::onSubmit>("onSubmit");
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    // Without this, editing would start from empty `units` whatever text was stored. Converting
    // back makes `text` match what Changed will later compare with, so a difference made by the
    // conversion alone is not reported as an edit.
    units = Text::ToUtf16(text);
    text = Text::ToUtf8(units);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    if (textComponent && !caretGraphic) {
        // A caret that already exists below the text, even an inactive one, is taken over, so that
        // no second one is created.
        caretGraphic = textComponent->GetGameObject().GetComponentInChildren<InputCaret>(Inactive::Include);
    }
    if (caretGraphic) {
        caretGraphic->field = this;
    } else if (textComponent) {
        // The caret lies over the text, in the same space.
        const auto object = GameObject::Create("Caret", &textComponent->GetTransform());
        caretGraphic = object->AddComponent<InputCaret>();
        // Stretched over the text with the same pivot, so that local coordinates of the label can
        // be used unchanged in the caret's mesh.
        RectTransform& rect = caretGraphic->GetRectTransform();
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        rect.SetPivot(textComponent->GetRectTransform().Pivot());
        caretGraphic->SetRaycastTarget(false);
        caretGraphic->field = this;
    }
    UpdateLabel();
}

void InputField::OnDisable() {
    // An edit in progress ends in the regular way, with onEndEdit raised.
    if (focused) {
        DeactivateInputField();
    }
    Selectable::OnDisable();
}

// The limit counts UTF-16 units. Accepts is not asked here, so the content type restricts what is
// typed or pasted but not what code sets.
void InputField::SetTextInternal(const std::string& value, bool notify) {
    std::u16string wanted = Text::ToUtf16(value);
    if (characterLimit > 0 && wanted.size() > static_cast<size_t>(characterLimit)) {
        // With a limit of 3, "ab" and an emoji make 4 units. The cut leaves the emoji's first half
        // at the end, which is dropped as well, so 2 units remain.
        wanted.resize(static_cast<size_t>(characterLimit));
        // Never half a pair of surrogates.
        if (!wanted.empty() && (wanted.back() & 0xFC00) == 0xD800) {
            wanted.pop_back();
        }
    }
    // No event for the same text, so a listener that sets the text it was just given does not
    // start another round.
    if (wanted == units) {
        return;
    }
    units = std::move(wanted);
    text = Text::ToUtf8(units);
    // Both indices must stay within `units`, since inserting, erasing and taking the selection use
    // them without a further check.
    caret = std::min(caret, static_cast<int>(units.size()));
    anchor = std::min(anchor, static_cast<int>(units.size()));
    UpdateLabel();
    if (notify) {
        onValueChanged.RaiseGuarded(text);
    }
}

std::u16string InputField::DisplayText() const {
    std::u16string shown = units;
    if (contentType == ContentType::Password) {
        // One star for each UTF-16 unit, so that the caret's index means the same place in the
        // shown text as in `units`.
        shown.assign(units.size(), u'*');
    }
    if (focused) {
        // Text still being composed is only shown, at the caret. It is not part of `units`, so
        // neither `text` nor the limit knows of it.
        const std::u16string composing = Text::ToUtf16(Input::Composition());
        shown.insert(static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(shown.size()))), composing);
    }
    return shown;
}

void InputField::UpdateLabel() {
    if (textComponent) {
        // Typed markup shows as it is typed.
        textComponent->SetSupportRichText(false);
        textComponent->SetText(Text::ToUtf8(DisplayText()));
    }
    if (placeholder) {
        // The composition is asked for separately because `units` stays empty while the first
        // characters are being composed.
        placeholder->SetEnabled(units.empty() && Input::Composition().empty());
    }
    MarkCaretDirty();
}

void InputField::MarkCaretDirty() {
    if (caretGraphic) {
        caretGraphic->SetVerticesDirty();
    }
}

// Visible for the first half of each period counted from `blinkStart`. At a rate of 2 the period
// is 0.5 s: 0.1 s after the start it shows, at 0.3 s it does not, at 0.6 s it does again. A rate
// of zero or less keeps it on and avoids the division.
bool InputField::CaretVisible() const {
    if (!(caretBlinkRate > 0.0f)) {
        return true;
    }
    const double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::UnscaledNow() - blinkStart, period) < period * 0.5;
}

// Also drops the selection, as the anchor follows. To select 2 to 5 from code, set the caret to 5
// first and the anchor to 2 after it; the other way round the anchor would be lost.
void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, static_cast<int>(units.size()));
    anchor = caret;
    MarkCaretDirty();
}

void InputField::SetSelectionAnchorPosition(int position) {
    anchor = std::clamp(position, 0, static_cast<int>(units.size()));
    MarkCaretDirty();
}

void InputField::SelectAll() {
    anchor = 0;
    caret = static_cast<int>(units.size());
    MarkCaretDirty();
}

void InputField::ActivateInputField() {
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    focused = true;
    // Kept for Escape, which puts it back.
    textBeforeEdit = units;
    caret = anchor = static_cast<int>(units.size());
    blinkStart = Time::UnscaledNow();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    // Cleared before the label is updated, so that the composition and caret are no longer drawn,
    // and before the event, so that a listener that deactivates the field again returns at once.
    focused = false;
    anchor = caret;
    UpdateLabel();
    onEndEdit.RaiseGuarded(text);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnSubmit(BaseEventData&) {
    // Ending an edit does not deselect the field, so a submit can start editing again. While
    // editing, Return is handled in OnUpdateSelected.
    if (!focused) {
        ActivateInputField();
    }
}

void InputField::OnMove(AxisEventData& eventData) {
    // While editing, the arrow keys move the caret instead.
    if (!focused) {
        Selectable::OnMove(eventData);
    }
}

// Finds the line under the point, then the gap between characters nearest to it. Without a text
// component, or when the point cannot be brought into its rectangle's space, the caret stays where
// it is.
int InputField::PositionAt(Vector2 screenPoint) const {
    if (!textComponent) {
        return caret;
    }
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(textComponent->GetRectTransform(), screenPoint);
    if (!local) {
        return caret;
    }
    const Vector2 pixel = *local * textComponent->PixelsPerUnit();
    const TextGenerator& layout = textComponent->CachedTextGenerator();
    const auto& lines = layout.Lines();
    const auto& characters = layout.Characters();
    size_t line = 0;
    // Y grows upwards, so topY - height is a line's bottom. With a top of 0 and a height of 20, a
    // point at -25 moves on to the next line. Points above the first line count as on it, and
    // points below the last as on the last.
    while (line + 1 < lines.size() && pixel.y < lines[line].topY - lines[line].height) {
        ++line;
    }
    const int begin = lines.empty() ? 0 : lines[line].startCharIdx;
    const int end = line + 1 < lines.size() ? lines[line + 1].startCharIdx : static_cast<int>(characters.size());
    for (int i = begin; i < end; ++i) {
        const UICharInfo& info = characters[static_cast<size_t>(i)];
        // The middle of a character decides. For one at 10 with a width of 8, a point at 13 goes
        // before it and a point at 15 after it. The result is limited because the shown text can
        // be longer than `units` by the composition.
        if (pixel.x < info.cursorPos.x + info.charWidth * 0.5f) {
            return std::min(i, static_cast<int>(units.size()));
        }
    }
    // Past the end of a wrapped line, before the break; past the last, at the end.
    const int last = line + 1 < lines.size() ? end - 1 : end;
    // With lines starting at 0 and 6, a click to the right of the first gives 5, since 6 would
    // already be the start of the second.
    return std::clamp(last, 0, static_cast<int>(units.size()));
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Looked at after the base call, so that a press which focuses the field during that call also
    // places the caret.
    if (eventData.button != MouseButton::Left || !focused) {
        return;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    caret = PositionAt(eventData.position);
    // With shift held the anchor stays, and the selection stretches from it to the click.
    if (!shift) {
        anchor = caret;
    }
    blinkStart = Time::UnscaledNow();
    MarkCaretDirty();
    eventData.Use();
}

void InputField::OnBeginDrag(PointerEventData& eventData) {
    OnDrag(eventData);
}

void InputField::OnDrag(PointerEventData& eventData) {
    if (focused && eventData.button == MouseButton::Left) {
        // Only the caret moves; the anchor stays where the press put it, which makes the
        // selection.
        caret = PositionAt(eventData.position);
        MarkCaretDirty();
    }
}

// Judges one unit for the place `at` in the current `units`, so Insert asks again after each unit
// it has put in.
bool InputField::Accepts(char16_t unit, size_t at) const {
    // Drops control characters such as tab. Of a pasted "\r\n" just the "\n" is left, and that too
    // goes unless the line type takes new lines.
    if (unit < 0x20 && unit != u'\n') {
        return false;
    }
    if (unit == u'\n' && lineType != LineType::MultiLineNewline) {
        return false;
    }
    switch (contentType) {
        case ContentType::IntegerNumber:
            // A minus is taken only at the very start and only once. Insert has deleted the
            // selection by then, so a selected "-5" can be typed over with "-7".
            return IsDigit(unit) || (unit == u'-' && at == 0 && units.find(u'-') == std::u16string::npos);
        case ContentType::DecimalNumber:
            return IsDigit(unit) || (unit == u'-' && at == 0 && units.find(u'-') == std::u16string::npos) ||
                   (unit == u'.' && units.find(u'.') == std::u16string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(unit) || IsAsciiLetter(unit);
        case ContentType::Standard:
        case ContentType::Password:
            break;
    }
    return true;
}

void InputField::DeleteSelection() {
    const int begin = std::min(caret, anchor);
    const int end = std::max(caret, anchor);
    units.erase(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
    caret = anchor = begin;
}

void InputField::Insert(std::u16string_view typed) {
    if (readOnly || typed.empty()) {
        return;
    }
    // Comes before the limit is checked, so a full field can still be typed over: with a limit of
    // 5 and 2 of 5 units selected, 2 new ones fit.
    if (HasSelection()) {
        DeleteSelection();
    }
    for (const char16_t unit : typed) {
        if (characterLimit > 0 && units.size() >= static_cast<size_t>(characterLimit)) {
            break;
        }
        if (!Accepts(unit, static_cast<size_t>(caret))) {
            // A refused unit is skipped and the rest still goes in: "12a3" pasted into an integer
            // field gives "123".
            continue;
        }
        units.insert(units.begin() + caret, unit);
        ++caret;
    }
    anchor = caret;
}

// Ends an edit of `units`. The event depends on `text`, the last state that listeners could see,
// and comes after the label and indices are up to date, so a listener finds the field in its new
// state.
void InputField::Changed() {
    const std::string now = Text::ToUtf8(units);
    const bool differs = now != text;
    text = now;
    units = Text::ToUtf16(text);
    caret = std::min(caret, static_cast<int>(units.size()));
    anchor = std::min(anchor, static_cast<int>(units.size()));
    blinkStart = Time::UnscaledNow();
    UpdateLabel();
    if (differs) {
        onValueChanged.RaiseGuarded(text);
    }
}

// Changes only `units`, `caret` and `anchor`. OnUpdateSelected compares them with their earlier
// values afterwards and raises one event for all the keys of an update.
void InputField::HandleKey(KeyCode key, bool shift, bool control) {
    const int length = static_cast<int>(units.size());
    const auto move = [&](int to) {
        caret = std::clamp(to, 0, length);
        if (!shift) {
            anchor = caret;
        }
    };
    switch (key) {
        case KeyCode::Backspace:
            if (readOnly) {
                return;
            }
            if (HasSelection()) {
                DeleteSelection();
            } else if (caret > 0) {
                // A pair of surrogates goes as one.
                const int width = caret > 1 && (units[static_cast<size_t>(caret) - 1] & 0xFC00) == 0xDC00 ? 2 : 1;
                units.erase(static_cast<size_t>(caret - width), static_cast<size_t>(width));
                caret = anchor = caret - width;
            }
            return;
        case KeyCode::Delete:
            if (readOnly) {
                return;
            }
            if (HasSelection()) {
                DeleteSelection();
            } else if (caret < length) {
                // The mirror of Backspace, looking at the unit after the caret. In "a" and an
                // emoji, 3 units long, with the caret at 1, that unit is the first half of a pair,
                // so 2 units go.
                const int width = (units[static_cast<size_t>(caret)] & 0xFC00) == 0xD800 && caret + 1 < length ? 2 : 1;
                units.erase(static_cast<size_t>(caret), static_cast<size_t>(width));
            }
            return;
        case KeyCode::LeftArrow:
            // Without shift, an arrow first folds up the selection to its own side: caret 7 with
            // anchor 3 goes to 3, not to 6.
            move(!shift && HasSelection() ? std::min(caret, anchor) : caret - 1);
            return;
        case KeyCode::RightArrow:
            move(!shift && HasSelection() ? std::max(caret, anchor) : caret + 1);
            return;
        case KeyCode::Home:
            move(0);
            return;
        case KeyCode::End:
            move(length);
            return;
        default:
            break;
    }
    if (!control) {
        return;
    }
    const int begin = std::min(caret, anchor);
    const int end = std::max(caret, anchor);
    const std::string selection =
        Text::ToUtf8(std::u16string_view(units).substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
    switch (key) {
        case KeyCode::A:
            SelectAll();
            return;
        case KeyCode::C:
            // The selection is taken from `units`, not from the stars on screen, so copying a
            // password would put it on the clipboard in plain text.
            if (HasSelection() && contentType != ContentType::Password) {
                Service<Window>().SetClipboard(selection);
            }
            return;
        case KeyCode::X:
            if (HasSelection() && contentType != ContentType::Password && !readOnly) {
                Service<Window>().SetClipboard(selection);
                DeleteSelection();
            }
            return;
        case KeyCode::V:
            // Pasted text takes the same way as typed text, with the read-only flag, the limit and
            // Accepts applied.
            Insert(Text::ToUtf16(Service<Window>().Clipboard()));
            return;
        default:
            return;
    }
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused) {
        return;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
                         Input::GetKey(KeyCode::LeftCommand) || Input::GetKey(KeyCode::RightCommand);
    const std::u16string before = units;
    const int caretBefore = caret;
    const int anchorBefore = anchor;
    for (const KeyCode key : Input::KeyStrokes()) {
        if (key == KeyCode::Return || key == KeyCode::KeypadEnter) {
            // In a field that takes new lines, Return submits only with control or command held;
            // in the other line types it submits either way.
            if (lineType == LineType::MultiLineNewline && !control) {
                Insert(u"\n");
                continue;
            }
            // Brings in what earlier keys of the same update have changed, so that onSubmit hands
            // out the full text. onEndEdit follows it, and the strokes and typed text still left
            // in this update are dropped.
            Changed();
            onSubmit.RaiseGuarded(text);
            DeactivateInputField();
            eventData.Use();
            return;
        }
        if (key == KeyCode::Escape) {
            // Cancelled: the text goes back to what it was before editing.
            units = textBeforeEdit;
            caret = anchor = static_cast<int>(units.size());
            // Raises onValueChanged only when the restored text differs from the last one
            // reported; DeactivateInputField then raises onEndEdit for a cancelled edit too.
            Changed();
            DeactivateInputField();
            eventData.Use();
            return;
        }
        HandleKey(key, shift, control);
    }
    // With control or command held the key is a shortcut, and its letter must not be typed as
    // well.
    if (!control) {
        Insert(Text::ToUtf16(Input::TypedText()));
    }
    if (units != before) {
        Changed();
    } else if (caret != caretBefore || anchor != anchorBefore || !Input::Composition().empty()) {
        // A running composition refreshes the label in each update, as its changes do not show in
        // `units`.
        UpdateLabel();
    }
    // The caret's mesh is rebuilt only when its visibility flips, at a rate of 2 four times a
    // second, and not in each update.
    if (const bool blink = CaretVisible(); blink != lastBlink) {
        lastBlink = blink;
        MarkCaretDirty();
    }
    eventData.Use();
}

}  // namespace Engine
