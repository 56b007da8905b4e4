#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace Corvane {

/// The installed Java bridge; the desktop's, with the SDK scheduler, when none was set up.
Engine::Java::Bridge& SdkJava();

/// What every SDK bridge shares: its Java class, found on first use and kept, and static calls on it by name. A
/// failing Java call throws from the operation that made it.
class SdkBridge {
public:
    /// `onFirstUse` runs once, right after the class handle is made: where a bridge hands Java its listener.
    explicit SdkBridge(std::string className, std::function<void(SdkBridge&)> onFirstUse = {})
        : className(std::move(className)), onFirstUse(std::move(onFirstUse)) {}

    const std::shared_ptr<Engine::Java::Object>& Class();

    Engine::Java::Value CallStatic(std::string_view method, const Engine::Java::Arguments& arguments = {},
                                   Engine::Java::Returns returns = Engine::Java::Returns::Void);
    std::string CallText(std::string_view method, const Engine::Java::Arguments& arguments = {});
    bool CallBool(std::string_view method, const Engine::Java::Arguments& arguments = {});
    float CallFloat(std::string_view method, const Engine::Java::Arguments& arguments = {});

    /// An instance call on an object of the class.
    Engine::Java::Value Call(const Engine::Java::Object& object, std::string_view method,
                             const Engine::Java::Arguments& arguments = {},
                             Engine::Java::Returns returns = Engine::Java::Returns::Void);

private:
    std::string className;
    std::function<void(SdkBridge&)> onFirstUse;
    std::shared_ptr<Engine::Java::Object> handle;
};

/// A listener proxy whose Java calls reach the main thread through SdkScheduler: each method's arguments are copied,
/// posted, and handed there to the method of the same name, which reads the bridge's callback at that moment.
class SdkListener : public Engine::Java::Proxy {
public:
    using Method = std::function<void(const Engine::Java::Arguments& arguments)>;

    SdkListener(std::string interfaceName, std::vector<std::pair<std::string, Method>> methods)
        : Proxy(std::move(interfaceName)), methods(std::move(methods)) {}

    void Invoke(std::string_view method, const Engine::Java::Arguments& arguments) override;

private:
    std::vector<std::pair<std::string, Method>> methods;
};

/// The argument at `index` as a text, a bool, a number; empty or zero when it is missing.
std::string TextAt(const Engine::Java::Arguments& arguments, size_t index);
bool BoolAt(const Engine::Java::Arguments& arguments, size_t index);
int64_t IntegerAt(const Engine::Java::Arguments& arguments, size_t index);

/// Calls a callback when it is set.
template <class Callback, class... Args>
void CallIfSet(const Callback& callback, Args&&... arguments) {
    if (callback) {
        callback(std::forward<Args>(arguments)...);
    }
}

}  // namespace Corvane
