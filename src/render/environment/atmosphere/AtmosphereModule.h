#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The sky, sun, day-night and weather classes.
void RegisterAtmosphereTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
