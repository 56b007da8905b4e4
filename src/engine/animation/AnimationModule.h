#pragma once

namespace Engine {

class TypeRegistry;

/// Registers clips, controllers, state behaviours and the animator.
void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace Engine
