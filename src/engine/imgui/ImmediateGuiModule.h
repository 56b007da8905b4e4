#pragma once

namespace Engine {

class TypeRegistry;

/// The immediate-mode GUI's types: the controls, the layout, styles and drawers.
void RegisterImmediateGuiTypes(TypeRegistry& types);

}  // namespace Engine
