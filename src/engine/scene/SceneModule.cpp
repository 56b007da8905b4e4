/*
 * Describes Time, Random and Console to the type system from outside those classes, and registers
 * them with the scene types and two enums. The names given here are the ones scripts see, and they
 * can differ from the C++ ones: Console appears as "Engine.Log".
 */
#include "engine/scene/SceneModule.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"

namespace Engine {

void DescribeType(TypeBuilder<Time>& type) {
    type.Named("Engine.Time");
    type.StaticProperty<&Time::Now>("time");
    type.StaticProperty<&Time::UnscaledNow>("unscaledTime");
    type.StaticProperty<&Time::DeltaTime>("deltaTime");
    type.StaticProperty<&Time::UnscaledDeltaTime>("unscaledDeltaTime");
    type.StaticProperty<&Time::FixedDeltaTime>("fixedDeltaTime");
    type.StaticProperty<&Time::PreciseRealTime>("realTime");
    type.StaticProperty<&Time::FrameCount>("frameCount");
    // The only property of Time here with a setter; the others are read-only to scripts.
    type.StaticProperty<&Time::TimeScale, &Time::SetTimeScale>("timeScale");
}

void DescribeType(TypeBuilder<Random>& type) {
    type.Named("Engine.Random");
    // Scripts draw from the same shared generator that Runtime seeds, so a fixed frame step makes
    // their numbers repeatable too.
    type.StaticProperty("value", [] { return Random::Shared().Value(); });
    type.Static("Range", [](float min, float max) { return Random::Shared().Range(min, max); });
    // A separate name rather than an overload, so the name and not the argument types decides
    // between whole numbers and floats.
    type.Static("RangeInt", [](int32_t min, int32_t max) { return Random::Shared().Range(min, max); });
}

void DescribeType(TypeBuilder<Console>& type) {
    type.Named("Engine.Log");
    type.Static("Info", [](std::string_view text) { Log::Write(LogType::Log, text); });
    type.Static("Warning", [](std::string_view text) { Log::Write(LogType::Warning, text); });
    type.Static("Error", [](std::string_view text) { Log::Write(LogType::Error, text); });
}

void RegisterSceneTypes(TypeRegistry& types) {
    types.Add<Rect, Bounds, Ray, Plane, Matrix4x4, Keyframe, Curve, Gradient, Hash128, Time, Random, Console>();
    types.Add<SettingsAsset, GameObject, Transform, Layers, Scene, Scenes, AsyncOperation>();
    // The values are listed by hand, so a new enum value needs its own entry here.
    types.AddEnum<Space>("Engine.Space", {{"World", Space::World}, {"Self", Space::Self}});
    types.AddEnum<LoadSceneMode>("Engine.LoadSceneMode",
                                 {{"Single", LoadSceneMode::Single}, {"Additive", LoadSceneMode::Additive}});
}

}  // namespace Engine
