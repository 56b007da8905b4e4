/*
 * Four independent components that scripts drive by method calls: one moves a node along per-axis
 * curves for a set time, one chases a target with a hop, one fits a node's scale and animation to
 * a wanted size and duration, and one clears trails whose renderer has jumped. The two movers take
 * their parameters and a callback in one call and then do the work in OnUpdate. The methods that
 * take numbers reject those that are not finite before they change any state, so a refused call
 * leaves a running move as it was.
 */
#include "game/actors/ScriptedMovers.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Game {
namespace {

// The caller does the test and passes its result; `member` only names the called method in the
// exception text.
void RequireFinite(bool finite, const char* member) {
    if (!finite) {
        throw std::invalid_argument(std::string(member) + ": the value is not a finite number");
    }
}

/// Takes a one-shot callback out of its slot before calling it, so that the call may set a new one.
void CallOnce(std::function<void()>& slot) {
    if (std::function<void()> callback = std::exchange(slot, nullptr)) {
        callback();
    }
}

}  // namespace

void CurveMove::Describe(Engine::TypeBuilder<CurveMove>& type) {
    type.Named("CurveMove").Base<Engine::Component>();
    type.Stored<&CurveMove::elasticX>("elasticX");
    type.Stored<&CurveMove::elasticY>("elasticY");
    type.Stored<&CurveMove::elasticZ>("elasticZ");
    type.Stored<&CurveMove::startPos>("startPos");
    type.Stored<&CurveMove::distanceUnit>("distanceUnit");
    type.Stored<&CurveMove::elapseTime>("elapseTime");
    type.Stored<&CurveMove::totalTime>("totalTime");
    type.Method<&CurveMove::MoveTo>("MoveTo");
    type.Method<&CurveMove::Move>("Move");
    type.Method<&CurveMove::IsMoveing>("IsMoveing");
    type.Method<&CurveMove::StopMove>("StopMove");
}

// Replaces a move that is still running: the new one starts from where the node is now, and the
// earlier callback is dropped without being called. A time of zero or less starts no movement,
// because OnUpdate takes it as idle.
void CurveMove::Move(const Engine::Vector3& distance, float time, std::function<void()> end) {
    RequireFinite(Engine::IsFinite(distance) && std::isfinite(time), "CurveMove.Move");
    startPos = GetTransform().LocalPosition();
    distanceUnit = distance;
    totalTime = time;
    moveEndCallback = std::move(end);
    elapseTime = 0.0f;
}

void CurveMove::MoveTo(const Engine::Vector3& target, float time, std::function<void()> end) {
    RequireFinite(Engine::IsFinite(target) && std::isfinite(time), "CurveMove.MoveTo");
    // The target is compared with the local position, so it has to be given in the parent's space.
    const Engine::Vector3& local = GetTransform().LocalPosition();
    Move({target.x - local.x, target.y - local.y, std::abs(target.z - local.z)}, time, std::move(end));
}

void CurveMove::OnUpdate() {
    if (totalTime <= 0.0f) {
        return;
    }
    elapseTime += Engine::Time::DeltaTime();
    // Passes 1 on the last frame: 0.98 seconds plus a frame of 0.04 over a total of 1 gives 1.02.
    // The node rests where the curves put it at that value, which is the full distance only if
    // they yield 1 there.
    const float t = elapseTime / totalTime;
    // Computed afresh from startPos and not added up, so rounding does not build up over the
    // frames. An x distance of 4 with a curve value of 0.5 puts the node 2 units from the start.
    GetTransform().SetLocalPosition(startPos + Engine::Vector3{distanceUnit.x * elasticX.Evaluate(t),
                                                               distanceUnit.y * elasticY.Evaluate(t),
                                                               distanceUnit.z * elasticZ.Evaluate(t)});
    // The times are cleared before the callback runs; clearing them afterwards would wipe out a
    // move that the callback has just started.
    if (elapseTime >= totalTime) {
        elapseTime = 0.0f;
        totalTime = 0.0f;
        // The callback stays stored; it is called from a copy, so that it may start the next move.
        if (moveEndCallback) {
            const std::function<void()> end = moveEndCallback;
            end();
        }
    }
}

void FollowTarget::Describe(Engine::TypeBuilder<FollowTarget>& type) {
    type.Named("FollowTarget").Base<Engine::Component>();
    type.Stored<&FollowTarget::target>("target");
    type.Stored<&FollowTarget::speedCurve>("speedCurve");
    type.Stored<&FollowTarget::speed>("speed");
    type.Stored<&FollowTarget::jumpCurve>("jumpCurve");
    type.Stored<&FollowTarget::jumpHeight>("jumpHeight");
    type.Stored<&FollowTarget::normalPosition>("normalPosition");
    type.Stored<&FollowTarget::time>("time");
    type.Method<&FollowTarget::Follow>("Follow");
}

// Records the present position as the base of the hop and restarts the curve time. A callback
// still waiting from an earlier call is replaced without being called.
void FollowTarget::Follow(const Engine::Ref<Engine::Transform>& node, std::function<void()> onComplete) {
    target = node;
    complete = std::move(onComplete);
    time = 0.0f;
    normalPosition = GetTransform().Position();
}

void FollowTarget::OnEnable() {
    time = 0.0f;
}

// Disabling abandons the chase: the callback is dropped, not called, so it cannot fire after a
// later enable.
void FollowTarget::OnDisable() {
    complete = nullptr;
}

void FollowTarget::Complete() {
    CallOnce(complete);
}

void FollowTarget::OnUpdate() {
    // A missing target counts as completion. This branch runs on every such frame, but the
    // callback leaves its slot on the first, so it is called once.
    if (!target) {
        Complete();
        return;
    }
    const float step = Engine::Time::DeltaTime();
    time += step;
    // Both curves are read at elapsed seconds and not at a fraction of the way, so their length
    // does not adapt to the distance.
    const float hop = jumpCurve.Evaluate(time);
    const float velocity = speed * speedCurve.Evaluate(time);
    Engine::Transform& node = GetTransform();
    const Engine::Vector3 goal = target->Position();
    const Engine::Vector3 away = goal - node.Position();
    const Engine::Vector3 stride = Engine::Normalized(away) * velocity * step;
    if (Engine::SqrMagnitude(away) > Engine::SqrMagnitude(stride)) {
        normalPosition += stride;
        // The hop is added to the shown position only; kept in normalPosition, the heights would
        // add up from frame to frame.
        node.SetPosition(normalPosition + Engine::Vector3{0.0f, jumpHeight * hop, 0.0f});
    } else {
        // The target stays set after arrival, so later frames go on following it, now without a
        // callback.
        node.SetPosition(goal);
        Complete();
    }
}

void Fazhen::Describe(Engine::TypeBuilder<Fazhen>& type) {
    type.Named("Fazhen").Base<Engine::Component>();
    type.Stored<&Fazhen::originalSize>("originalSize");
    type.Stored<&Fazhen::animator>("animator");
    type.Stored<&Fazhen::originalSpeed>("originalSpeed");
    type.Stored<&Fazhen::originalTime>("originalTime");
    type.Method<&Fazhen::SetSize>("SetSize");
    type.Method<&Fazhen::SetRotateY>("SetRotateY");
    type.Method<&Fazhen::Play>("Play");
}

// Keeps the speed and length of the state on layer 0 as the base for Play, which would otherwise
// scale a speed it had already changed.
void Fazhen::OnCreate() {
    if (animator) {
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        originalSpeed = state.speed;
        originalTime = state.length;
    }
}

void Fazhen::SetSize(const Engine::Vector2& size) {
    RequireFinite(Engine::IsFinite(size), "Fazhen.SetSize");
    // A zero component of the original size would divide by zero: such a circle keeps its scale.
    if (size == Engine::Vector2{0.0f} || originalSize.x == 0.0f || originalSize.y == 0.0f) {
        return;
    }
    // An original size of 2 by 4 and a wanted size of 6 by 8 give the scale (3, 2, 2): the second
    // component drives both y and z.
    const float depth = size.y / originalSize.y;
    GetTransform().SetLocalScale({size.x / originalSize.x, depth, depth});
}

void Fazhen::SetRotateY(float angle) {
    RequireFinite(std::isfinite(angle), "Fazhen.SetRotateY");
    // Read back first so that only the y angle changes and the tilt about x and z is kept.
    const Engine::Vector3 euler = GetTransform().EulerAngles();
    GetTransform().SetEulerAngles({euler.x, angle, euler.z});
}

void Fazhen::Play(float elapseTime, float totalTime) {
    RequireFinite(std::isfinite(elapseTime) && std::isfinite(totalTime), "Fazhen.Play");
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    // The limit is the smallest positive float, so zero and negative durations are refused before
    // the division.
    if (totalTime <= kTiny || !animator) {
        return;
    }
    // Stretches or squeezes the clip to the wanted time: a length of 3 seconds at speed 1 has to
    // run at speed 2 to fit into 1.5 seconds.
    animator->speed = originalSpeed * originalTime / totalTime;
    // The entry point is a fraction of the whole: 0.5 seconds into 1.5 starts a third of the way
    // through. A negative elapsed time starts at the beginning.
    const float start = elapseTime <= kTiny ? 0.0f : elapseTime / totalTime;
    animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, start);
}

void TrailRendererController::Describe(Engine::TypeBuilder<TrailRendererController>& type) {
    type.Named("TrailRendererController").Base<Engine::Component>();
    type.Method<&TrailRendererController::RefreshTrailRender>("RefreshTrailRender");
}

void TrailRendererController::OnEnable() {
    // The child renderers are searched for once, on the first enable; one added below this object
    // later is not picked up.
    if (!collected) {
        collected = true;
        for (const Engine::Ref<Engine::TrailRenderer>& renderer :
             GetGameObject().GetComponentsInChildren<Engine::TrailRenderer>()) {
            renderer->Clear();
            trailRendererList.push_back({renderer, Engine::Vector3{0.0f}});
        }
        return;
    }
    for (TrailRendererItem& item : trailRendererList) {
        // A renderer that has gone is only passed over here; its entry is removed by the next
        // RefreshTrailRender.
        if (item.renderer) {
            item.renderer->Clear();
        }
        // Measured from the origin again, so that the next refresh clears a trail that is far from it.
        item.lastPosition = Engine::Vector3{0.0f};
    }
}

void TrailRendererController::RefreshTrailRender() {
    constexpr float kJumpSquared = 16.0f;
    // Runs from the back so that an erase shifts only entries already visited. The test comes
    // before the decrement: three entries give 2, 1, 0, and an empty list never enters the loop.
    for (size_t index = trailRendererList.size(); index-- > 0;) {
        TrailRendererItem& item = trailRendererList[index];
        if (!item.renderer) {
            trailRendererList.erase(trailRendererList.begin() + static_cast<std::ptrdiff_t>(index));
            // The erase has invalidated `item`, so nothing below may use it.
            continue;
        }
        const Engine::Vector3 position = item.renderer->GetTransform().Position();
        // The limit is a distance of 4 units, squared: a jump of 4 clears the trail, while one of
        // 3.9 gives 15.21 and keeps it.
        if (Engine::SqrMagnitude(position - item.lastPosition) >= kJumpSquared) {
            item.renderer->Clear();
        }
        // Updated whether or not the trail was cleared, so the limit applies to the movement
        // between two calls and not to the whole path.
        item.lastPosition = position;
    }
}

}  // namespace Game
