#pragma once

namespace Engine {

class TypeRegistry;

/// Registers video clips, the video player and their enumerations.
void RegisterVideoTypes(TypeRegistry& types);

}  // namespace Engine
