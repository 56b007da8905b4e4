#include "app/ScriptBindingReRegister.h"

#include "render/core/modules/ObjectNames.h"

namespace Game {

void ScriptBindingReRegister::Describe(Engine::TypeBuilder<ScriptBindingReRegister>& type) {
    type.Named("ScriptBindingReRegister");
    auto object = type.Extend<Engine::Object>();
    object.Property(
        "name", [](const Engine::Object& self) { return SrpEngine::ObjectNames::Instance().GetObjectName(self); },
        [](Engine::Object& self, const std::string& name) {
            SrpEngine::ObjectNames::Instance().SetObjectName(self, name);
        });
}

}  // namespace Game
