#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "ui/framework/variables/UIVariable.h"

namespace Corvane {

/// The variables of a screen or panel, declared in its template. When it is created it binds every variable bind
/// in its subtree, active or not, except those under a nested table, which binds its own.
class UIVariableTable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIVariableTable>& type);

    /// The variable of that name, or null.
    std::shared_ptr<UIVariable> FindVariable(const std::string& name);
    /// Names to variables, built on first use. Of two variables with one name the first counts, and the second is
    /// reported.
    const std::map<std::string, std::shared_ptr<UIVariable>>& Lookup();

    /// The binds on `root`'s object, then the subtrees of its children.
    static void InternalInitializeBinds(Engine::Transform& root);
    /// The binds of the subtree, unless a table on `node` binds it.
    static void InitializeBindsDeep(Engine::Transform& node);

    std::vector<std::shared_ptr<UIVariable>> variables;

private:
    void OnCreate() override;

    std::map<std::string, std::shared_ptr<UIVariable>> lookup;
    bool lookupBuilt = false;
};

}  // namespace Corvane
