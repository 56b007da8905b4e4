#pragma once

#include <memory>
#include <string>

#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Testing {

/// Screens made from a variable table and a child object for each bind.
class BindTest : public EngineTest {
protected:
    BindTest() {
        Engine::RegisterUiTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterUiFrameworkTypes(types);
    }

    /// `variables` and `children` are the JSON items of the table's variables and of the screen's children.
    Engine::Ref<Engine::GameObject> Screen(const std::string& variables, const std::string& children) {
        auto root = Spawn(R"({"name": "screen", "components": [{"type": "Corvane.UIVariableTable", "variables": [)" +
                          variables + R"(]}], "children": [)" + children + "]}");
        table = root->GetComponent<Corvane::UIVariableTable>();
        return root;
    }

    std::shared_ptr<Corvane::UIVariable> Var(const std::string& name) { return table->FindVariable(name); }

    template <class T>
    static Engine::Ref<T> On(const Engine::Ref<Engine::GameObject>& root, const std::string& path) {
        return root->GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    Engine::Ref<Corvane::UIVariableTable> table;
};

}  // namespace Testing
