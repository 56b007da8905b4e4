/*
 * Insets a rectangle by the device's safe area, using one state shared by all adapters. On each
 * update Query refreshes the device report when it is due, DetectChange converts it to reference
 * units and compares it with this rectangle, and AdjustLayout writes the offsets if they differ.
 * The order matters, since AdjustLayout reads the converted area that DetectChange stores. The
 * callback is then raised, and a flag lets later subscribers be told at once.
 */
#include "ui/widgets/adapters/SafeAreaAdpater.h"

#include <cmath>
#include <tuple>

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/DeviceTool.h"

namespace Game {
namespace {

constexpr float kQueryInterval = 1.0f;  ///< Seconds of real time between two asks of the device.

/// What all adapters share.
struct SafeAreaState {
    Engine::Vector2 referenceResolution{0.0f, 0.0f};
    Engine::Rect referenceSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Rect safe_area{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t resolution_width = 0;
    int32_t resolution_height = 0;
    // Zero means that the device has not been asked yet.
    float lastCheckSafeAreaTime = 0.0f;
    bool hasSafeArea = false;
    std::function<void()> hasSafeAeraCallBack;
};

SafeAreaState& State() {
    return Engine::Service<SafeAreaState>();
}

Engine::Vector2 LowerLeft(const SafeAreaState& state) {
    return {state.referenceSafeArea.x, state.referenceSafeArea.y};
}

// The offset from the upper right anchor, negative when inset: with a 1920 wide reference, an area
// at x 80 that is 1760 wide gives 80 + 1760 - 1920 = -80.
Engine::Vector2 UpperRight(const SafeAreaState& state) {
    const Engine::Rect& area = state.referenceSafeArea;
    return {area.x + area.width - state.referenceResolution.x, area.y + area.height - state.referenceResolution.y};
}

}  // namespace

void SafeAreaAdpater::Describe(Engine::TypeBuilder<SafeAreaAdpater>& type) {
    type.Named("SafeAreaAdpater").Base<Engine::Component>();
    type.Method<&SafeAreaAdpater::AdjustLayout>("AdjustLayout");
    type.Method<&SafeAreaAdpater::SetSafeAreaAfterDisable>("SetSafeAreaAfterDisable");
    type.Static<&SafeAreaAdpater::SetSafeAreaChangeCallBack>("SetSafeAreaChangeCallBack");
    type.Static<&SafeAreaAdpater::Bind>("Bind");
}

Engine::Ref<SafeAreaAdpater> SafeAreaAdpater::Bind(const Engine::Ref<Engine::GameObject>& object) {
    if (!object) {
        return {};
    }
    const Engine::Ref<SafeAreaAdpater> present = object->GetComponent<SafeAreaAdpater>();
    return present ? present : object->AddComponent<SafeAreaAdpater>();
}

void SafeAreaAdpater::SetSafeAreaChangeCallBack(std::function<void()> action) {
    SafeAreaState& state = State();
    state.hasSafeAeraCallBack = std::move(action);
    if (state.hasSafeArea && state.hasSafeAeraCallBack) {
        // The copy keeps the function alive while it runs, even if it sets another callback.
        const std::function<void()> callback = state.hasSafeAeraCallBack;
        callback();
    }
}

void SafeAreaAdpater::OnCreate() {
    rectTransform = GetGameObject().GetComponent<Engine::RectTransform>().Get();
    if (rectTransform) {
        // The offsets equal the insets only with the anchors at the parent's corners.
        rectTransform->SetAnchorMin({0.0f, 0.0f});
        rectTransform->SetAnchorMax({1.0f, 1.0f});
    }
    SafeAreaState& state = State();
    // The first adapter to find a scaler sets the reference for all the others. While it stays
    // zero, the converted area is empty and no layout is applied.
    if (state.referenceResolution == Engine::Vector2(0.0f, 0.0f)) {
        if (const auto scaler = GetGameObject().GetComponentInParent<Engine::CanvasScaler>(Engine::Inactive::Include)) {
            state.referenceResolution = scaler->referenceResolution;
        }
    }
    // An adapter created after the area is known takes it at once, without waiting for an update.
    AdjustLayout();
}

void SafeAreaAdpater::OnUpdate() {
    Query();
    if (!DetectChange()) {
        return;
    }
    AdjustLayout();
    SafeAreaState& state = State();
    state.hasSafeArea = true;
    if (state.hasSafeAeraCallBack) {
        const std::function<void()> callback = state.hasSafeAeraCallBack;
        callback();
    }
}

void SafeAreaAdpater::Query() {
    SafeAreaState& state = State();
    const float now = Engine::Time::RealTime();
    const bool due = state.lastCheckSafeAreaTime == 0.0f || now - state.lastCheckSafeAreaTime >= kQueryInterval;
    // The timer is shared, so whichever adapter updates first when it is due asks for all. A quick
    // flush skips the wait and leaves the timer untouched.
    if (!isQuickFlush && !due) {
        return;
    }
    if (!isQuickFlush) {
        state.lastCheckSafeAreaTime = now;
    }
    std::tie(state.safe_area, state.resolution_width, state.resolution_height) =
        Corvane::DeviceTool::GetScreenSafeAreaFix();
    // A zero from the device report falls back to the screen's own size, so that the scale in
    // DetectChange has a divisor.
    if (state.resolution_width == 0) {
        state.resolution_width = Engine::Screen::Width();
    }
    if (state.resolution_height == 0) {
        state.resolution_height = Engine::Screen::Height();
    }
    isQuickFlush = false;
}

// Although const, it rewrites the shared referenceSafeArea whenever it gets past the early
// returns.
bool SafeAreaAdpater::DetectChange() const {
    SafeAreaState& state = State();
    if (!rectTransform || rectTransform->OffsetMin().x < 0.0f || state.resolution_width <= 0 ||
        state.resolution_height <= 0) {
        return false;
    }
    const Engine::Rect& device = state.safe_area;
    // An area as large as the screen leaves nothing to inset.
    if (device.width == static_cast<float>(Engine::Screen::Width()) &&
        device.height == static_cast<float>(Engine::Screen::Height())) {
        return false;
    }
    // For a 1920 wide reference on a 2400 pixel wide device the factor is 0.8, so a notch of 101
    // pixels becomes 80.8 and is floored to 80.
    const float sx = state.referenceResolution.x / static_cast<float>(state.resolution_width);
    const float sy = state.referenceResolution.y / static_cast<float>(state.resolution_height);
    state.referenceSafeArea = {std::floor(sx * device.x), std::floor(sy * device.y), std::floor(sx * device.width),
                               std::floor(sy * device.height)};
    // An empty area, as from a report the device could not give, is no safe area to move to.
    if (!(state.referenceSafeArea.width > 0.0f) || !(state.referenceSafeArea.height > 0.0f)) {
        return false;
    }
    // Once the offsets match, this is false, so the layout and the callback do not run again on
    // every frame.
    return rectTransform->OffsetMin() != LowerLeft(state) || rectTransform->OffsetMax() != UpperRight(state);
}

void SafeAreaAdpater::AdjustLayout() {
    const SafeAreaState& state = State();
    // A zero size means no area is known yet, and the rectangle keeps its offsets.
    if (!rectTransform || state.referenceSafeArea.width == 0.0f || state.referenceSafeArea.height == 0.0f) {
        return;
    }
    rectTransform->SetOffsetMin(LowerLeft(state));
    rectTransform->SetOffsetMax(UpperRight(state));
}

}  // namespace Game
