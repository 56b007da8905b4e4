/*
 * Describes geometry, curve and hash records to the type system, one DescribeType overload for
 * each. An overload first names its type, then adds the functions that make a value, its fields
 * and its methods. The Described concept accepts these classes because such an overload exists,
 * and that in turn lets Marshal treat them as records that cross to scripts.
 */
#include "engine/object/Described.h"

#include "engine/object/TypeBuilder.h"

namespace Engine {

void DescribeType(TypeBuilder<Rect>& type) {
    type.Named("Engine.Rect");
    // A constructor has no address to register, so a lambda does the building. All four arguments
    // have a default, so New() gives a rectangle of zero size at the origin.
    type.Static("New",
                [](float x, float y, float width, float height) {
                    return Rect{x, y, width, height};
                })
        .Defaults(0, 0, 0, 0);
    type.Field<&Rect::x>("x");
    type.Field<&Rect::y>("y");
    type.Field<&Rect::width>("width");
    type.Field<&Rect::height>("height");
    type.Property<&Rect::Min>("min");
    type.Property<&Rect::Max>("max");
    type.Property<&Rect::Size>("size");
    type.Property<&Rect::Center>("center");
    type.Method<&Rect::Contains>("Contains");
    type.Method<&Rect::Overlaps>("Overlaps");
}

void DescribeType(TypeBuilder<Bounds>& type) {
    type.Named("Engine.Bounds");
    type.Static<&Bounds::FromSize>("New");
    type.Stored<&Bounds::center>("center").Scripted();
    type.Stored<&Bounds::extents>("extents").Scripted();
    type.Property<&Bounds::Min>("min");
    type.Property<&Bounds::Max>("max");
    type.Property<&Bounds::Size>("size");
    // Encapsulate is overloaded in C++, so its bare address would be ambiguous; each lambda
    // settles on one version. Both share a script name, and the argument decides between them: a
    // vector matches by shape, a Bounds by its type.
    type.Method("Encapsulate", [](Bounds& self, const Vector3& point) { self.Encapsulate(point); });
    type.Method("Encapsulate", [](Bounds& self, const Bounds& other) { self.Encapsulate(other); });
    type.Method<&Bounds::Contains>("Contains");
    type.Method<&Bounds::Intersects>("Intersects");
    type.Method<&Bounds::IntersectRay>("IntersectRay");
    type.Method<&Bounds::ClosestPoint>("ClosestPoint");
}

void DescribeType(TypeBuilder<Ray>& type) {
    type.Named("Engine.Ray");
    // The direction is normalised on the way in: a script that passes (0, 0, 5) gets a ray along
    // (0, 0, 1).
    type.Static("New", [](const Vector3& origin, const Vector3& direction) {
        return Ray{origin, Normalized(direction)};
    });
    type.Property<&Ray::origin>("origin");
    type.Property<&Ray::direction>("direction");
    type.Method<&Ray::GetPoint>("GetPoint");
}

void DescribeType(TypeBuilder<Plane>& type) {
    type.Named("Engine.Plane");
    type.Static<&Plane::Through>("New");
    type.Stored<&Plane::normal>("normal").Scripted();
    type.Stored<&Plane::distance>("distance").Scripted();
    type.Method<&Plane::GetDistanceToPoint>("GetDistanceToPoint");
    type.Method<&Plane::Raycast>("Raycast");
}

void DescribeType(TypeBuilder<Matrix4x4>& type) {
    type.Named("Engine.Matrix4x4");
    type.Constructor<>();
    type.Static<&MakeTRS>("TRS");
    type.Property<&Inverse>("inverse");
    type.Method<&ProjectPoint>("MultiplyPoint");
    type.Method<&MultiplyVector>("MultiplyVector");
    type.Method("Multiply", [](const Matrix4x4& self, const Matrix4x4& other) { return self * other; });
    // The column number comes from a script, so it goes through CheckedIndex with the limit 4
    // before it subscripts the matrix.
    type.Method("GetColumn",
                [](const Matrix4x4& self, int column) { return self[static_cast<int>(CheckedIndex(column, 4))]; });
}

void DescribeType(TypeBuilder<Keyframe>& type) {
    type.Named("Engine.Keyframe");
    type.Static("New",
                [](float time, float value, float in, float out) {
                    return Keyframe{time, value, in, out};
                })
        .Defaults(0, 0);
    type.Stored<&Keyframe::time>("time").Scripted();
    type.Stored<&Keyframe::value>("value").Scripted();
    type.Stored<&Keyframe::inTangent>("inTangent").Scripted();
    type.Stored<&Keyframe::outTangent>("outTangent").Scripted();
}

void DescribeType(TypeBuilder<Curve>& type) {
    type.Named("Engine.Curve");
    // Scripts pass the keyframes as an array table, which is copied into the vector; later changes
    // to that table do not reach the curve.
    type.Constructor<std::vector<Keyframe>>();
    type.Static<&Curve::Linear>("Linear");
    type.Static<&Curve::EaseInOut>("EaseInOut");
    type.Property<&Curve::Keys>("keys");
    type.Method<&Curve::Evaluate>("Evaluate");
}

// No way to make a gradient is registered here, only one to evaluate it.
void DescribeType(TypeBuilder<Gradient>& type) {
    type.Named("Engine.Gradient");
    type.Method<&Gradient::Evaluate>("Evaluate");
}

void DescribeType(TypeBuilder<Hash128>& type) {
    type.Named("Engine.Hash128");
    type.Static<&Hash128::Parse>("Parse");
    type.Property<&Hash128::IsValid>("isValid");
    type.Method<&Hash128::ToString>("ToString");
}

}  // namespace Engine
