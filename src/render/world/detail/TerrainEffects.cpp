/*
 * Holds raw pointers to effects that can be queried by type, and sends one touch point to the
 * detail shaders. Effects are added explicitly and take themselves out in their destructor.
 * ApplyEffect treats its trigger list as a stack whose topmost live entry wins.
 */
#include "render/world/detail/TerrainEffects.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/scene/Transform.h"
#include "render/world/detail/DetailShaderIDs.h"

namespace SrpEngine::Terrain {

ITerrainEffect::~ITerrainEffect() {
    // Looks the service up without creating it, as an effect can outlive the registry. The derived
    // part is already destroyed here, so RemoveEffect may compare the address but must not call
    // GetTerrainEffectType.
    if (TerrainEffects* registry = Engine::ExistingService<TerrainEffects>()) {
        registry->RemoveEffect(this);
    }
}

TerrainEffects& TerrainEffects::Instance() {
    return Engine::Service<TerrainEffects>();
}

void TerrainEffects::AddEffect(ITerrainEffect* effect) {
    if (effect && std::find(effects.begin(), effects.end(), effect) == effects.end()) {
        effects.push_back(effect);
    }
}

void TerrainEffects::RemoveEffect(ITerrainEffect* effect) {
    std::erase(effects, effect);
}

void TerrainEffects::GetEffect(TerrainEffectType type, std::vector<ITerrainEffect*>& list) const {
    for (ITerrainEffect* effect : effects) {
        if (effect->GetTerrainEffectType() == type) {
            list.push_back(effect);
        }
    }
}

void TerrainDetailTouchEffect::AddTrigger(Engine::Ref<Engine::Transform> transform) {
    triggers.push_back(std::move(transform));
}

void TerrainDetailTouchEffect::RemoveTrigger(const Engine::Ref<Engine::Transform>& transform) {
    if (const auto found = std::find(triggers.begin(), triggers.end(), transform); found != triggers.end()) {
        triggers.erase(found);
    }
}

void TerrainDetailTouchEffect::ApplyEffect(Engine::CommandBuffer& cmd) {
    const DetailShaderIDs& ids = DetailShaderIDs::Get();
    while (!triggers.empty()) {
        // Only dead entries at the end are popped: of {A, B, dead} the third goes and B is sent. A
        // dead entry below B stays until it becomes the last.
        if (!triggers.back()) {
            triggers.pop_back();
            continue;
        }
        touchPositions[0] = Engine::Vector4(triggers.back()->Position(), 0.0f);
        cmd.SetShaderKeyword(ids.touchKeyword, true);
        cmd.SetGlobalFloat(ids.TouchCount, 1.0f);
        cmd.SetGlobalVectorArray(ids.TouchPosition, touchPositions);
        return;
    }
    cmd.SetShaderKeyword(ids.touchKeyword, false);
}

}  // namespace SrpEngine::Terrain
