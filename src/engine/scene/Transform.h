#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Scene;

enum class Space { World = 0, Self = 1 };

/// A scene object's place in the hierarchy and in the world. World values are worked out when read, and cached.
/// A value that is not finite is refused with a logged error.
class Transform : public Component {
public:
    static void Describe(TypeBuilder<Transform>& type);

    /// Bounds the recursion of everything that walks the hierarchy.
    static constexpr int kMaxDepth = 256;

    const Vector3& LocalPosition() const { return localPosition; }
    const Quaternion& LocalRotation() const { return localRotation; }
    const Vector3& LocalScale() const { return localScale; }
    Vector3 LocalEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(FromEuler(degrees)); }

    /// All three at once; `rotation` must be of unit length.
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(FromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    /// The world scale, as near as one vector can give it under a skewing ancestor.
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * kRight; }
    Vector3 Up() const { return Rotation() * kUp; }
    Vector3 Forward() const { return Rotation() * kForward; }
    void SetForward(const Vector3& direction) { SetRotation(LookRotation(direction)); }

    const Matrix4x4& LocalToWorld() const {
        if (stale) {
            Refresh();
        }
        return localToWorld;
    }

    Matrix4x4 WorldToLocal() const { return Inverse(LocalToWorld()); }

    /// Points take position, rotation and scale; vectors rotation and scale; directions rotation alone.
    Vector3 TransformPoint(const Vector3& point) const { return MultiplyPoint(LocalToWorld(), point); }
    Vector3 TransformVector(const Vector3& vector) const { return MultiplyVector(LocalToWorld(), vector); }
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const { return glm::conjugate(Rotation()) * direction; }

    void Translate(const Vector3& offset, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = kUp);

    /// Null for a root.
    Transform* Parent() const { return parent; }
    Transform& Root();

    /// Makes this the parent's last child, or with none a root of its scene. Throws on a cycle, beyond kMaxDepth, on
    /// an object that is being destroyed, and between a template and a scene.
    void SetParent(const Ref<Transform>& newParent, bool keepWorldPose = true);

    /// Good until the hierarchy changes: copy it, or walk by index, around anything that runs callbacks.
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const;

    /// True for `ancestor` itself too.
    bool IsChildOf(const Transform& ancestor) const;

    /// A descendant, active or not, by its path of names with "/" between them.
    Ref<Transform> Find(std::string_view path);

    /// The names from the root down to this one, with "/" between them.
    std::string HierarchyPath() const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

protected:
    /// For a subclass that derives the local position from values of its own, and the other way round.
    virtual void OnLocalPositionSet() {}

    /// The parent has been set, and no callback has run yet.
    virtual void OnReparented(bool /*keptWorldPose*/) {}

    /// Sets the local position without OnLocalPositionSet.
    void StoreLocalPosition(const Vector3& position);

private:
    friend class Component;
    friend class GameObject;
    friend class Scenes;

    const char* WhyIndestructible() const final;

    bool Accepts(float sumOfComponents, std::string_view what) const;
    void Refresh() const;
    void Invalidate();

    int Depth() const;
    int Height() const;
    void CheckParent(const Transform* newParent) const;

    /// The list that this transform stands in: its parent's children, its scene's roots, or none.
    std::vector<Transform*>* Siblings() const;
    void Link(Transform* newParent, Scene* rootOf);
    void Unlink();
    void TakePlaceOf(Transform& old);

    // What a parent's move and the next read touch comes first, side by side.
    mutable bool stale = true;      ///< When set, it is set in all descendants too.
    mutable bool axesStale = true;  ///< The local rotation or scale has changed since `localAxes` was made.
    bool watched = false;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition = kZero;
    /// The local rotation's axes times the local scale, kept while neither changes: a parent's move then costs each
    /// descendant one product, not a rotation made again from its quaternion.
    mutable glm::mat3 localAxes;
    mutable Matrix4x4 localToWorld;
    Quaternion localRotation = kNoRotation;
    Vector3 localScale = kOne;
    Scene* scene = nullptr;  ///< Set in the roots of scenes only.
};

}  // namespace Engine
