#include "game/presentation/PresentationModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/materials/QVPostEffectHelper.h"

namespace Game {

void RegisterPresentationTypes(Engine::TypeRegistry& types) {
    types.Add<OptimizeShaderKeywordAsset::Keyword, OptimizeShaderKeywordAsset, QVPostEffectHelper>();
}

}  // namespace Game
