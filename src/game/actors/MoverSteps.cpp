/*
 * Holds the ray and rotation arithmetic of the movers as free functions that keep no state of an
 * actor; only the hit buffer is shared, and each query overwrites it.
 */
#include "game/actors/MoverSteps.h"

#include <algorithm>
#include <array>

#include "engine/base/Service.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace Game::MoverSteps {
namespace {

constexpr float kRayLift = 10000.0f;
constexpr float kFacedDegrees = 0.01f;

struct SharedHitBuffer {
    std::array<Engine::RaycastHit, 8> hits;
};

}  // namespace

std::array<Engine::RaycastHit, 8>& SharedHits() {
    return Engine::Service<SharedHitBuffer>().hits;
}

float HighestGround(const Engine::Vector3& point, int32_t mask) {
    if (!Engine::IsFinite(point)) {
        return -Engine::kInfinity;
    }
    auto& hits = SharedHits();
    const int count =
        Engine::Physics::RaycastNonAlloc(point + Engine::kUp * kRayLift, Engine::kDown, hits, Engine::kInfinity, mask);
    // Starting from minus infinity makes a cast without hits return "no ground" with no extra
    // test.
    float highest = -Engine::kInfinity;
    for (int i = 0; i < count; ++i) {
        highest = std::max(highest, hits[static_cast<size_t>(i)].point.y);
    }
    return highest;
}

// Each step closes a fraction of the remaining angle: at 90 degrees, a t of 0.1 leaves 81. Such
// steps shrink without quite arriving, so below 0.01 degrees the target is taken exactly.
bool Turn(Engine::Quaternion& rotation, const Engine::Quaternion& target, float t) {
    rotation = Engine::Slerp(rotation, target, t);
    if (Engine::Angle(rotation, target) >= kFacedDegrees) {
        return false;
    }
    rotation = target;
    return true;
}

void AddEulerAngles(Engine::Transform& transform, const Engine::Vector3& degrees) {
    transform.SetEulerAngles(transform.EulerAngles() + degrees);
}

// Keeps the heading but sets roll to zero.
void SetPitch(Engine::Transform& transform, float x) {
    transform.SetEulerAngles({x, transform.EulerAngles().y, 0.0f});
}

}  // namespace Game::MoverSteps
