#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/variables/UIVariableBind.h"

namespace Corvane {

enum class BooleanLogic : int32_t { And = 0, Or = 1 };
enum class CompareModeEnum : int32_t { Less = 0, LessEqual = 1, Equal = 2, Great = 3, GreatEqual = 4 };

/// One comparison of a boolean bind: a variable against a reference value.
struct VariableRef {
    static void Describe(Engine::TypeBuilder<VariableRef>& type);

    /// False without a variable. A boolean is itself; an integer (its low 32 bits) or a float is compared with its
    /// reference, a float's Equal meaning approximately equal; then `reverse` inverts. Other types log an error and
    /// give false.
    bool GetResult() const;
    std::shared_ptr<UIVariable> Variable() const { return variable.lock(); }
    const std::string& VariableName() const { return variableName; }

    std::string variableName;
    CompareModeEnum compareMode = CompareModeEnum::Equal;
    int32_t referenceInt = 0;
    float referenceFloat = 0.0f;
    bool reverse = false;
    std::weak_ptr<UIVariable> variable;  ///< Bound, not stored.
};

/// The base of the binds that turn variables into one true or false: each reference compared, the comparisons
/// combined by And or Or, evaluated only as far as needed. The result is applied when the bind binds and on every
/// notice of a bound variable.
class UIVariableBindBool : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindBool>& type);

    /// And of none is true, Or of none false.
    bool GetResult() const;

    BooleanLogic booleanLogic = BooleanLogic::And;
    std::vector<VariableRef> variables;

protected:
    virtual void OnValueChanged() = 0;

    void BindVariables() override;
    void UnbindVariables() override;
    const Logger& Log() const override;
};

}  // namespace Corvane
