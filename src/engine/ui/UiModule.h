#pragma once

namespace Engine {

class TypeRegistry;

/// The UI toolkit's types: rectangles, canvases and layout.
void RegisterUiTypes(TypeRegistry& types);

/// Makes the canvases draw: their batches become meshes for the cameras, and overlays are drawn over the picture.
/// The client calls it once; code that only lays out and clicks needs no GL context and leaves it out.
void StartUiDrawing();

}  // namespace Engine
