#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

namespace Engine {
class CommandBuffer;
class Transform;
}  // namespace Engine

namespace SrpEngine::Terrain {

enum class TerrainEffectType : int32_t { Touch = 0 };

/// Something in the world that changes how terrain details are drawn around it.
class ITerrainEffect {
public:
    /// Writes the effect's state into the command buffer that draws details.
    virtual void ApplyEffect(Engine::CommandBuffer& cmd) = 0;
    virtual TerrainEffectType GetTerrainEffectType() const = 0;

protected:
    /// Leaves the registry, so that no draw applies an effect that is gone.
    ~ITerrainEffect();
};

/// The registry of active terrain effects, a service. Effects are not owned; one that is destroyed leaves it.
class TerrainEffects {
public:
    static TerrainEffects& Instance();

    /// A second add of the same effect keeps one entry.
    void AddEffect(ITerrainEffect* effect);
    void RemoveEffect(ITerrainEffect* effect);
    /// Appends every effect of the type, in the order of registration; `list` is not cleared first.
    void GetEffect(TerrainEffectType type, std::vector<ITerrainEffect*>& list) const;
    size_t Count() const { return effects.size(); }

private:
    std::vector<ITerrainEffect*> effects;
};

/// Bends details away from the newest live trigger: its world position reaches the detail shaders under the keyword
/// "ENABLE_TERRAIN_EFFECT_TOUCH". Triggers whose objects are gone are dropped as the effect is applied.
class TerrainDetailTouchEffect final : public ITerrainEffect {
public:
    static constexpr int MaxCount = 1;  ///< Touch points passed to the shaders.

    void AddTrigger(Engine::Ref<Engine::Transform> transform);
    /// Removes the first equal entry.
    void RemoveTrigger(const Engine::Ref<Engine::Transform>& transform);
    void ClearTriggers() { triggers.clear(); }
    const std::vector<Engine::Ref<Engine::Transform>>& Triggers() const { return triggers; }

    void ApplyEffect(Engine::CommandBuffer& cmd) override;
    TerrainEffectType GetTerrainEffectType() const override { return TerrainEffectType::Touch; }

private:
    std::vector<Engine::Ref<Engine::Transform>> triggers;
    std::vector<Engine::Vector4> touchPositions = std::vector<Engine::Vector4>(MaxCount, Engine::Vector4(0.0f));
};

}  // namespace SrpEngine::Terrain
