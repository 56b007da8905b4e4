#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Corvane {
class CorvaneRenderer;
}

namespace Game {

/// The property ids that the property-block effects share, each interned on first read.
struct ShaderProperty {
    static int SrcBlend();
    static int DstBlend();
    static int MainColor();
    static int RimIntensity();
    static int RimFresnel();
};

/// Flashes a rim light on every renderer wrapper below it, by the wrappers' rim keyword and the rim intensity of
/// their property blocks, so that wrappers that ask alike share one material variant.
class ActorBlinker final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorBlinker>& type);

    /// Seconds of rising, holding and falling.
    void Blink(float fadeIn, float fadeHold, float fadeOut);

    float FadeIn() const { return fadeIn; }
    float FadeHold() const { return fadeHold; }
    float FadeOut() const { return fadeOut; }
    bool IsBlinking() const { return !renderers.empty(); }

private:
    void OnUpdate() override;
    void WriteIntensity(float intensity);
    void EndBlink();

    float fadeIn = 0.01f;
    float fadeHold = 0.05f;
    float fadeOut = 0.25f;
    float blinkFadeIn = -1.0f;
    float blinkFadeInTotal = -1.0f;
    float blinkFadeHold = -1.0f;
    float blinkFadeOut = -1.0f;
    float blinkFadeOutTotal = -1.0f;
    std::vector<Engine::Ref<Corvane::CorvaneRenderer>> renderers;
};

}  // namespace Game
