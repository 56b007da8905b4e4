/*
 * Registers the types of the general render modules and adds four rows to the engine's module
 * table. Each row pairs a start function, which reaches the service through Instance, with a stop
 * function that disposes it. The settings types are registered along with the modules that read
 * them.
 */
#include "render/core/modules/ModulesModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/base/Service.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/modules/Effects.h"
#include "render/core/modules/ExtraShaderTag.h"
#include "render/core/modules/FontTextureReBuild.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/modules/ShaderWarmup.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/modules/TextWarmup.h"
#include "render/core/modules/WarmupMgr.h"

namespace SrpEngine::Modules {

void RegisterRenderModuleTypes(Engine::TypeRegistry& types) {
    types.Add<ModulesSetting::BoundsCullingSetting, ModulesSetting::CullingItem, ModulesSetting::CullingDistanceItem,
              ModulesSetting::QualityLodItem, ModulesSetting::EffectSetting,
              ModulesSetting::SceneObjBoundsCullingSetting, ModulesSetting::ActorSetting, ModulesSetting::SceneSetting,
              ModulesSetting::DynamicSortingOptimizeItem, ModulesSetting::DynamicSortingOrderSetting, ModulesSetting,
              ExtraShaderTag, Effects, SRPEffect::RenderCullingItem, SRPEffect, Rendering::ShaderWarmupConfig,
              Game::TextWarmupSetting::TextItem, Game::TextWarmupSetting, Game::WarmupMgr, Game::FontTextureReBuild>();
    // On first use Instance already initialises the service, and the second call does nothing.
    // After a stop, Instance returns the existing object as it is, so the explicit Initialize is
    // what starts it again. Disposal takes the plain service, because Instance would initialise
    // one that did not exist yet.
    SRPEngine::AddModule(
        {"Effects", [] { Effects::Instance().Initialize(); }, [] { Engine::Service<Effects>().Dispose(); }});
    SRPEngine::AddModule({"StaticSortingOrders", [] { StaticSortingOrders::Instance().Initialize(); },
                          [] { Engine::Service<StaticSortingOrders>().Dispose(); }});
    SRPEngine::AddModule({"DynamicSortingOrders", [] { DynamicSortingOrders::Instance().Initialize(); },
                          [] { Engine::Service<DynamicSortingOrders>().Dispose(); }});
    // Keep this row at the end: ExtraShaderTag is meant to start last and be disposed first.
    SRPEngine::AddModule({"ExtraShaderTag", [] { ExtraShaderTag::Instance().Initialize(); },
                          [] { Engine::Service<ExtraShaderTag>().Dispose(); }});
}

}  // namespace SrpEngine::Modules
