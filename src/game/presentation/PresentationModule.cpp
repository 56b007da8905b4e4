/*
 * Hands the presentation types to the type registry in one call, grouped by feature, followed by
 * the enums with the names of their values. Components and the value types nested in them are
 * added as types, and each enum value is paired with a string. The ShaderKeywords set-up runs in
 * between, straight after that type is added. A type with a Describe in this module needs an entry
 * here as well to be registered by this function.
 */
#include "game/presentation/PresentationModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/presentation/actor/ActorBlinker.h"
#include "game/presentation/actor/ActorFadeout.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/actor/AnimatorCull.h"
#include "game/presentation/actor/CharacterGhost.h"
#include "game/presentation/effects/EffectControl.h"
#include "game/presentation/effects/EffectOrderGroup.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/effects/SortingOrderOverrider.h"
#include "game/presentation/ground/Footprint.h"
#include "game/presentation/ground/SimpleShadow.h"
#include "game/presentation/materials/BatchRenderer.h"
#include "game/presentation/materials/MaterialSwitcher.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/materials/QVPostEffectHelper.h"
#include "game/presentation/particles/GPUParticle.h"
#include "game/presentation/particles/MeshParticleRenderer.h"
#include "game/presentation/scene/BezierSpline.h"
#include "game/presentation/scene/Billboard.h"
#include "game/presentation/scene/CameraCullObj.h"
#include "game/presentation/scene/CameraEnvLighting.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "game/presentation/scene/CullingCamera.h"
#include "game/presentation/scene/MinimapCamera.h"
#include "game/presentation/scene/SceneAdditive.h"
#include "game/presentation/scene/ShaderKeywords.h"

namespace Game {

void RegisterPresentationTypes(Engine::TypeRegistry& types) {
    // Nested value types stand ahead of the class they belong to, here and below:
    // ActorRender::RenderItem, for one, comes before ActorRender, whose Describe stores a list of
    // them.
    types.Add<OptimizeShaderKeywordAsset::Keyword, OptimizeShaderKeywordAsset, QVPostEffectHelper>();
    types.Add<Corvane::EffectControl, GameObjectAttach>();
    types.Add<ActorRender::RenderItem, AnimatorCull, ActorRender>();
    types.Add<Corvane::ShaderKeywords, Corvane::CorvaneRenderer, Corvane::CullingCamera>();
    Corvane::ShaderKeywords::Initialize();
    // LookTarget and NestedPrefab have no header of their own name above; they come in through the
    // other includes, as do SimpleShadowMesh and FootprintMesh below.
    types.Add<Corvane::CameraEnvLighting, Corvane::MinimapCamera, Corvane::BezierSpline, SceneAdditive, pxv::Billboard,
              Corvane::LookTarget, Corvane::NestedPrefab>();
    {
        using namespace SrpEngine::Particle;
        // The using directive is held inside this block so that the particle names do not mix with
        // the Game and Corvane names in the rest of the function.
        types.Add<ParticleIntValue, ParticleFloatValue, ParticleVector4Value, ParticleVector3IntValue,
                  ParticleAnimCurveValue, ParticleGradientValue, MeshParticleRenderer, GPUParticle>();
    }
    types.Add<Corvane::SimpleShadow, Corvane::SimpleShadowMesh, Corvane::Footprint, Corvane::FootprintMesh>();
    types.Add<CameraCullObj>();
    // This RenderItem is a different type from ActorRender's, which is why both are described
    // under names that start with their owner.
    types.Add<ActorBlinker, ActorFadeout::RenderItem, ActorFadeout, CharacterGhost>();
    types.Add<MaterialSwitcher::MaterialRecord, MaterialSwitcher, Corvane::BatchRenderer,
              Corvane::SortingOrderOverrider, EffectOrderGroup, GPUInstancingOrderGroup>();
    // ActorRender::SetMaterialQuality turns values outside Default to Hd into Default, so a
    // quality added past Hd needs that check widened and a case in UpdateSharedMaterial, besides
    // an entry here.
    types.AddEnum<ActorRender::MaterialQuality>("ActorRender.MaterialQuality", {{"Default", ActorRender::Default},
                                                                                {"Pbr", ActorRender::Pbr},
                                                                                {"Ui", ActorRender::Ui},
                                                                                {"Hd", ActorRender::Hd}});
    // ActorRender::GetRenderEffect switches over these values and returns null for others, so a
    // new effect needs a case there too.
    types.AddEnum<ActoRenderEffectType>("ActoRenderEffectType",
                                        {{"DissolveEffect", ActoRenderEffectType::DissolveEffect},
                                         {"FadeEffect", ActoRenderEffectType::FadeEffect},
                                         {"BlinkEffect", ActoRenderEffectType::BlinkEffect}});
    using PlayState = Corvane::EffectControl::PlayState;
    // The alias just shortens the lines; the registered name carries the full owner path.
    types.AddEnum<PlayState>("Corvane.EffectControl.PlayState", {{"Stopping", PlayState::Stopping},
                                                                 {"Pending", PlayState::Pending},
                                                                 {"Playing", PlayState::Playing},
                                                                 {"Pausing", PlayState::Pausing},
                                                                 {"Fadeouting", PlayState::Fadeouting}});
}

}  // namespace Game
