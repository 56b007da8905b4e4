#pragma once

#include <string>

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/text/TextGraphic.h"

namespace Engine {

class InputField;

/// Draws the caret, or the selection, of an input field over its text.
class InputCaret final : public MaskableGraphic {
public:
    static void Describe(TypeBuilder<InputCaret>& type);

    Ref<InputField> field;

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
};

/// Edits a line or lines of text once selected: typing, an input method's composition, the caret and a selection
/// moved by keys, pointer and drag, and the clipboard. What it shows goes through its text component.
class InputField final : public Selectable,
                         public UpdateSelectedHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public SubmitHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    /// In UTF-16 units of the text; the selection runs between the anchor and the caret.
    int CaretPosition() const { return caret; }
    void SetCaretPosition(int position);
    int SelectionAnchorPosition() const { return anchor; }
    void SetSelectionAnchorPosition(int position);
    void SelectAll();

    /// What the text component shows: the text, masked for a password, with the composition at the caret.
    std::u16string DisplayText() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData&) override {}
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    Ref<TextGraphic> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  ///< In UTF-16 units; 0 for none.
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  ///< Blinks a second.
    float caretWidth = 1.0f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    /// Whether the caret shows in this blink; the caret graphic asks.
    bool CaretVisible() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class InputCaret;

    void SetTextInternal(const std::string& value, bool notify);
    void Insert(std::u16string_view typed);
    void DeleteSelection();
    bool HasSelection() const { return caret != anchor; }
    void Changed();
    void UpdateLabel();
    void HandleKey(KeyCode key, bool shift, bool control);
    int PositionAt(Vector2 screenPoint) const;
    bool Accepts(char16_t unit, size_t at) const;
    void MarkCaretDirty();

    std::string text;
    std::u16string units;
    std::u16string textBeforeEdit;
    int caret = 0;
    int anchor = 0;
    bool focused = false;
    bool lastBlink = true;
    double blinkStart = 0.0;
    Ref<InputCaret> caretGraphic;
};

}  // namespace Engine
