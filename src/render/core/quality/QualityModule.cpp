/*
 * Registers the quality types with the type registry and adds the AdaptivePerformances module to
 * the engine.
 */
#include "render/core/quality/QualityModule.h"

#include "core/engine/SRPEngine.h"
#include "engine/object/TypeRegistry.h"
#include "render/core/quality/AdaptivePerformances.h"
#include "render/core/quality/FeaturesQuality.h"
#include "render/core/quality/QualityBudget.h"
#include "render/core/quality/QualityConfig.h"
#include "render/core/quality/QualityControlActive.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine {

void RegisterQualityTypes(Engine::TypeRegistry& types) {
    types.Add<SystemInfos, QualityBudget, PayloadHandle, DynamicResoluctionSetting, FeaturesQuality,
              FeaturesQuality::FeaturesQualityItem>();
    types.Add<Corvane::QualityLevel, Corvane::QualityListenerNode, Corvane::QualityConfig, Corvane::ControlItem,
              Corvane::QualityControlActive>();
    // The engine receives one function that initializes the module and one that disposes of it.
    // Instance() is called inside them, so adding the module does not itself touch
    // AdaptivePerformances.
    SRPEngine::AddModule({"AdaptivePerformances", [] { AdaptivePerformances::Instance().Initialize(); },
                          [] { AdaptivePerformances::Instance().Dispose(); }});
}

}  // namespace SrpEngine
