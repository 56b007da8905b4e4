#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/physics/Physics.h"

namespace Engine {
class Transform;
}

namespace Game {

/// What both ground movers do alike: sample the ground and turn.
namespace MoverSteps {

/// The buffer of 8 hits that every mover's ground samples share.
std::array<Engine::RaycastHit, 8>& SharedHits();

/// The highest ground of the mask below the point, cast from 10,000 above without end and taking at most 8 hits
/// into one buffer that every mover shares; minus infinity where there is none.
float HighestGround(const Engine::Vector3& point, int32_t mask);

/// One step of a turn toward `target` by the fraction `t`; true, with `rotation` exactly the target, once it
/// faces it to within 0.01 degrees.
bool Turn(Engine::Quaternion& rotation, const Engine::Quaternion& target, float t);

/// Adds Euler degrees to the rotation, or sets its pitch keeping its yaw.
void AddEulerAngles(Engine::Transform& transform, const Engine::Vector3& degrees);
void SetPitch(Engine::Transform& transform, float x);

}  // namespace MoverSteps
}  // namespace Game
