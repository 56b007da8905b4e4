#include "game/presentation/PresentationModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/presentation/effects/EffectControl.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/materials/QVPostEffectHelper.h"

namespace Game {

void RegisterPresentationTypes(Engine::TypeRegistry& types) {
    types.Add<OptimizeShaderKeywordAsset::Keyword, OptimizeShaderKeywordAsset, QVPostEffectHelper>();
    types.Add<Corvane::EffectControl, GameObjectAttach>();
    using PlayState = Corvane::EffectControl::PlayState;
    types.AddEnum<PlayState>("Corvane.EffectControl.PlayState", {{"Stopping", PlayState::Stopping},
                                                                 {"Pending", PlayState::Pending},
                                                                 {"Playing", PlayState::Playing},
                                                                 {"Pausing", PlayState::Pausing},
                                                                 {"Fadeouting", PlayState::Fadeouting}});
}

}  // namespace Game
