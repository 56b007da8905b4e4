/*
 * Gives the variables of one object tree to the binds in it by name. On creation the table walks
 * down from its own object and initialises the binds it meets, stopping at any object below that
 * carries a table of its own. The name index is filled on the first lookup and then kept.
 */
#include "ui/framework/variables/UIVariableTable.h"

#include "core/logging/LogSystem.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/variables/UIVariableBind.h"

namespace Corvane {
namespace {

void InitializeBindsOn(Engine::GameObject& object) {
    for (const Engine::Ref<UIVariableBind>& bind : object.GetComponents<UIVariableBind>()) {
        if (bind) {
            bind->Initialize();
        }
    }
}

}  // namespace

void UIVariableTable::Describe(Engine::TypeBuilder<UIVariableTable>& type) {
    type.Named("Corvane.UIVariableTable").Base<Engine::Component>();
    type.Stored<&UIVariableTable::variables>("variables");
    type.List<&UIVariableTable::variables>("variables");
    type.Method<&UIVariableTable::FindVariable>("FindVariable");
    type.Property<&UIVariableTable::Lookup>("Lookup");
    type.Static<&UIVariableTable::InternalInitializeBinds>("InternalInitializeBinds");
    type.Static<&UIVariableTable::InitializeBindsDeep>("InitializeBindsDeep");
}

const std::map<std::string, std::shared_ptr<UIVariable>>& UIVariableTable::Lookup() {
    if (!lookupBuilt) {
        // Built once: a variable added to the list or renamed after the first lookup is not found
        // under its new name.
        lookupBuilt = true;
        for (const std::shared_ptr<UIVariable>& variable : variables) {
            if (!variable) {
                continue;
            }
            // emplace leaves an existing entry untouched, which is what makes the first of two
            // equal names win.
            if (!lookup.emplace(variable->name, variable).second) {
                LogSystem::GetLogger("UIVariableTable")
                    .LogError(Logger::Context(this), "{0} has two variables named {1}; the first one counts",
                              GetGameObject().Name(), variable->name);
            }
        }
    }
    return lookup;
}

std::shared_ptr<UIVariable> UIVariableTable::FindVariable(const std::string& name) {
    const auto& names = Lookup();
    const auto found = names.find(name);
    return found == names.end() ? nullptr : found->second;
}

void UIVariableTable::InternalInitializeBinds(Engine::Transform& root) {
    // The root is handled here and not through InitializeBindsDeep, which would see the table on
    // the root object and return at once.
    InitializeBindsOn(root.GetGameObject());
    // The list is a copy, so a bind that adds or reorders children while it initialises does not
    // upset the loop.
    const std::vector<Engine::Transform*> children = root.Children();
    for (Engine::Transform* child : children) {
        InitializeBindsDeep(*child);
    }
}

void UIVariableTable::InitializeBindsDeep(Engine::Transform& node) {
    if (node.GetGameObject().GetComponent<UIVariableTable>()) {
        return;
    }
    InitializeBindsOn(node.GetGameObject());
    const std::vector<Engine::Transform*> children = node.Children();
    for (Engine::Transform* child : children) {
        InitializeBindsDeep(*child);
    }
}

void UIVariableTable::OnCreate() {
    InternalInitializeBinds(GetTransform());
}

}  // namespace Corvane
