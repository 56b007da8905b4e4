#include "render/core/quality/QualityModule.h"

#include "engine/object/TypeRegistry.h"
#include "render/core/quality/QualityBudget.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine {

void RegisterQualityTypes(Engine::TypeRegistry& types) {
    types.Add<SystemInfos, QualityBudget, PayloadHandle>();
}

}  // namespace SrpEngine
