/*
 * Registers the culling component under its type name, with no stored fields.
 */
#include "game/presentation/scene/CameraCullObj.h"

#include "engine/object/TypeBuilder.h"

namespace Game {

void CameraCullObj::Describe(Engine::TypeBuilder<CameraCullObj>& type) {
    type.Named("CameraCullObj").Base<Engine::Component>();
}

}  // namespace Game
