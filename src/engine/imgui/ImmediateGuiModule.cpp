/*
 * Adds five GUI types to the registry in one call, the base GuiDrawer before GuiCallback.
 */
#include "engine/imgui/ImmediateGuiModule.h"

#include "engine/imgui/ImmediateGui.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterImmediateGuiTypes(TypeRegistry& types) {
    types.Add<GuiStyle, GuiDrawer, GuiCallback, ImmediateGui, ImmediateLayout>();
}

}  // namespace Engine
