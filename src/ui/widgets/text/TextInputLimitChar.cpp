/*
 * Trims an input field's text to a weighted length. On creation it finds the field on its own
 * object and subscribes to the end of editing. TrimContent then sums weights over UTF-16 units and
 * writes the text back only if something was cut.
 */
#include "ui/widgets/text/TextInputLimitChar.h"

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/InputField.h"

namespace Game {
namespace {

// Weights in hundredths, so that the sums are exact.
constexpr int kNarrow = 65;
constexpr int kWide = 100;

}  // namespace

void TextInputLimitChar::Describe(Engine::TypeBuilder<TextInputLimitChar>& type) {
    type.Named("TextInputLimitChar").Base<Engine::Component>();
    type.Stored<&TextInputLimitChar::maxCharacters>("maxCharacters");
}

void TextInputLimitChar::OnCreate() {
    textInput = GetGameObject().GetComponent<Engine::InputField>();
    if (!textInput) {
        return;
    }
    // A coarse cap, 12 at the default of 6; the weighted trim makes the exact cut.
    textInput->characterLimit = 2 * maxCharacters;
    editEnded = textInput->onEndEdit.Add([self = Engine::Ref<TextInputLimitChar>(this)](const std::string&) {
        if (self) {
            self->OnEditEnd();
        }
    });
}

void TextInputLimitChar::TrimContent() {
    if (!textInput) {
        return;
    }
    const std::u16string units = Engine::Text::ToUtf16(textInput->GetText());
    const long limit = static_cast<long>(maxCharacters) * 100;
    long sum = 0;
    size_t kept = units.size();
    for (size_t i = 0; i < units.size(); ++i) {
        // With a limit of 600, nine ASCII units sum to 585 and fit; the tenth makes 650 and is
        // cut.
        sum += units[i] < 0x80 ? kNarrow : kWide;
        if (sum > limit) {
            // The high half of a pair goes with its low half.
            const bool lowHalf = (units[i] & 0xFC00) == 0xDC00 && i > 0 && (units[i - 1] & 0xFC00) == 0xD800;
            // After five wide units, a pair's high half reaches 600 and its low half 700, so 5
            // units are kept.
            kept = lowHalf ? i - 1 : i;
            break;
        }
    }
    if (kept == units.size()) {
        return;
    }
    const std::string trimmed = Engine::Text::ToUtf8(std::u16string_view(units).substr(0, kept));
    if (trimmed != textInput->GetText()) {
        textInput->SetText(trimmed);
    }
}

}  // namespace Game
