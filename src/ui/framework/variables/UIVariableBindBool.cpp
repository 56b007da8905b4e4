/*
 * Reduces a list of variable comparisons to one boolean and has the derived class apply it.
 * BindVariables gives each reference its variable and subscribes one shared reaction,
 * OnValueChanged, which derived classes implement by calling GetResult. No result is cached: each
 * call reads the current values through the weak references, so the order in which variables
 * change does not matter.
 */
#include "ui/framework/variables/UIVariableBindBool.h"

#include "core/logging/LogSystem.h"

namespace Corvane {
namespace {

// The variable's value stands on the left: Great with reference 3 is true for 4 and false for 3. A
// mode outside the enumeration gives false.
template <class T>
bool Compare(T value, T reference, CompareModeEnum mode, bool approximately) {
    switch (mode) {
        case CompareModeEnum::Less:
            return value < reference;
        case CompareModeEnum::LessEqual:
            return value <= reference;
        case CompareModeEnum::Equal:
            if constexpr (std::is_floating_point_v<T>) {
                // Only Equal has a tolerance. For 100.00005 against 100 it is about 0.0001, so
                // Equal holds, and Great holds as well because the ordering modes compare exactly.
                return approximately ? Approximately(value, reference) : value == reference;
            } else {
                return value == reference;
            }
        case CompareModeEnum::Great:
            return value > reference;
        case CompareModeEnum::GreatEqual:
            return value >= reference;
    }
    return false;
}

std::string TypeName(UIVariableType type) {
    constexpr const char* kNames[] = {"Boolean", "Integer", "Float", "String", "Asset"};
    const auto index = static_cast<int32_t>(type);
    // A value outside the table is printed as its number, so 7 gives "7".
    return index >= 0 && index < 5 ? kNames[index] : std::to_string(index);
}

}  // namespace

void VariableRef::Describe(Engine::TypeBuilder<VariableRef>& type) {
    type.Named("Corvane.UIVariableBindBool.VariableRef");
    type.Constructor<>();
    type.Stored<&VariableRef::variableName>("variableName");
    type.Stored<&VariableRef::compareMode>("compareMode");
    type.Stored<&VariableRef::referenceInt>("referenceInt");
    type.Stored<&VariableRef::referenceFloat>("referenceFloat");
    type.Stored<&VariableRef::reverse>("reverse").Scripted();
    type.Method<&VariableRef::GetResult>("GetResult");
    type.Property<&VariableRef::Variable>("Variable");
    type.Property<&VariableRef::VariableName>("VariableName");
}

bool VariableRef::GetResult() const {
    const std::shared_ptr<UIVariable> bound = variable.lock();
    if (!bound) {
        // Returns before `reverse` is looked at, so a reference without a variable is false even
        // when inverted.
        return false;
    }
    bool result = false;
    switch (bound->Type()) {
        case UIVariableType::Boolean:
            result = bound->GetBoolean();
            break;
        case UIVariableType::Integer:
            // Only the low 32 bits take part: a stored 4294967301 compares as 5.
            result = Compare(bound->GetInteger(), referenceInt, compareMode, false);
            break;
        case UIVariableType::Float:
            result = Compare(bound->GetFloat(), referenceFloat, compareMode, true);
            break;
        default:
            LogSystem::GetLogger("VariableRef")
                .LogError("Variable {0} type is {1}, does not support this variable type.", bound->Name(),
                          TypeName(bound->Type()));
            // Like a missing variable, an unsupported type stays false whatever `reverse` says.
            return false;
    }
    return reverse ? !result : result;
}

void UIVariableBindBool::Describe(Engine::TypeBuilder<UIVariableBindBool>& type) {
    type.Named("Corvane.UIVariableBindBool").Base<UIVariableBind>();
    type.Stored<&UIVariableBindBool::booleanLogic>("booleanLogic").Scripted();
    type.Stored<&UIVariableBindBool::variables>("variables");
    type.List<&UIVariableBindBool::variables>("variables");
    type.Method<&UIVariableBindBool::GetResult>("GetResult");
    type.Method<&UIVariableBindBool::OnValueChanged>("OnValueChanged");
}

// Stops at the first reference that decides the outcome, so an unsupported type further down the
// list logs its error only when the evaluation gets that far.
bool UIVariableBindBool::GetResult() const {
    if (booleanLogic == BooleanLogic::Or) {
        for (const VariableRef& reference : variables) {
            if (reference.GetResult()) {
                return true;
            }
        }
        return false;
    }
    for (const VariableRef& reference : variables) {
        if (!reference.GetResult()) {
            return false;
        }
    }
    return true;
}

void UIVariableBindBool::BindVariables() {
    for (VariableRef& reference : variables) {
        // Any one variable's notice evaluates the whole list again. Two references to the same
        // variable subscribe separately, so one change applies the result twice.
        reference.variable = Bind(reference.variableName, [](UIVariableBind& self) {
            static_cast<UIVariableBindBool&>(self).OnValueChanged();
        });
    }
    // Applied once after the loop, when every reference has had its lookup, and also when no
    // variable was found.
    OnValueChanged();
}

void UIVariableBindBool::UnbindVariables() {
    // After this each reference counts as false, so GetResult no longer follows the variables even
    // if they live on.
    for (VariableRef& reference : variables) {
        reference.variable.reset();
    }
    UIVariableBind::UnbindVariables();
}

const Logger& UIVariableBindBool::Log() const {
    return LogSystem::GetLogger("UIVariableBindBool");
}

}  // namespace Corvane
