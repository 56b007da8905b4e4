#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Game {
class PostEffects;
}

namespace Corvane {

class QualityListenerNode;

/// Switches the bloom, colour curves, saturation and vignette of the post effects on its object by the game's quality
/// level: each is on at the levels whose entry is true, and off at a level beyond its list.
class QualityControlPostEffects final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<QualityControlPostEffects>& type);

    std::vector<bool> bloomEnabledLevels;
    std::vector<bool> colorCurveEnabledLevels;
    std::vector<bool> saturationEnabledLevels;
    std::vector<bool> vignetteEnabledLevels;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Apply(int32_t level);

    Engine::Ref<Game::PostEffects> postEffects;
    std::shared_ptr<QualityListenerNode> listener;
};

}  // namespace Corvane
