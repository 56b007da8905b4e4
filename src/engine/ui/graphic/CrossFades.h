#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Ref.h"

namespace Engine {

class CanvasRenderer;

/// Fades the colours of canvas renderers over time, a service that steps them once a frame before the updates.
/// A new fade of a renderer takes the place of the one running.
class CrossFades {
public:
    CrossFades();

    /// With no duration the colour is set at once. Without `useAlpha` the alpha stays, without `useRgb` the colour.
    void Start(CanvasRenderer& renderer, const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
               bool useRgb);

    size_t Running() const { return fades.size(); }

private:
    struct Fade {
        Ref<CanvasRenderer> renderer;
        Color from;
        Color to;
        float duration;
        float elapsed;
        bool ignoreTimeScale;
    };

    void Step();

    std::vector<Fade> fades;
};

}  // namespace Engine
