#include "platform/DeviceTool.h"

#include <charconv>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/device/Screen.h"
#include "engine/object/TypeBuilder.h"
#include "platform/SdkBridge.h"

namespace Corvane {

namespace {

SdkBridge& Bridge() {
    struct State {
        SdkBridge bridge{DeviceTool::kJavaClass};
    };
    return Engine::Service<State>().bridge;
}

template <class Number>
Number NumberIn(std::string_view part) {
    Number value{};
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size()) {
        Engine::Throw("\"{}\" in the notch information is no number", part);
    }
    return value;
}

}  // namespace

void DeviceTool::Describe(Engine::TypeBuilder<DeviceTool>& type) {
    type.Named("Corvane.DeviceTool");
    type.Static<&DeviceTool::GetDeviceID>("GetDeviceID");
    type.Static<&DeviceTool::GetVersion>("GetVersion");
    type.Static<&DeviceTool::GetNetworkAccessibility>("GetNetworkAccessibility");
    type.Static<&DeviceTool::Quit>("Quit");
    type.Static<&DeviceTool::SetScreenBrightness>("SetScreenBrightness");
    type.Static<&DeviceTool::GetScreenBrightness>("GetScreenBrightness");
    type.Static<&DeviceTool::GetUserScreenBrightness>("GetUserScreenBrightness");
    type.Static<&DeviceTool::GetScreenSafeArea>("GetScreenSafeArea");
    type.Static<&DeviceTool::GetScreenSafeAreaFix>("GetScreenSafeAreaFix");
    type.Static<&DeviceTool::GetHomeSafeHeight>("GetHomeSafeHeight");
    type.Static<&DeviceTool::GetObbFilePath>("GetObbFilePath");
    type.Static<&DeviceTool::IsAndroid64>("IsAndroid64");
    type.Static<&DeviceTool::RestartApplication>("RestartApplication");
    type.Static<&DeviceTool::UpdateApk>("UpdateApk");
}

std::string DeviceTool::GetDeviceID() {
    return Bridge().CallText("getDeviceID");
}

std::string DeviceTool::GetVersion() {
    return Bridge().CallText("getVersion");
}

bool DeviceTool::GetNetworkAccessibility() {
    return Bridge().CallBool("getNetworkAccessibility");
}

void DeviceTool::Quit() {
    Bridge().CallStatic("finish");
}

void DeviceTool::SetScreenBrightness(float brightness) {
    Bridge().CallStatic("setScreenBrightness", {brightness});
}

float DeviceTool::GetScreenBrightness() {
    return Bridge().CallFloat("getScreenBrightness");
}

float DeviceTool::GetUserScreenBrightness() {
    return Bridge().CallFloat("getUserScreenBrightness");
}

DeviceTool::SafeArea DeviceTool::GetScreenSafeArea() {
    const float notch = Bridge().CallFloat("getNotchScreenHeight");
    const auto size = Engine::Screen::Size();
    return {Engine::Rect{notch, 0.0f, static_cast<float>(size.x) - 2.0f * notch, static_cast<float>(size.y)}, 0, 0};
}

DeviceTool::SafeArea DeviceTool::GetScreenSafeAreaFix() {
    return ParseNotchInfo(Bridge().CallText("getNotchScreenInfo"));
}

DeviceTool::SafeArea DeviceTool::ParseNotchInfo(const std::string& info) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = info.find('_', start);
        parts.emplace_back(std::string_view(info).substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() < 6) {
        return {Engine::Rect{0.0f, 0.0f, 0.0f, 0.0f}, 0, 0};
    }
    return {Engine::Rect{NumberIn<float>(parts[0]), NumberIn<float>(parts[1]), NumberIn<float>(parts[2]),
                         NumberIn<float>(parts[3])},
            NumberIn<int32_t>(parts[4]), NumberIn<int32_t>(parts[5])};
}

std::string DeviceTool::GetObbFilePath() {
    return Bridge().CallText("getObbFilePath");
}

bool DeviceTool::IsAndroid64() {
    return Bridge().CallBool("isART64");
}

void DeviceTool::RestartApplication() {
    Bridge().CallStatic("restartApplication");
}

bool DeviceTool::UpdateApk(const std::string& data) {
    return Bridge().CallBool("UpdateApk", {data});
}

const std::shared_ptr<Engine::Java::Object>& DeviceTool::GetDeviceTool() {
    return Bridge().Class();
}

}  // namespace Corvane
