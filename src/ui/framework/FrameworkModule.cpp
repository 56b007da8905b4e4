#include "ui/framework/FrameworkModule.h"

#include "engine/object/TypeRegistry.h"
#include "ui/framework/variables/UIVariableBind.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {

void RegisterUiFrameworkTypes(Engine::TypeRegistry& types) {
    types.AddEnum<UIVariableType>("Corvane.UIVariableType", {{"Boolean", UIVariableType::Boolean},
                                                             {"Integer", UIVariableType::Integer},
                                                             {"Float", UIVariableType::Float},
                                                             {"String", UIVariableType::String},
                                                             {"Asset", UIVariableType::Asset}});
    types.Add<UIVariable, UIVariableTable, UIVariableBind>();
}

}  // namespace Corvane
