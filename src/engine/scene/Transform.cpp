/*
 * Keeps each object's local position, rotation and scale, and derives world values from them
 * through the chain of parents. A setter checks its input, stores it and calls Invalidate, which
 * marks this transform and its descendants stale; the next read of LocalToWorld calls Refresh.
 * World setters convert into the parent's space and then go through the local ones. Reparenting
 * runs from CheckParent through Link and Unlink, which keep the parent pointer, the scene pointer
 * and the sibling list in step, and ends with callbacks.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// One finiteness test on the sum covers every component, because a NaN or an infinity survives
// addition and opposite infinities add up to NaN. Finite components whose sum overflows are
// refused too.
float Sum(const Vector3& vector) {
    return vector.x + vector.y + vector.z;
}

float Sum(const Quaternion& rotation) {
    return rotation.x + rotation.y + rotation.z + rotation.w;
}

/// Along an axis of no scale everything is at 0.
Vector3 Unscale(const Vector3& vector, const Vector3& scale) {
    const auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

}  // namespace

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Named("Engine.Transform").Base<Component>();
    type.Stored<&Transform::localPosition>("localPosition");
    type.Stored<&Transform::localRotation>("localRotation");
    type.Stored<&Transform::localScale>("localScale");

    type.Property<&Transform::LocalPosition, &Transform::SetLocalPosition>("localPosition");
    type.Property<&Transform::LocalRotation, &Transform::SetLocalRotation>("localRotation");
    type.Property<&Transform::LocalScale, &Transform::SetLocalScale>("localScale");
    type.Property<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles");
    type.Property<&Transform::Position, &Transform::SetPosition>("position");
    type.Property<&Transform::Rotation, &Transform::SetRotation>("rotation");
    type.Property<&Transform::EulerAngles, &Transform::SetEulerAngles>("eulerAngles");
    type.Property<&Transform::LossyScale>("lossyScale");
    type.Property<&Transform::Right>("right");
    type.Property<&Transform::Up>("up");
    type.Property<&Transform::Forward, &Transform::SetForward>("forward");
    type.Property<&Transform::LocalToWorld>("localToWorldMatrix");
    type.Property<&Transform::WorldToLocal>("worldToLocalMatrix");
    type.Method<&Transform::SetPositionAndRotation>("SetPositionAndRotation");
    type.Method<&Transform::TransformPoint>("TransformPoint");
    type.Method<&Transform::TransformVector>("TransformVector");
    type.Method<&Transform::TransformDirection>("TransformDirection");
    type.Method<&Transform::InverseTransformPoint>("InverseTransformPoint");
    type.Method<&Transform::InverseTransformVector>("InverseTransformVector");
    type.Method<&Transform::InverseTransformDirection>("InverseTransformDirection");
    type.Method<&Transform::Translate>("Translate").Defaults(Space::Self);
    type.Method<&Transform::Rotate>("Rotate").Defaults(Space::Self);
    type.Method<&Transform::RotateAround>("RotateAround");
    type.Method("LookAt", [](Transform& self, const Vector3& target, std::optional<Vector3> up) {
        self.LookAt(target, up.value_or(kUp));
    });
    type.Method("LookAt", [](Transform& self, const Transform& target) { self.LookAt(target.Position()); });

    type.Property(
        "parent", [](Transform& self) { return self.parent; },
        [](Transform& self, const Ref<Transform>& parent) { self.SetParent(parent); });
    type.Property<&Transform::Root>("root");
    type.Property<&Transform::ChildCount>("childCount");
    type.Method<&Transform::SetParent>("SetParent").Defaults(true);
    type.Method<&Transform::GetChild>("GetChild");
    type.Method<&Transform::IsChildOf>("IsChildOf");
    type.Method<&Transform::Find>("Find");
    type.Method<&Transform::SiblingIndex>("GetSiblingIndex");
    type.Method<&Transform::SetSiblingIndex>("SetSiblingIndex");
    type.Method<&Transform::SetAsFirstSibling>("SetAsFirstSibling");
    type.Method<&Transform::SetAsLastSibling>("SetAsLastSibling");
}

const char* Transform::WhyIndestructible() const {
    return "a transform goes only with its scene object";
}

bool Transform::Accepts(float sumOfComponents, std::string_view what) const {
    if (std::isfinite(sumOfComponents)) [[likely]] {
        return true;
    }
    Log::Error("The {} given to \"{}\" is not finite", what, Name());
    return false;
}

void Transform::StoreLocalPosition(const Vector3& position) {
    if (position != localPosition && Accepts(Sum(position), "position")) {
        localPosition = position;
        Invalidate();
    }
}

// The hook runs even when the value was unchanged or refused, so a subclass must read the stored
// position and not assume a new one.
void Transform::SetLocalPosition(const Vector3& position) {
    StoreLocalPosition(position);
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    if (rotation != localRotation && Accepts(Sum(rotation), "rotation")) {
        // Kept at unit length, because the rest of the class uses the conjugate as the inverse,
        // which holds for unit quaternions only.
        localRotation = Normalized(rotation);
        axesStale = true;
        Invalidate();
    }
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (scale != localScale && Accepts(Sum(scale), "scale")) {
        localScale = scale;
        axesStale = true;
        Invalidate();
    }
}

// One check and one invalidation serve all three, so watchers do not see half a pose. A single bad
// component refuses the whole pose, and then, unlike in SetLocalPosition, the hook does not run.
void Transform::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    if (Accepts(Sum(position) + Sum(rotation) + Sum(scale), "pose")) {
        localPosition = position;
        localRotation = rotation;
        localScale = scale;
        axesStale = true;
        Invalidate();
        OnLocalPositionSet();
    }
}

Quaternion Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(parent ? glm::conjugate(parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    // With the world rotation taken off, scale is left on the diagonal and skew falls beside it.
    // Under a parent scaled (2, 1, 1), a child of scale one turned 90 degrees about z gives (1, 2,
    // 1): its own y axis lies along the stretched one.
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(Rotation())) * glm::mat3(LocalToWorld());
    return {unrotated[0].x, unrotated[1].y, unrotated[2].z};
}

// Undoes the ancestors from the root down, and at each level translation, then rotation, then
// scale. An unrotated root at (10, 0, 0) with scale (2, 1, 1) takes (14, 0, 0) to (4, 0, 0) and
// then to (2, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(point) : point;
    return Unscale(glm::conjugate(localRotation) * (inParent - localPosition), localScale);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent ? parent->InverseTransformVector(vector) : vector;
    return Unscale(glm::conjugate(localRotation) * inParent, localScale);
}

void Transform::Translate(const Vector3& offset, Space space) {
    // An offset in Self space is turned but not scaled, so the distance moved is the offset's
    // length in world units.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation * FromEuler(eulerDegrees));
    } else {
        SetRotation(FromEuler(eulerDegrees) * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = AngleAxis(degrees, axis);
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    if (const Vector3 direction = target - Position(); Normalized(direction) != kZero) {
        SetRotation(LookRotation(direction, up));
    }
}

void Transform::Refresh() const {
    if (axesStale) {
        const glm::mat3 rotation = glm::mat3_cast(localRotation);
        localAxes = glm::mat3(rotation[0] * localScale.x, rotation[1] * localScale.y, rotation[2] * localScale.z);
        axesStale = false;
    }
    // Column by column into place: a whole matrix made and then copied costs a third more here.
    if (!parent) {
        localToWorld[0] = Vector4(localAxes[0], 0.0f);
        localToWorld[1] = Vector4(localAxes[1], 0.0f);
        localToWorld[2] = Vector4(localAxes[2], 0.0f);
        localToWorld[3] = Vector4(localPosition, 1.0f);
    } else {
        // Refreshes a stale parent first, and so on upwards. This transform's flag is therefore
        // cleared only after those above it, which keeps the rule that a stale transform has only
        // stale descendants.
        const Matrix4x4& above = parent->LocalToWorld();
        const Vector4 x = above[0];
        const Vector4 y = above[1];
        const Vector4 z = above[2];
        const auto apply = [&](const Vector3& v) { return x * v.x + y * v.y + z * v.z; };
        localToWorld[0] = apply(localAxes[0]);
        localToWorld[1] = apply(localAxes[1]);
        localToWorld[2] = apply(localAxes[2]);
        localToWorld[3] = apply(localPosition) + above[3];
    }
    stale = false;
}

void Transform::Invalidate() {
    // A stale transform has stale descendants already, so the walk can end here. It also means
    // that watchers hear of a change once, and not again until something reads the matrix and
    // clears the flag.
    if (stale) {
        return;
    }
    // Set before the callbacks, which may read the matrix and so refresh it; callers must have
    // stored their new values by now.
    stale = true;
    if (watched) {
        for (Component* component : GetGameObject().Components()) {
            if (component->watchesTransform) {
                component->OnTransformChanged();
            }
        }
    }
    for (Transform* child : children) {
        child->Invalidate();
    }
}

Transform& Transform::Root() {
    return parent ? parent->Root() : *this;
}

int Transform::Depth() const {
    return parent ? parent->Depth() + 1 : 1;
}

int Transform::Height() const {
    int tallestChild = 0;
    for (const Transform* child : children) {
        tallestChild = std::max(tallestChild, child->Height());
    }
    return tallestChild + 1;
}

void Transform::CheckParent(const Transform* newParent) const {
    if (GetGameObject().IsBeingDestroyed() || (newParent && newParent->GetGameObject().IsBeingDestroyed())) {
        Throw("\"{}\" cannot change its parent: it or the new parent is being destroyed", Name());
    }
    if (!newParent) {
        return;
    }
    if (newParent->IsChildOf(*this)) {
        Throw("\"{}\" cannot become a child of itself", Name());
    }
    // Depth counts a root as 1 and Height a leaf as 1, so the sum is the depth of the deepest
    // descendant after the move: a subtree 56 high fits under a parent at depth 200, one 57 high
    // makes 257 and is refused.
    if (newParent->Depth() + Height() > kMaxDepth) {
        Throw("\"{}\" would make the hierarchy more than {} deep", Name(), kMaxDepth);
    }
}

void Transform::SetParent(const Ref<Transform>& newParent, bool keepWorldPose) {
    Transform* target = newParent.Get();
    if (target == parent) {
        return;
    }
    // The checks come before the first change, so a move they refuse leaves the hierarchy as it
    // was.
    CheckParent(target);
    GameObject& object = GetGameObject();
    if (target && target->GetGameObject().IsTemplate() != object.IsTemplate()) {
        Throw("\"{}\" cannot move between a template and a scene", Name());
    }

    Transform* oldParent = parent;
    if (keepWorldPose) {
        const Vector3 position = Position();
        const Quaternion rotation = Rotation();
        const Vector3 scale = LossyScale();
        Link(target, Root().scene);
        SetPositionAndRotation(position, rotation);
        // With a local scale of one, LossyScale gives the ancestors' share along these axes, which
        // is why the rotation is set first. A world scale of 6 under a parent of scale 2 reads 2
        // here, and 6 / 2 stores 3.
        SetLocalScale(kOne);
        SetLocalScale(Unscale(scale, LossyScale()));
    } else {
        Link(target, Root().scene);
    }
    OnReparented(keepWorldPose);

    object.RefreshActivation();
    object.NotifySubtree(&Component::OnParentChanged);
    for (Transform* changed : {oldParent, target}) {
        if (changed) {
            changed->GetGameObject().NotifyComponents(&Component::OnChildrenChanged);
        }
    }
}

std::vector<Transform*>* Transform::Siblings() const {
    return parent ? &parent->children : (scene ? &scene->Roots() : nullptr);
}

void Transform::Link(Transform* newParent, Scene* rootOf) {
    Unlink();
    parent = newParent;
    scene = newParent ? nullptr : rootOf;
    if (auto* siblings = Siblings()) {
        siblings->push_back(this);
    }
    // Required even if the local pose is unchanged: the world values now come from another parent,
    // and under a stale parent this one must be stale too.
    Invalidate();
}

void Transform::Unlink() {
    if (!parent && scene && scene->LeaveFromFront(*this)) {
        scene = nullptr;
        return;
    }
    if (auto* siblings = Siblings()) {
        // The newest are the likeliest to leave.
        siblings->erase(std::find(siblings->rbegin(), siblings->rend(), this).base() - 1);
    }
    parent = nullptr;
    scene = nullptr;
}

void Transform::TakePlaceOf(Transform& old) {
    // Makes the adopted children stale while they still hang below the old transform. The flags of
    // this one are not touched, so it must be stale already, as it is from construction.
    old.Invalidate();
    if (auto* siblings = old.Siblings()) {
        // Overwriting the slot keeps the sibling order. It has to come before the parent and scene
        // move over, because Siblings finds the list through them.
        std::replace(siblings->begin(), siblings->end(), &old, this);
    }
    parent = std::exchange(old.parent, nullptr);
    scene = std::exchange(old.scene, nullptr);
    children.swap(old.children);
    for (Transform* child : children) {
        child->parent = this;
    }
    watched = old.watched;
    localPosition = old.localPosition;
    localRotation = old.localRotation;
    localScale = old.localScale;
}

Transform& Transform::GetChild(int index) const {
    return *children[CheckedIndex(index, children.size())];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::Find(std::string_view path) {
    if (path.empty()) {
        return this;
    }
    // For "Arm/Hand" the head is "Arm" and the rest starts at 4. For "Hand" alone the rest is
    // empty, which makes the child return itself. A failed branch does not end the loop, so a
    // later child of the same name is still tried.
    const std::string_view head = path.substr(0, path.find('/'));
    for (Transform* child : children) {
        if (child->Name() == head) {
            if (Ref<Transform> found = child->Find(path.substr(std::min(head.size() + 1, path.size())))) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string Transform::HierarchyPath() const {
    return parent ? parent->HierarchyPath() + "/" + Name() : Name();
}

int Transform::SiblingIndex() const {
    const auto* siblings = Siblings();
    return siblings ? static_cast<int>(std::find(siblings->begin(), siblings->end(), this) - siblings->begin()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings) {
        return;
    }
    const int from = SiblingIndex();
    const int to = Clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (from == to) {
        return;
    }
    // The target index counts after the removal: moving A to 2 in A B C D leaves B C D and then B
    // C A D. Order does not affect the pose, so nothing is invalidated.
    siblings->erase(siblings->begin() + from);
    siblings->insert(siblings->begin() + to, this);
    if (parent) {
        parent->GetGameObject().NotifyComponents(&Component::OnChildrenChanged);
    }
}

}  // namespace Engine
