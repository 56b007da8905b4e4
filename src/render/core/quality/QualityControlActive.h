#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Corvane {

class QualityListenerNode;

/// A target that a quality level switches: a component that can be enabled, or a scene object.
struct ControlItem {
    static void Describe(Engine::TypeBuilder<ControlItem>& type);

    Engine::Ref<Engine::Object> Target;
    std::vector<bool> EnabledLevels;  ///< By level; a level beyond the list counts as off.
};

/// Switches objects and components on and off by the game's quality level, or by a level of its own while one is
/// set.
class QualityControlActive final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<QualityControlActive>& type);

    /// Follows `level` instead of the global level until reset.
    void SetOverrideLevel(int32_t level);
    void ResetOverrideLevel();

    std::vector<ControlItem> controls;
    int32_t overrideLevel = -1;  ///< -1 for none.
    bool isBestFlagByArt = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Apply(int32_t level);

    std::shared_ptr<QualityListenerNode> listener;
    int32_t lastAppliedLevel = -1;  ///< -1 before the first.
};

}  // namespace Corvane
