#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/content/AssetID.h"
#include "engine/base/Event.h"
#include "engine/base/Format.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {

/// Which value slot of a variable counts.
enum class UIVariableType : int32_t { Boolean = 0, Integer = 1, Float = 2, String = 3, Asset = 4 };

/// A named, typed value of a screen, declared in its variable table and shown by the binds that name it. It holds a
/// slot for every type; the typed operations use their own slot whatever the type says, and only SetValue and
/// InitValue look at it. Writing a value that is already there raises nothing.
struct UIVariable : std::enable_shared_from_this<UIVariable> {
    static void Describe(Engine::TypeBuilder<UIVariable>& type);

    const std::string& Name() const { return name; }
    UIVariableType Type() const { return type; }

    /// The value of the slot that the type names, as formatting takes it: an asset as its text form; nothing for a
    /// null string or a type outside the enumeration.
    Engine::FormatArgument ValueObject() const;

    bool GetBoolean() const { return booleanValue; }
    /// The low 32 bits of the stored integer.
    int32_t GetInteger() const;
    float GetFloat() const { return floatValue; }
    const std::optional<std::string>& GetString() const { return stringValue; }
    const AssetID& GetAsset() const { return assetValue; }

    void SetBoolean(bool value);
    void SetInteger(int64_t value);
    /// Exact comparison: a NaN always counts as a change.
    void SetFloat(float value);
    void SetString(std::optional<std::string> value);
    void InitBoolean(bool value);
    void InitInteger(int64_t value);
    void InitFloat(float value);
    void InitString(std::optional<std::string> value);

    /// Converted to the variable's type and written as the typed setter of that slot would; nothing for an asset.
    /// Text that does not read as the type throws, and the value stays.
    void SetValue(bool value);
    void SetValue(int64_t value);
    void SetValue(float value);
    void SetValue(const std::optional<std::string>& value);
    void InitValue(bool value);
    void InitValue(int64_t value);
    void InitValue(float value);
    void InitValue(const std::optional<std::string>& value);

    /// Compared by bundle and asset names; the whole id is stored.
    void SetAsset(const AssetID& value);
    void SetAsset(const std::string& bundleName, const std::string& assetName);
    void ResetAsset();

    void TriggerValueChanged() const { OnValueChanged.Raise(); }
    void TriggerValueInitialized() const { OnValueInitialized.Raise(); }

    std::string name;
    UIVariableType type = UIVariableType::Boolean;
    bool booleanValue = false;
    int64_t integerValue = 0;
    float floatValue = 0.0f;
    std::optional<std::string> stringValue;
    AssetID assetValue;

    Engine::Event<> OnValueChanged;
    Engine::Event<> OnValueInitialized;

private:
    enum class Raise { Changed, Initialized };

    void WriteBoolean(bool value, Raise raise);
    void WriteInteger(int64_t value, Raise raise);
    void WriteFloat(float value, Raise raise);
    void WriteString(std::optional<std::string> value, Raise raise);
    void Convert(bool value, Raise raise);
    void Convert(int64_t value, Raise raise);
    void Convert(float value, Raise raise);
    void Convert(const std::optional<std::string>& value, Raise raise);
    void Notify(Raise raise) const;
};

/// |a - b| below a millionth of the larger magnitude, or below eight times the smallest positive float.
bool Approximately(float a, float b);

/// Up to seven significant digits, without a locale.
std::string FloatText(float value);

}  // namespace Corvane
