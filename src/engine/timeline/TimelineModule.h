#pragma once

namespace Engine {

class TypeRegistry;

/// Registers timelines and their player.
void RegisterTimelineTypes(TypeRegistry& types);

}  // namespace Engine
