#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/logging/Logger.h"
#include "engine/scene/Component.h"
#include "ui/framework/variables/UIVariable.h"

namespace Corvane {

class UIVariableTable;

/// The base of the components that show variables of the nearest table above them. A bind finds its variables once,
/// when it is created or when its table binds it, whichever comes first. It holds its variables and their
/// subscriptions weakly: a table that goes first, or a bind that is never created, leaves nothing behind.
class UIVariableBind : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBind>& type);

    /// Binds once.
    void Initialize();
    /// The table given, else the nearest on this object or above it, active or not.
    void RefreshVariableTable();
    /// Null for an empty name or without a table.
    std::shared_ptr<UIVariable> FindVariable(const std::string& name) const;

    UIVariableTable* VariableTable() const;
    bool Binded() const { return binded; }

    bool binded = false;

protected:
    virtual void BindVariables() = 0;
    /// Drops every subscription and variable that Bind kept.
    virtual void UnbindVariables();

    /// Finds a variable for a name field and calls `handler` when it is initialized or changed; the warning
    /// "{0} can not find a variable {1}" when there is none. Null for an empty name or no variable.
    std::shared_ptr<UIVariable> Bind(const std::string& variableName, std::function<void(UIVariableBind&)> handler);

    /// Subscribes to the two events of a variable that the bind found itself, with a handler each.
    void BindEach(const std::shared_ptr<UIVariable>& variable, std::function<void(UIVariableBind&)> onInitialized,
                  std::function<void(UIVariableBind&)> onChanged);

    /// The logger named after the bind's class, unless a family of binds shares one.
    virtual const Logger& Log() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Bound {
        std::weak_ptr<UIVariable> variable;
        Engine::Subscription changed;
        Engine::Subscription initialized;
    };

    Engine::Ref<UIVariableTable> variableTable;  ///< Given in the template; may be empty.
    Engine::Ref<UIVariableTable> table;
    std::vector<Bound> bound;
};

}  // namespace Corvane
