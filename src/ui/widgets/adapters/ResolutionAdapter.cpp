/*
 * Chooses once, at start, which axis a root canvas is scaled by, from the width-to-height ratios
 * of the screen and of the scaler's reference resolution.
 */
#include "ui/widgets/adapters/ResolutionAdapter.h"

#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"

namespace Game {

void ResolutionAdapter::Describe(Engine::TypeBuilder<ResolutionAdapter>& type) {
    type.Named("ResolutionAdapter").Base<Engine::Component>();
    type.Stored<&ResolutionAdapter::scaler>("scaler");
}

void ResolutionAdapter::OnStart() {
    canvas = GetGameObject().GetComponent<Engine::Canvas>();
    if (!canvas || !canvas->IsRootCanvas()) {
        return;
    }
    if (!scaler) {
        scaler = GetGameObject().GetComponent<Engine::CanvasScaler>();
    }
    // Both heights are divisors below, so a zero in either leaves the scaler as it was.
    if (!scaler || scaler->referenceResolution.y == 0.0f || Engine::Screen::Height() == 0) {
        return;
    }
    const float screen = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    const float reference = scaler->referenceResolution.x / scaler->referenceResolution.y;
    // With a 1920x1080 reference (1.78), a 2400x1080 screen (2.22) gives 1, height, and a 1024x768
    // screen (1.33) gives 0, width.
    scaler->matchWidthOrHeight = screen > reference ? 1.0f : 0.0f;
}

}  // namespace Game
