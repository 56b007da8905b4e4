/*
 * Turns each child's index into an angle and then into a position from cosine and sine, and the
 * horizontal and vertical layout calls both run this same pass.
 */
#include "ui/framework/layout/RadialLayoutGroup.h"

#include <cmath>
#include <numbers>

#include "engine/ui/rect/RectTransform.h"

namespace Corvane {

void RadialLayoutGroup::Describe(Engine::TypeBuilder<RadialLayoutGroup>& type) {
    type.Named("Corvane.RadialLayoutGroup").Base<Engine::LayoutGroup>();
    type.Stored<&RadialLayoutGroup::distance>("distance");
    type.Stored<&RadialLayoutGroup::minAngle>("minAngle");
    type.Stored<&RadialLayoutGroup::maxAngle>("maxAngle");
    type.Stored<&RadialLayoutGroup::startAngle>("startAngle");
}

void RadialLayoutGroup::Place() {
    const std::vector<Engine::Transform*> children = GetTransform().Children();
    if (children.empty()) {
        return;
    }
    // Dividing by the count leaves maxAngle itself free: 0 to 360 with four children gives offsets
    // 0, 90, 180 and 270, so no two share a place.
    const float step = (maxAngle - minAngle) / static_cast<float>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        auto* child = dynamic_cast<Engine::RectTransform*>(children[i]);
        if (!child) {
            continue;
        }
        const float angle = (step * static_cast<float>(i) + startAngle) * std::numbers::pi_v<float> / 180.0f;
        child->SetAnchorMin({0.5f, 0.5f});
        child->SetAnchorMax({0.5f, 0.5f});
        child->SetPivot({0.5f, 0.5f});
        const Engine::Vector3 at{distance * std::cos(angle), distance * std::sin(angle), 0.0f};
        // A NaN or infinite setting leaves the child where it was.
        if (std::isfinite(at.x + at.y)) {
            child->SetLocalPosition(at);
        }
    }
}

}  // namespace Corvane
