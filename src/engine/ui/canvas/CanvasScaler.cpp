/*
 * Turns the screen's size, or a fixed or physical scale, into the scale factor and reference
 * pixels per unit of the canvas on the same object. Enabling a scaler enters it in
 * CanvasUpdateRegistry, which calls Handle at the start of each update. Whatever the fields hold,
 * the canvas is given only positive, finite values.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

namespace Engine {
namespace {

// NaN fails the comparison, so it is rejected along with zero, negatives and infinity.
bool Positive(float value) {
    return value > 0.0f && std::isfinite(value);
}

}  // namespace

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Named("Engine.CanvasScaler").Base<Component>().Requires<Canvas>();
    type.Stored<&CanvasScaler::uiScaleMode>("uiScaleMode").Scripted();
    type.Stored<&CanvasScaler::scaleFactor>("scaleFactor").Scripted();
    type.Stored<&CanvasScaler::referencePixelsPerUnit>("referencePixelsPerUnit").Scripted();
    type.Stored<&CanvasScaler::referenceResolution>("referenceResolution").Scripted();
    type.Stored<&CanvasScaler::screenMatchMode>("screenMatchMode").Scripted();
    type.Stored<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight").Scripted();
    type.Stored<&CanvasScaler::physicalUnit>("physicalUnit").Scripted();
    type.Stored<&CanvasScaler::fallbackScreenDPI>("fallbackScreenDPI").Scripted();
    type.Stored<&CanvasScaler::defaultSpriteDPI>("defaultSpriteDPI").Scripted();
    type.Stored<&CanvasScaler::dynamicPixelsPerUnit>("dynamicPixelsPerUnit").Scripted();
    type.Method<&CanvasScaler::ScaleFor>("ScaleFor");
}

void CanvasScaler::OnEnable() {
    Service<CanvasUpdateRegistry>().AddScaler(*this);
}

void CanvasScaler::OnDisable() {
    Service<CanvasUpdateRegistry>().RemoveScaler(*this);
}

float CanvasScaler::ScaleWithScreen(Vector2 screenSize) const {
    // A side of no size, here or in the reference, gives that side no say.
    const auto ratio = [](float screen, float reference) {
        return Positive(screen) && Positive(reference) ? screen / reference : 1.0f;
    };
    const float x = ratio(screenSize.x, referenceResolution.x);
    const float y = ratio(screenSize.y, referenceResolution.y);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // A 1600 by 900 screen against an 800 by 600 reference has ratios 2 and 1.5. The
            // smaller, 1.5, leaves about 1067 by 600 units, so the whole reference fits.
            return std::min(x, y);
        case ScreenMatchMode::Shrink:
            // With the same numbers the larger ratio, 2, leaves 800 by 450 units, never more than
            // the reference on either side.
            return std::max(x, y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at a
    // match of 0.5 give 1, where a plain average would give 1.25.
    const float logWidth = std::log2(x);
    const float logHeight = std::log2(y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// How many of the unit make one inch. Dividing dots per inch by it gives pixels per unit: 96 / 72
// is about 1.33 for points.
float CanvasScaler::DotsPerUnit() const {
    switch (physicalUnit) {
        case Unit::Centimeters:
            return 2.54f;
        case Unit::Millimeters:
            return 25.4f;
        case Unit::Inches:
            return 1.0f;
        case Unit::Points:
            return 72.0f;
        case Unit::Picas:
            return 6.0f;
    }
    return 72.0f;
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    float factor = 1.0f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            factor = scaleFactor;
            break;
        case ScaleMode::ScaleWithScreenSize:
            factor = ScaleWithScreen(screenSize);
            break;
        case ScaleMode::ConstantPhysicalSize:
            factor = fallbackScreenDPI / DotsPerUnit();
            break;
    }
    // Catches a bad field from any mode, such as a scaleFactor of 0 or a negative DPI.
    return Positive(factor) ? factor : 1.0f;
}

void CanvasScaler::Handle() {
    const Ref<Canvas> canvas = GetGameObject().GetComponent<Canvas>();
    // A nested canvas is left untouched.
    if (!canvas || !canvas->IsRootCanvas()) {
        return;
    }
    // In world space neither the scale mode nor the screen's size plays a part.
    if (canvas->GetRenderMode() == RenderMode::WorldSpace) {
        canvas->SetScaleFactor(Positive(dynamicPixelsPerUnit) ? dynamicPixelsPerUnit : 1.0f);
        canvas->SetReferencePixelsPerUnit(Positive(referencePixelsPerUnit) ? referencePixelsPerUnit : 100.0f);
        return;
    }
    canvas->SetScaleFactor(ScaleFor(Vector2(Screen::Size())));
    float pixelsPerUnit = referencePixelsPerUnit;
    if (uiScaleMode == ScaleMode::ConstantPhysicalSize && Positive(defaultSpriteDPI)) {
        // With 100 pixels per unit, points and a sprite DPI of 96 this gives 100 * 72 / 96 = 75.
        pixelsPerUnit = referencePixelsPerUnit * DotsPerUnit() / defaultSpriteDPI;
    }
    canvas->SetReferencePixelsPerUnit(Positive(pixelsPerUnit) ? pixelsPerUnit : 100.0f);
}

}  // namespace Engine
