#pragma once

namespace Engine {

class TypeRegistry;

/// The UI toolkit's types: rectangles, canvases and layout.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace Engine
