#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/base/Geometry.h"

namespace Engine {
template <class T>
class TypeBuilder;
namespace Java {
class Object;
}
}  // namespace Engine

namespace Corvane {

/// The phone's device services: its id and version, network reachability, quitting and restarting, screen
/// brightness, the notch-safe area of the screen, the expansion file, the 64-bit run time and package updates.
/// Static; for the main thread.
class DeviceTool {
public:
    static void Describe(Engine::TypeBuilder<DeviceTool>& type);

    static constexpr const char* kJavaClass = "com.corvane.android.DeviceTool";
    /// The Java class, found on first use.
    static const std::shared_ptr<Engine::Java::Object>& GetDeviceTool();

    static std::string GetDeviceID();
    static std::string GetVersion();
    static bool GetNetworkAccessibility();
    static void Quit();
    static void SetScreenBrightness(float brightness);
    static float GetScreenBrightness();
    static float GetUserScreenBrightness();

    /// The safe area and the resolution it was measured against (0 when it is the screen's own).
    using SafeArea = std::tuple<Engine::Rect, int32_t, int32_t>;

    /// From the notch height: the screen less that much on the left and the right.
    static SafeArea GetScreenSafeArea();

    /// From the notch information "x_y_width_height_resolutionWidth_resolutionHeight"; an empty rectangle when it
    /// has fewer parts, or is missing. A part that is no number throws.
    static SafeArea GetScreenSafeAreaFix();

    /// Reads a notch information text as GetScreenSafeAreaFix does.
    static SafeArea ParseNotchInfo(const std::string& info);

    static int32_t GetHomeSafeHeight() { return 0; }
    static std::string GetObbFilePath();
    static bool IsAndroid64();
    static void RestartApplication();
    static bool UpdateApk(const std::string& data);
};

}  // namespace Corvane
