/*
 * Connects a component to the variables of a table and keeps the link until the component is
 * destroyed. Initialize settles the table first and then calls BindVariables, where a derived
 * class names its variables through Bind or BindEach. Each variable found adds an entry to
 * `bound`, whose subscriptions later call the handler with the bind itself. FindVariable reads
 * `table`, so it finds nothing until RefreshVariableTable has run.
 */
#include "ui/framework/variables/UIVariableBind.h"

#include "core/logging/LogSystem.h"
#include "engine/object/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {

void UIVariableBind::Describe(Engine::TypeBuilder<UIVariableBind>& type) {
    type.Named("Corvane.UIVariableBind").Base<Engine::Component>();
    type.Stored<&UIVariableBind::variableTable>("variableTable");
    type.Field<&UIVariableBind::binded>("binded");
    type.Property("VariableTable",
                  [](const UIVariableBind& self) { return Engine::Ref<UIVariableTable>(self.VariableTable()); });
    type.Method<&UIVariableBind::Initialize>("Initialize");
    type.Method<&UIVariableBind::RefreshVariableTable>("RefreshVariableTable");
    type.Method<&UIVariableBind::FindVariable>("FindVariable");
}

UIVariableTable* UIVariableBind::VariableTable() const {
    return table.Get();
}

void UIVariableBind::Initialize() {
    if (binded) {
        return;
    }
    // Set before binding, so that an Initialize reached again from inside BindVariables returns at
    // once instead of subscribing twice.
    binded = true;
    RefreshVariableTable();
    BindVariables();
}

void UIVariableBind::RefreshVariableTable() {
    if (!variableTable) {
        variableTable = GetGameObject().GetComponentInParent<UIVariableTable>(Engine::Inactive::Include);
    }
    // Lookups go through `table`; a table found by the search also stays in `variableTable`, so a
    // later refresh searches again only if that reference is empty.
    table = variableTable;
}

std::shared_ptr<UIVariable> UIVariableBind::FindVariable(const std::string& name) const {
    if (name.empty() || !table) {
        return nullptr;
    }
    return table->FindVariable(name);
}

const Logger& UIVariableBind::Log() const {
    return LogSystem::GetLogger(Type().ShortName());
}

std::shared_ptr<UIVariable> UIVariableBind::Bind(const std::string& variableName,
                                                 std::function<void(UIVariableBind&)> handler) {
    if (variableName.empty()) {
        return nullptr;
    }
    std::shared_ptr<UIVariable> variable = FindVariable(variableName);
    if (!variable) {
        Log().LogWarning(Logger::Context(this), "{0} can not find a variable {1}", GetGameObject().Name(),
                         variableName);
        return nullptr;
    }
    BindEach(variable, handler, handler);
    return variable;
}

void UIVariableBind::BindEach(const std::shared_ptr<UIVariable>& variable,
                              std::function<void(UIVariableBind&)> onInitialized,
                              std::function<void(UIVariableBind&)> onChanged) {
    // The handlers hold the bind weakly, and the bind the variable: either may go first.
    const Engine::Ref<UIVariableBind> self(this);
    const auto weakly = [self](std::function<void(UIVariableBind&)> handler) {
        return [self, handler = std::move(handler)] {
            if (self) {
                handler(*self);
            }
        };
    };
    bound.push_back({variable, variable->OnValueChanged.Add(weakly(std::move(onChanged))),
                     variable->OnValueInitialized.Add(weakly(std::move(onInitialized)))});
}

void UIVariableBind::UnbindVariables() {
    bound.clear();
}

void UIVariableBind::OnCreate() {
    Initialize();
}

void UIVariableBind::OnDestroy() {
    // The virtual call lets a derived class let go of its own variables too; with the flag
    // cleared, a later Initialize binds afresh.
    UnbindVariables();
    binded = false;
}

}  // namespace Corvane
