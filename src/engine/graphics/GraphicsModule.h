#pragma once

namespace Engine {

class TypeRegistry;

/// Registers textures, meshes, shaders, materials, buffers and the rendering components.
void RegisterGraphicsTypes(TypeRegistry& types);

}  // namespace Engine
