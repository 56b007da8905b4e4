#include "platform/SdkBridge.h"

#include "platform/PlatformModule.h"
#include "platform/SdkScheduler.h"

namespace Corvane {

using namespace Engine::Java;

Bridge& SdkJava() {
    // The first SDK call of a process that nobody set up finds the scheduler and the desktop's bridge ready.
    if (!Bridge::IsInstalled()) {
        StartSdkBridges();
    }
    return Bridge::Current();
}

const std::shared_ptr<Object>& SdkBridge::Class() {
    if (!handle) {
        handle = SdkJava().FindClass(className);
        if (onFirstUse) {
            onFirstUse(*this);
        }
    }
    return handle;
}

Value SdkBridge::CallStatic(std::string_view method, const Arguments& arguments, Returns returns) {
    const auto& javaClass = Class();
    return SdkJava().CallStatic(*javaClass, method, arguments, returns);
}

std::string SdkBridge::CallText(std::string_view method, const Arguments& arguments) {
    return TextOf(CallStatic(method, arguments, Returns::Text));
}

bool SdkBridge::CallBool(std::string_view method, const Arguments& arguments) {
    return BoolOf(CallStatic(method, arguments, Returns::Bool));
}

float SdkBridge::CallFloat(std::string_view method, const Arguments& arguments) {
    return static_cast<float>(NumberOf(CallStatic(method, arguments, Returns::Float)));
}

Value SdkBridge::Call(const Object& object, std::string_view method, const Arguments& arguments, Returns returns) {
    return SdkJava().Call(object, method, arguments, returns);
}

void SdkListener::Invoke(std::string_view method, const Arguments& arguments) {
    for (const auto& entry : methods) {
        if (entry.first == method) {
            // Keeps the proxy with its copy of the arguments until the task has run.
            const Method* run = &entry.second;
            SdkScheduler::PostTask([self = shared_from_this(), run, arguments] { (*run)(arguments); });
            return;
        }
    }
}

std::string TextAt(const Arguments& arguments, size_t index) {
    return index < arguments.size() ? TextOf(arguments[index]) : std::string();
}

bool BoolAt(const Arguments& arguments, size_t index) {
    return index < arguments.size() && BoolOf(arguments[index]);
}

int64_t IntegerAt(const Arguments& arguments, size_t index) {
    return index < arguments.size() ? IntegerOf(arguments[index]) : 0;
}

}  // namespace Corvane
