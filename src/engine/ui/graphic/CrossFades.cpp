/*
 * Runs linear colour fades on canvas renderers. Start records the renderer's present colour and
 * the target, and Step, run in each early update, computes the colour from the elapsed time and
 * hands it to SetColor.
 */
#include "engine/ui/graphic/CrossFades.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/graphic/CanvasRenderer.h"

namespace Engine {

CrossFades::CrossFades() {
    Runtime::On(FramePhase::EarlyUpdate).Add([this] { Step(); });
}

void CrossFades::Start(CanvasRenderer& renderer, const Color& target, float duration, bool ignoreTimeScale,
                       bool useAlpha, bool useRgb) {
    std::erase_if(fades, [&renderer](const Fade& fade) { return !fade.renderer || fade.renderer.Get() == &renderer; });
    const Color from = renderer.GetColor();
    Color to = target;
    if (!useAlpha) {
        to.a = from.a;
    }
    if (!useRgb) {
        to.r = from.r;
        to.g = from.g;
        to.b = from.b;
    }
    // Written as a negation so that a NaN duration also ends here, along with zero and negative
    // ones.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        renderer.SetColor(to);
        return;
    }
    fades.push_back({&renderer, from, to, duration, 0.0f, ignoreTimeScale});
}

void CrossFades::Step() {
    for (Fade& fade : fades) {
        if (!fade.renderer) {
            continue;
        }
        fade.elapsed += fade.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // Clamped so that a late frame does not overshoot: 0.6 s into a 0.5 s fade gives 1, the
        // target.
        const float t = std::clamp(fade.elapsed / fade.duration, 0.0f, 1.0f);
        const Color& a = fade.from;
        const Color& b = fade.to;
        fade.renderer->SetColor(
            {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t});
    }
    // Removed after the loop, so a finished fade has already set its target.
    std::erase_if(fades, [](const Fade& fade) { return !fade.renderer || fade.elapsed >= fade.duration; });
}

}  // namespace Engine
