/*
 * Turns one finger's gestures into a thumb offset held within a radius and reports it to
 * listeners. OnCreate subscribes to the gestures, which then drive TouchStart, Drag and TouchEnd;
 * these share isTouched, fingerIndex and offset, so that one finger owns the stick until it lets
 * go. Drag only stores the offset, OnUpdate sends it out at intervals, and OnLateUpdate puts the
 * thumb back while the stick is not touched.
 */
#include "ui/widgets/joystick/UIJoystick.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Game {
namespace {

Engine::Ref<Engine::RectTransform> ChildRect(Engine::GameObject& object, std::string_view name) {
    const Engine::Ref<Engine::Transform> child = object.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

void UIJoystick::Describe(Engine::TypeBuilder<UIJoystick>& type) {
    type.Named("UIJoystick").Base<Engine::Component>();
    type.Stored<&UIJoystick::radius>("radius");
    type.Stored<&UIJoystick::visibleRoot>("visibleRoot");
    type.Stored<&UIJoystick::thumb>("thumb");
    type.Stored<&UIJoystick::bg>("bg");
    type.Stored<&UIJoystick::mode>("mode");
    type.Stored<&UIJoystick::eventInterval>("eventInterval");
    type.Stored<&UIJoystick::rotateBG>("rotateBG");
    type.Stored<&UIJoystick::isAutoFade>("isAutoFade");
    type.Stored<&UIJoystick::dynamicRange>("dynamicRange");
    type.Stored<&UIJoystick::cornerOffsize>("cornerOffsize");
    type.Method<&UIJoystick::AddDragBeginListener>("AddDragBeginListener");
    type.Method<&UIJoystick::AddDragUpdateListener>("AddDragUpdateListener");
    type.Method<&UIJoystick::AddDragEndListener>("AddDragEndListener");
    type.Method<&UIJoystick::AddIsTouchedListener>("AddIsTouchedListener");
    type.Method<&UIJoystick::SetDynamicRange>("SetDynamicRange");
    type.Event<&UIJoystick::OnDragBegin>("OnDragBegin");
    type.Event<&UIJoystick::OnDragUpdate>("OnDragUpdate");
    type.Event<&UIJoystick::OnDragEnd>("OnDragEnd");
    type.Event<&UIJoystick::OnIsTouched>("OnIsTouched");
}

void UIJoystick::OnCreate() {
    Engine::GameObject& object = GetGameObject();
    canvas = object.GetComponentInParent<Engine::Canvas>(Engine::Inactive::Include);
    // References stored with the component win; the child names are only a fallback.
    if (!thumb) {
        thumb = ChildRect(object, "thumb");
    }
    if (!bg) {
        bg = ChildRect(object, "bg");
    }
    if (thumb && thumb->Parent()) {
        thrumParent = thumb->Parent()->GetGameObject().GetComponent<Engine::RectTransform>();
    }
    if (mode == JoystickMode::Dynamic && isAutoFade) {
        ShowStick(false);
    }
    // The handlers outlive this call, so they capture a ref and test it before each use instead of
    // relying on the raw pointer.
    const Engine::Ref<UIJoystick> self(this);
    const auto on = [&](Engine::Event<const Engine::Gestures::Finger&>& gesture, auto call) {
        subscriptions.emplace_back(gesture.Add([self, call](const Engine::Gestures::Finger& finger) {
            if (self) {
                call(*self, finger);
            }
        }));
    };
    const auto start = [](UIJoystick& stick, const Engine::Gestures::Finger& finger) { stick.TouchStart(finger); };
    const auto drag = [](UIJoystick& stick, const Engine::Gestures::Finger& finger) { stick.Drag(finger); };
    const auto end = [](UIJoystick& stick, const Engine::Gestures::Finger& finger) { stick.TouchEnd(finger, true); };
    // The mode is read once for this choice: changing it later alters how a touch is handled, but
    // not which gestures are heard.
    if (mode == JoystickMode::Dynamic) {
        on(Engine::Gestures::SwipeStart(), start);
        on(Engine::Gestures::SwipeMove(), drag);
        on(Engine::Gestures::SwipeEnd(), end);
    } else {
        on(Engine::Gestures::TouchStart(), start);
        on(Engine::Gestures::TouchDown(), drag);
        on(Engine::Gestures::TouchUp(), end);
    }
    on(Engine::Gestures::Cancel(), [](UIJoystick& stick, const Engine::Gestures::Finger&) { stick.Cancel(); });
    subscriptions.emplace_back(
        Engine::Service<Engine::Scenes>().ActiveSceneChanged.Add([self](Engine::Scene*, Engine::Scene&) {
            if (self && self->isTouched) {
                // Only the index matters in this made-up finger: it must match fingerIndex to pass
                // the check in TouchEnd. The touch ends without OnDragEnd, but OnIsTouched is
                // still raised.
                self->TouchEnd({self->fingerIndex, {}, {}}, false);
            }
        }));
}

void UIJoystick::OnStart() {
    if (visibleRoot) {
        visibleRootRect = visibleRoot->GetComponent<Engine::RectTransform>();
    }
    if (visibleRootRect) {
        // The resting place, to which TouchEnd returns the stick after it has jumped to a finger.
        localPos = visibleRootRect->AnchoredPosition();
    }
}

void UIJoystick::OnDestroy() {
    subscriptions.clear();
}

void UIJoystick::ShowStick(bool shown) {
    if (visibleRoot) {
        visibleRoot->SetActive(shown);
    }
}

std::optional<Engine::Vector2> UIJoystick::LocalPoint(const Engine::RectTransform& space,
                                                      Engine::Vector2 screen) const {
    // An overlay canvas has no camera to cast from, so the ray comes straight from the screen
    // point; the same happens when no canvas was found. Callers must handle an empty result.
    Engine::Camera* camera = canvas && !canvas->DrawsAsOverlay() ? canvas->WorldCamera() : nullptr;
    const Engine::Ray ray =
        camera ? camera->ScreenPointToRay({screen, 0.0f}) : Engine::RectTransformUtility::OverlayRay(screen);
    return Engine::RectTransformUtility::RayToLocalPoint(space, ray);
}

void UIJoystick::TouchStart(const Engine::Gestures::Finger& finger) {
    // A second finger cannot take over a held stick. The same finger starting again is let through
    // and handled as a restart below.
    if (!thumb || (isTouched && finger.index != fingerIndex)) {
        return;
    }
    if (isAutoFade) {
        ShowStick(true);
    }
    // A restart closes the running drag first, so listeners get an end before the next begin, and
    // the new drag starts from a zero offset.
    if (isTouched) {
        OnDragEnd.RaiseGuarded(offset.x, offset.y);
        offset = {0.0f, 0.0f};
    }
    const Engine::Vector2 at = finger.startPosition;
    // Both edges are inclusive and serve both axes. With the defaults, 0 and 380, a touch at (200,
    // 300) is in the corner and one at (400, 100) is not.
    const bool inCorner =
        at.x >= cornerOffsize.x && at.x <= dynamicRange && at.y >= cornerOffsize.y && at.y <= dynamicRange;
    const bool jumps = mode == JoystickMode::Dynamic || (mode == JoystickMode::LocalDynamic && inCorner);
    if (!visibleRootRect && visibleRoot) {
        visibleRootRect = visibleRoot->GetComponent<Engine::RectTransform>();
    }
    if (!visibleRootRect) {
        return;
    }
    // A stick that stays put takes only touches that land on its own rectangle. This also covers
    // LocalDynamic outside the corner.
    if (!jumps) {
        const auto local = LocalPoint(*visibleRootRect, at);
        if (!local || !visibleRootRect->GetRect().Contains(*local)) {
            return;
        }
    } else {
        // A local position is relative to the parent, so the touch is measured in the parent's
        // space, not in the stick's own. The depth is kept.
        const Engine::Transform* parent = visibleRootRect->Parent();
        const auto* parentRect = parent ? dynamic_cast<const Engine::RectTransform*>(parent) : nullptr;
        const auto local = parentRect ? LocalPoint(*parentRect, at) : std::nullopt;
        if (!local) {
            return;
        }
        visibleRootRect->SetLocalPosition({*local, visibleRootRect->LocalPosition().z});
    }
    isTouched = true;
    fingerIndex = finger.index;
    OnIsTouched.RaiseGuarded(true, fingerIndex);
    // Starting the clock here puts the first drag report a full interval after the touch.
    lastEventTime = Engine::Time::RealTime();
    // The offset is zero here, since each way of ending a touch clears it; the first Drag fills
    // it.
    OnDragBegin.RaiseGuarded(offset.x, offset.y);
}

void UIJoystick::Drag(const Engine::Gestures::Finger& finger) {
    if (!isTouched || finger.index != fingerIndex || !thumb || !thrumParent) {
        return;
    }
    const auto local = LocalPoint(*thrumParent, finger.position);
    // The last offset stays in force when the finger gives no point, and OnUpdate goes on
    // reporting it.
    if (!local) {
        return;
    }
    Engine::Vector2 at = *local;
    // Beyond the radius only the direction counts. With radius 80, a finger at (120, 160) is 200
    // away, so the thumb stops at (48, 64).
    if (glm::length(at) > radius) {
        at = glm::normalize(at) * radius;
    }
    thumb->SetLocalPosition({at, thumb->LocalPosition().z});
    offset = at;
    if (rotateBG && bg) {
        // The added 90 degrees make down the unrotated direction: down gives -90 + 90 = 0, right
        // gives 90 and up gives 180.
        bg->SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(at.y, at.x)) + 90.0f});
    }
}

void UIJoystick::OnUpdate() {
    if (!isTouched) {
        return;
    }
    const float now = Engine::Time::RealTime();
    // Runs on the stored offset, so a finger held still keeps being reported. The next interval
    // counts from this frame, not from the time the report was due, so a long frame causes one
    // report and no burst. With 0.1, a touch at 10.00 and frames at 10.06 and 10.12 reports at
    // 10.12, then not before 10.22.
    if (now >= lastEventTime + eventInterval) {
        lastEventTime = now;
        OnDragUpdate.RaiseGuarded(offset.x, offset.y);
    }
}

// Recentres the thumb on every untouched frame, which is why TouchEnd and Cancel reset only the
// offset and leave the thumb to this method.
void UIJoystick::OnLateUpdate() {
    if (isTouched) {
        return;
    }
    if (thumb) {
        thumb->SetLocalPosition({0.0f, 0.0f, thumb->LocalPosition().z});
    }
    if (rotateBG && bg) {
        bg->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
}

void UIJoystick::TouchEnd(const Engine::Gestures::Finger& finger, bool report) {
    if (!isTouched || finger.index != fingerIndex) {
        return;
    }
    // Raised before the state is cleared, so listeners get the last offset of the drag.
    if (report) {
        OnDragEnd.RaiseGuarded(offset.x, offset.y);
    }
    isTouched = false;
    fingerIndex = -1;
    OnIsTouched.RaiseGuarded(false, -1);
    offset = {0.0f, 0.0f};
    if (mode == JoystickMode::Dynamic && isAutoFade) {
        ShowStick(false);
    }
    // A fixed stick never moved, so only the other modes need to go back.
    if (mode != JoystickMode::Fixed && visibleRootRect) {
        visibleRootRect->SetAnchoredPosition(localPos);
    }
}

// Lets go whichever finger holds the stick. OnDragEnd is not raised, so listeners learn of it
// through OnIsTouched alone.
void UIJoystick::Cancel() {
    isTouched = false;
    fingerIndex = -1;
    OnIsTouched.RaiseGuarded(false, -1);
    offset = {0.0f, 0.0f};
    if (mode == JoystickMode::Dynamic && isAutoFade) {
        ShowStick(true);
    }
}

}  // namespace Game
