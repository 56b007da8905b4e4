#pragma once

#include <type_traits>

#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/base/Hash128.h"
#include "engine/object/Object.h"

namespace Engine {

// The records of engine/base lie below the type system, so they are described from here.
void DescribeType(TypeBuilder<Rect>& type);
void DescribeType(TypeBuilder<Bounds>& type);
void DescribeType(TypeBuilder<Ray>& type);
void DescribeType(TypeBuilder<Plane>& type);
void DescribeType(TypeBuilder<Matrix4x4>& type);
void DescribeType(TypeBuilder<Keyframe>& type);
void DescribeType(TypeBuilder<Curve>& type);
void DescribeType(TypeBuilder<Gradient>& type);
void DescribeType(TypeBuilder<Hash128>& type);

/// A class with a Describe function, its own or inherited, or with a DescribeType function beside it.
template <class T>
concept Described = std::is_class_v<T> &&(
    requires { &T::Describe; } || requires(TypeBuilder<T> & type) { DescribeType(type); });

template <class T>
concept EngineObject = std::is_base_of_v<Object, T>;

/// A described class that is no Object: held by value or by shared_ptr.
template <class T>
concept Record = Described<T> && !EngineObject<T>;

template <class T>
concept TextKeyedMap = std::is_same_v<typename T::key_type, std::string> && requires {
    typename T::mapped_type;
};

}  // namespace Engine
