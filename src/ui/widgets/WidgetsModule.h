#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// The game's UI widgets: emoji text and the widgets the screens are made of.
void RegisterUiWidgetsTypes(Engine::TypeRegistry& types);

}  // namespace Game
