/*
 * Applies the game's quality level to the post effects on the same object. OnCreate finds the
 * effects, registers a listener and applies the current level; later changes arrive through the
 * listener, which calls Apply again until OnDestroy removes it.
 */
#include "render/environment/post/QualityControlPostEffects.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/quality/QualityConfig.h"
#include "render/environment/post/PostEffects.h"

namespace Corvane {
namespace {

// With the list {false, true}, level 1 is on, while levels 0, 2 and -1 are off; an empty list is
// off at every level.
bool OnAt(const std::vector<bool>& levels, int32_t level) {
    return level >= 0 && static_cast<size_t>(level) < levels.size() && levels[static_cast<size_t>(level)];
}

}  // namespace

void QualityControlPostEffects::Describe(Engine::TypeBuilder<QualityControlPostEffects>& type) {
    type.Named("Corvane.QualityControlPostEffects").Base<Engine::Component>();
    type.Stored<&QualityControlPostEffects::bloomEnabledLevels>("bloomEnabledLevels");
    type.Stored<&QualityControlPostEffects::colorCurveEnabledLevels>("colorCurveEnabledLevels");
    type.Stored<&QualityControlPostEffects::saturationEnabledLevels>("saturationEnabledLevels");
    type.Stored<&QualityControlPostEffects::vignetteEnabledLevels>("vignetteEnabledLevels");
}

void QualityControlPostEffects::OnCreate() {
    postEffects = GetGameObject().GetComponent<Game::PostEffects>();
    const Engine::Ref<QualityControlPostEffects> self(this);
    listener = QualityConfig::ListenQualityChanged([self] {
        // The callback does nothing once its reference is empty.
        if (self) {
            self->Apply(QualityConfig::GetQualityLevel());
        }
    });
    // The listener reports changes only, so the level already in force is applied here.
    Apply(QualityConfig::GetQualityLevel());
}

void QualityControlPostEffects::OnDestroy() {
    QualityConfig::UnlistenQualtiy(listener);
    listener.reset();
}

void QualityControlPostEffects::Apply(int32_t level) {
    // The effects were looked up once, in OnCreate; without them a level change has no effect.
    // Blur and motion blur are left as they are.
    Game::PostEffects* effects = postEffects.Get();
    if (!effects) {
        return;
    }
    effects->SetEnableBloom(OnAt(bloomEnabledLevels, level));
    effects->SetEnableColorCurve(OnAt(colorCurveEnabledLevels, level));
    effects->SetEnableSaturation(OnAt(saturationEnabledLevels, level));
    effects->SetEnableVignette(OnAt(vignetteEnabledLevels, level));
}

}  // namespace Corvane
