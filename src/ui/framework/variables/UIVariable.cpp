/*
 * Stores one value of a selectable type and raises an event when it changes. SetValue and
 * InitValue go through Convert, which turns the input into the variable's own type, then through a
 * Write method that compares, stores and notifies. The typed setters skip the conversion and go
 * straight to the Write method. Set calls raise OnValueChanged and Init calls raise
 * OnValueInitialized; otherwise the two families act alike. The new value is stored before the
 * event is raised, so a listener that reads the variable sees it.
 */
#include "ui/framework/variables/UIVariable.h"

#include <cmath>
#include <limits>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"

namespace Corvane {
namespace {

// The result is a view into the caller's characters, so it must not outlive them. Text that is all
// blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters from `b` as
    // `a` has. Only the letters A to Z are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
           });
}

// Guards the conversions that have no meaning for null. The reference points into the caller's
// optional.
const std::string& Required(const std::optional<std::string>& text) {
    if (!text) {
        Engine::Throw("Value cannot be null.");
    }
    return *text;
}

/// A whole number from a script is the 64-bit integer, any other the float.
void ScriptNumber(UIVariable& variable, double value, bool initialize) {
    // The bound lies just under the 64-bit limit of about 9.223e18, which keeps the cast defined.
    // 3.0 becomes the integer 3, so a String variable receives "3"; 3.5, 1e19, NaN and infinity
    // take the float path.
    if (std::trunc(value) == value && std::abs(value) < 9.2e18) {
        const auto whole = static_cast<int64_t>(value);
        initialize ? variable.InitValue(whole) : variable.SetValue(whole);
    } else {
        const auto fraction = static_cast<float>(value);
        initialize ? variable.InitValue(fraction) : variable.SetValue(fraction);
    }
}

}  // namespace

bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand: near 1000 it is about 0.001. The tiny floor
    // lets zero equal zero, since the comparison below is strict. Against zero the test is
    // therefore practically exact, and even 0.0001 counts as different.
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

std::string FloatText(float value) {
    return Engine::FormatValue(value);
}

void UIVariable::Describe(Engine::TypeBuilder<UIVariable>& type) {
    type.Named("Corvane.UIVariable");
    type.Constructor<>();
    type.Stored<&UIVariable::name>("name");
    type.Stored<&UIVariable::type>("type");
    type.Stored<&UIVariable::booleanValue>("booleanValue");
    type.Stored<&UIVariable::integerValue>("integerValue");
    type.Stored<&UIVariable::floatValue>("floatValue");
    type.Stored<&UIVariable::stringValue>("stringValue");
    type.Stored<&UIVariable::assetValue>("assetValue");
    type.Property<&UIVariable::Name>("Name");
    type.Property<&UIVariable::Type>("Type");
    type.Method<&UIVariable::GetBoolean>("GetBoolean");
    type.Method<&UIVariable::GetInteger>("GetInteger");
    type.Method<&UIVariable::GetFloat>("GetFloat");
    type.Method<&UIVariable::GetString>("GetString");
    type.Method<&UIVariable::GetAsset>("GetAsset");
    type.Method<&UIVariable::SetBoolean>("SetBoolean");
    type.Method<&UIVariable::SetInteger>("SetInteger");
    type.Method<&UIVariable::SetFloat>("SetFloat");
    type.Method<&UIVariable::SetString>("SetString");
    type.Method<&UIVariable::InitBoolean>("InitBoolean");
    type.Method<&UIVariable::InitInteger>("InitInteger");
    type.Method<&UIVariable::InitFloat>("InitFloat");
    type.Method<&UIVariable::InitString>("InitString");
    // The double overloads go through ScriptNumber, which decides between the integer and float
    // conversions before the variable's own type comes into play.
    type.Method("SetValue", [](UIVariable& self, bool value) { self.SetValue(value); });
    type.Method("SetValue", [](UIVariable& self, double value) { ScriptNumber(self, value, false); });
    type.Method("SetValue", [](UIVariable& self, const std::optional<std::string>& value) { self.SetValue(value); });
    type.Method("InitValue", [](UIVariable& self, bool value) { self.InitValue(value); });
    type.Method("InitValue", [](UIVariable& self, double value) { ScriptNumber(self, value, true); });
    type.Method("InitValue", [](UIVariable& self, const std::optional<std::string>& value) { self.InitValue(value); });
    type.Method<static_cast<void (UIVariable::*)(const AssetID&)>(&UIVariable::SetAsset)>("SetAsset");
    type.Method<static_cast<void (UIVariable::*)(const std::string&, const std::string&)>(&UIVariable::SetAsset)>(
        "SetAsset");
    type.Method<&UIVariable::ResetAsset>("ResetAsset");
    type.Method<&UIVariable::TriggerValueChanged>("TriggerValueChanged");
    type.Method<&UIVariable::TriggerValueInitialized>("TriggerValueInitialized");
    type.Event<&UIVariable::OnValueChanged>("OnValueChanged");
    type.Event<&UIVariable::OnValueInitialized>("OnValueInitialized");
}

// Reads just the field that `type` selects. A null string, or a type outside the listed cases,
// gives an empty argument.
Engine::FormatArgument UIVariable::ValueObject() const {
    switch (type) {
        case UIVariableType::Boolean:
            return booleanValue;
        case UIVariableType::Integer:
            return integerValue;
        case UIVariableType::Float:
            return floatValue;
        case UIVariableType::String:
            return stringValue ? Engine::FormatArgument(*stringValue) : Engine::FormatArgument();
        case UIVariableType::Asset:
            return assetValue.ToString();
    }
    return {};
}

int32_t UIVariable::GetInteger() const {
    // Keeps the low 32 bits instead of clamping: 4294967297 gives 1, and 2147483648 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(integerValue) & 0xFFFFFFFFu));
}

void UIVariable::Notify(Raise raise) const {
    (raise == Raise::Changed ? OnValueChanged : OnValueInitialized).Raise();
}

// Writing the value already held raises nothing, so a listener that writes the same value back
// does not start a loop. The other Write methods keep this rule too.
void UIVariable::WriteBoolean(bool value, Raise raise) {
    if (value != booleanValue) {
        booleanValue = value;
        Notify(raise);
    }
}

void UIVariable::WriteInteger(int64_t value, Raise raise) {
    if (value != integerValue) {
        integerValue = value;
        Notify(raise);
    }
}

void UIVariable::WriteFloat(float value, Raise raise) {
    // The comparison is exact, without a tolerance, so the smallest change notifies. NaN never
    // equals itself, so each write of NaN raises the event again.
    if (!(value == floatValue)) {
        floatValue = value;
        Notify(raise);
    }
}

void UIVariable::WriteString(std::optional<std::string> value, Raise raise) {
    // Null and the empty string are different values here, so going from one to the other
    // notifies.
    if (value != stringValue) {
        stringValue = std::move(value);
        Notify(raise);
    }
}

// The typed setters and Init methods do not look at `type`. They write their own field and may
// notify even when the variable is of another type, and ValueObject then still reports the field
// of the selected type.
void UIVariable::SetBoolean(bool value) {
    WriteBoolean(value, Raise::Changed);
}
void UIVariable::SetInteger(int64_t value) {
    WriteInteger(value, Raise::Changed);
}
void UIVariable::SetFloat(float value) {
    WriteFloat(value, Raise::Changed);
}
void UIVariable::SetString(std::optional<std::string> value) {
    WriteString(std::move(value), Raise::Changed);
}
void UIVariable::InitBoolean(bool value) {
    WriteBoolean(value, Raise::Initialized);
}
void UIVariable::InitInteger(int64_t value) {
    WriteInteger(value, Raise::Initialized);
}
void UIVariable::InitFloat(float value) {
    WriteFloat(value, Raise::Initialized);
}
void UIVariable::InitString(std::optional<std::string> value) {
    WriteString(std::move(value), Raise::Initialized);
}

void UIVariable::Convert(bool value, Raise raise) {
    switch (type) {
        case UIVariableType::Boolean:
            return WriteBoolean(value, raise);
        case UIVariableType::Integer:
            return WriteInteger(value ? 1 : 0, raise);
        case UIVariableType::Float:
            return WriteFloat(value ? 1.0f : 0.0f, raise);
        case UIVariableType::String:
            return WriteString(value ? "True" : "False", raise);
        // An Asset variable ignores booleans, numbers and strings: nothing is stored and no event
        // is raised. The other Convert overloads do the same.
        default:
            return;
    }
}

void UIVariable::Convert(int64_t value, Raise raise) {
    switch (type) {
        case UIVariableType::Boolean:
            return WriteBoolean(value != 0, raise);
        case UIVariableType::Integer:
            return WriteInteger(value, raise);
        case UIVariableType::Float:
            // A float holds whole numbers exactly only up to 2^24, so 16777217 is stored as
            // 16777216.
            return WriteFloat(static_cast<float>(value), raise);
        case UIVariableType::String:
            return WriteString(std::to_string(value), raise);
        default:
            return;
    }
}

void UIVariable::Convert(float value, Raise raise) {
    switch (type) {
        case UIVariableType::Boolean:
            // Any value that is not practically zero is true, including negative ones and
            // fractions such as 0.001.
            return WriteBoolean(!Approximately(value, 0.0f), raise);
        case UIVariableType::Integer:
            return WriteInteger(Engine::ToInt<int64_t>(value), raise);
        case UIVariableType::Float:
            return WriteFloat(value, raise);
        case UIVariableType::String:
            return WriteString(FloatText(value), raise);
        default:
            return;
    }
}

// Parsing finishes before anything is written, so input that throws leaves the value unchanged and
// raises no event. Null is accepted by a String variable and throws for Boolean, Integer and
// Float.
void UIVariable::Convert(const std::optional<std::string>& value, Raise raise) {
    switch (type) {
        case UIVariableType::Boolean: {
            // Blanks around the word and its case do not matter, so " TRUE " is accepted, and so
            // are the "True" and "False" that the boolean conversion writes. Numbers such as "1"
            // throw.
            const std::string_view text = Trimmed(Required(value));
            if (EqualsIgnoringCase(text, "true")) {
                return WriteBoolean(true, raise);
            }
            if (EqualsIgnoringCase(text, "false")) {
                return WriteBoolean(false, raise);
            }
            // Dereferencing is valid here because Required has already thrown for null. The
            // message quotes the text untrimmed.
            Engine::Throw("String '{}' was not recognized as a valid Boolean.", *value);
        }
        case UIVariableType::Integer: {
            const auto parsed = Engine::Text::ParseLong(Required(value));
            if (!parsed) {
                Engine::Throw("Input string '{}' was not in a correct format.", *value);
            }
            return WriteInteger(*parsed, raise);
        }
        case UIVariableType::Float: {
            // Parsed in double precision and narrowed to float only when it is written.
            const auto parsed = Engine::Text::ParseDouble(Trimmed(Required(value)));
            if (!parsed) {
                Engine::Throw("Input string '{}' was not in a correct format.", *value);
            }
            return WriteFloat(static_cast<float>(*parsed), raise);
        }
        case UIVariableType::String:
            return WriteString(value, raise);
        default:
            return;
    }
}

void UIVariable::SetValue(bool value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(int64_t value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(float value) {
    Convert(value, Raise::Changed);
}
void UIVariable::SetValue(const std::optional<std::string>& value) {
    Convert(value, Raise::Changed);
}
void UIVariable::InitValue(bool value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(int64_t value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(float value) {
    Convert(value, Raise::Initialized);
}
void UIVariable::InitValue(const std::optional<std::string>& value) {
    Convert(value, Raise::Initialized);
}

void UIVariable::SetAsset(const AssetID& value) {
    // Assets follow the same rule of notifying only on a difference, but have no Init form, so
    // OnValueChanged is the one event they raise. The field is written whatever `type` says.
    if (!value.Equals(assetValue)) {
        assetValue = value;
        OnValueChanged.Raise();
    }
}

void UIVariable::SetAsset(const std::string& bundleName, const std::string& assetName) {
    SetAsset(AssetID(bundleName, assetName));
}

void UIVariable::ResetAsset() {
    // Goes through SetAsset, so resetting a variable whose asset is already empty raises nothing.
    SetAsset(AssetID::Empty());
}

}  // namespace Corvane
