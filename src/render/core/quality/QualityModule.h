#pragma once

namespace Engine {
class TypeRegistry;
}

namespace SrpEngine {

/// The quality levels, budgets and device answers that the scripts reach.
void RegisterQualityTypes(Engine::TypeRegistry& types);

}  // namespace SrpEngine
