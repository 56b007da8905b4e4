/*
 * Shows an image together with its reflection inside the same rectangle, and doubles the preferred
 * size to match. Modify takes the rectangle's size into xy, and ModifySimple then squeezes one
 * copy of the vertices into each half or quarter, turning copies over by moving their corners past
 * each other. Only simple images are mirrored; the stream of other types passes unchanged.
 */
#include "ui/framework/effects/UIImageMirror.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {

void UIImageMirror::Describe(Engine::TypeBuilder<UIImageMirror>& type) {
    type.Named("Corvane.UIImageMirror").Base<UIMeshEffect>();
    type.Stored<&UIImageMirror::mirrorMode>("mirrorMode");
}

Engine::ImageGraphic* UIImageMirror::Image() const {
    // A failed lookup isn't remembered, so an image added later is still found.
    if (!image) {
        image = GetGameObject().GetComponent<Engine::ImageGraphic>();
    }
    return image.Get();
}

float UIImageMirror::PreferredWidth() const {
    const Engine::ImageGraphic* shown = Image();
    if (!shown) {
        return 0.0f;
    }
    // An image that prefers 64 by 64 asks for 128 by 64 in Horizontal mode and 128 by 128 in Quad.
    return shown->PreferredWidth() * (mirrorMode == MirrorModeType::Vertical ? 1.0f : 2.0f);
}

float UIImageMirror::PreferredHeight() const {
    const Engine::ImageGraphic* shown = Image();
    if (!shown) {
        return 0.0f;
    }
    return shown->PreferredHeight() * (mirrorMode == MirrorModeType::Horizontal ? 1.0f : 2.0f);
}

void UIImageMirror::OnEnable() {
    UIMeshEffect::OnEnable();
    if (const Engine::ImageGraphic* shown = Image()) {
        xy = shown->GetRectTransform().SizeDelta();
    }
    Refresh();
}

bool UIImageMirror::Modify(std::vector<Engine::UIVertex>& stream) {
    const Engine::ImageGraphic* shown = Image();
    if (!shown) {
        return true;
    }
    xy = shown->GetRectTransform().GetRect().Size();
    if (shown->Type() == Engine::ImageType::Simple) {
        ModifySimple(stream);
    }
    return true;
}

void UIImageMirror::ModifySimple(std::vector<Engine::UIVertex>& stream) const {
    const float w = xy.x;
    const float h = xy.y;
    const size_t n = stream.size();
    switch (mirrorMode) {
        case MirrorModeType::Horizontal:
            stream.reserve(n * 2);
            // With w = 100 and a quad from 0 to 100, the first call squeezes it to 0 to 50 and
            // appends the untouched original; the second sends that one's left corners to 100 and
            // its right ones to 50, which mirrors it.
            ApplyMirrorDouble(stream, 0, n, 0.0f, -w / 2.0f, 0.0f, 0.0f, true);
            ApplyMirrorDouble(stream, n, n * 2, w, -w / 2.0f, 0.0f, 0.0f, false);
            break;
        case MirrorModeType::Vertical:
            stream.reserve(n * 2);
            ApplyMirrorDouble(stream, 0, n, 0.0f, 0.0f, 0.0f, h / 2.0f, true);
            ApplyMirrorDouble(stream, n, n * 2, 0.0f, 0.0f, -h, h / 2.0f, false);
            break;
        case MirrorModeType::Quad:
            stream.reserve(n * 4);
            // Each call but the last appends a fresh original for the next one: upper left, upper
            // right, lower left, lower right.
            ApplyMirrorDouble(stream, 0, n, 0.0f, -w / 2.0f, 0.0f, h / 2.0f, true);
            ApplyMirrorDouble(stream, n, n * 2, w, -w / 2.0f, 0.0f, h / 2.0f, true);
            ApplyMirrorDouble(stream, n * 2, n * 3, 0.0f, -w / 2.0f, -h, h / 2.0f, true);
            ApplyMirrorDouble(stream, n * 3, n * 4, w, -w / 2.0f, -h, h / 2.0f, false);
            break;
    }
}

void UIImageMirror::ApplyMirrorDouble(std::vector<Engine::UIVertex>& stream, size_t start, size_t end, float left,
                                      float right, float top, float bottom, bool append) {
    if (stream.capacity() < stream.size() * 2) {
        stream.reserve(stream.size() * 2);
    }
    // Corners are told apart by i % 6, so a start that is not a multiple of 6 would move the wrong
    // ones.
    for (size_t i = start; i < end; ++i) {
        if (append) {
            stream.push_back(stream[i]);
        }
        // Image quads run bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
        const size_t k = i % 6;
        stream[i].position.x += (k >= 2 && k <= 4) ? right : left;
        stream[i].position.y += (k >= 1 && k <= 3) ? top : bottom;
    }
}

}  // namespace Corvane
