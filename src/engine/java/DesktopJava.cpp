/*
 * Answers the engine's Java calls on a desktop machine without running any Java. Call and
 * CallStatic both lead to Dispatch, which notes the call, keeps a listener passed in it, and runs
 * the answer registered for the class and method, or else gives a neutral value. Answers that
 * report to a listener queue the report through CallBack, and a single thread runs the queue in
 * order. `lock` guards the calls, answers and listeners; `queueLock` guards the queue and that
 * thread's flags.
 */
#include "engine/java/DesktopJava.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/device/Window.h"

namespace Engine::Java {

namespace {

// These names are keys for both answers and listeners. The lambdas in AnswerDefaults keep views of
// them, which stay valid because they are constants.
constexpr std::string_view kChannelAgent = "com.corvane.channel.ChannelAgent";
constexpr std::string_view kDeviceTool = "com.corvane.android.DeviceTool";
constexpr std::string_view kClipboardTool = "com.corvane.android.ClipboardTool";
constexpr std::string_view kImageTool = "com.corvane.android.ImageTool";
constexpr std::string_view kVoiceChat = "com.corvane.android.VoiceChat";
constexpr std::string_view kAudioPlayer = "com.corvane.android.AudioPlayer";
constexpr std::string_view kWebView = "com.corvane.android.GameWebView";

std::string KeyOf(std::string_view className, std::string_view method) {
    return fmt::format("{}#{}", className, method);
}

std::shared_ptr<Proxy> ProxyIn(const Arguments& arguments) {
    for (const Value& argument : arguments) {
        if (const auto* proxy = std::get_if<std::shared_ptr<Proxy>>(&argument)) {
            return *proxy;
        }
    }
    return nullptr;
}

/// The machine's own id: the one the system keeps for it, else the host's name.
std::string MachineId() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (Files::IsFile(file)) {
            std::string id = Files::ReadText(file);
            while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) {
                id.pop_back();
            }
            if (!id.empty()) {
                return id;
            }
        }
    }
    // Zeroed, and one byte longer than gethostname may fill, so the name ends in a zero even when
    // it is cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
}

/// Whether an interface other than loopback is up.
bool HasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        // An entry may have no address, hence the null check, and only the IP families count. This
        // tells that an interface is up, not that the internet can be reached.
        up = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK) && entry->ifa_addr &&
             (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}

Value DefaultOf(Returns returns, std::string_view className) {
    switch (returns) {
        case Returns::Bool:
            return false;
        case Returns::Float:
            return 0.0f;
        case Returns::Object:
            // Never null, so a script can go on calling; it bears the name of the class that was
            // called, whatever the method would return.
            return std::make_shared<Object>(std::string(className), false);
        case Returns::Void:
        case Returns::Text:
            break;
    }
    return {};
}

}  // namespace

DesktopJava::DesktopJava() {
    AnswerDefaults();
    javaThread = std::thread([this] { RunJavaThread(); });
}

// Calls already queued still run, for the thread leaves only once the queue is empty. The flag is
// set under the lock so that the thread cannot miss it between its check and its sleep; the lock
// is released before the join, which would otherwise never end.
DesktopJava::~DesktopJava() {
    {
        const std::lock_guard guard(queueLock);
        stopping = true;
    }
    queueChanged.notify_all();
    javaThread.join();
}

DesktopJava* DesktopJava::Installed() {
    return Bridge::IsInstalled() ? dynamic_cast<DesktopJava*>(&Bridge::Current()) : nullptr;
}

// Any name is found, so a class without answers shows only by its neutral results.
std::shared_ptr<Object> DesktopJava::FindClass(std::string_view className) {
    return std::make_shared<Object>(std::string(className), true);
}

Value DesktopJava::CallStatic(const Object& javaClass, std::string_view method, const Arguments& arguments,
                              Returns returns) {
    return Dispatch({javaClass.ClassName(), std::string(method), arguments, true}, returns);
}

Value DesktopJava::Call(const Object& object, std::string_view method, const Arguments& arguments, Returns returns) {
    return Dispatch({object.ClassName(), std::string(method), arguments, false}, returns);
}

std::string DesktopJava::ToString(const Object& object) {
    return object.ClassName();
}

// The handler is copied under the lock and run after its release, because answers that report to a
// listener take the same lock in ListenerOf.
Value DesktopJava::Dispatch(JavaCall call, Returns returns) {
    Handler handler;
    {
        const std::lock_guard guard(lock);
        // Kept before the handler runs, so a call that brings its listener can already be answered
        // to it. Each class has one listener, the latest.
        if (auto proxy = ProxyIn(call.arguments)) {
            listeners[call.className] = std::move(proxy);
        }
        if (calls.size() == kMostCalls) {
            calls.pop_front();
        }
        calls.push_back(call);
        if (const auto found = answers.find(KeyOf(call.className, call.method)); found != answers.end()) {
            handler = found->second;
        }
    }
    Value result = handler ? handler(call) : Value();
    // Covers a missing answer and one that returns nothing: a Bool call then gives false, while
    // Void and Text stay empty.
    if (std::holds_alternative<std::monostate>(result) && returns != Returns::Void && returns != Returns::Text) {
        result = DefaultOf(returns, call.className);
    }
    return result;
}

// A later answer for the same class and method replaces the earlier, the defaults included.
void DesktopJava::Answer(std::string className, std::string method, Handler handler) {
    const std::lock_guard guard(lock);
    answers[KeyOf(className, method)] = std::move(handler);
}

std::vector<DesktopJava::JavaCall> DesktopJava::Calls() const {
    const std::lock_guard guard(lock);
    return {calls.begin(), calls.end()};
}

void DesktopJava::ClearCalls() {
    const std::lock_guard guard(lock);
    calls.clear();
}

std::shared_ptr<Proxy> DesktopJava::ListenerOf(std::string_view className) const {
    const std::lock_guard guard(lock);
    const auto found = listeners.find(className);
    return found == listeners.end() ? nullptr : found->second;
}

// Does not wait for the listener to run; without a proxy, nothing is queued.
void DesktopJava::CallBack(std::shared_ptr<Proxy> proxy, std::string method, Arguments arguments) {
    if (!proxy) {
        return;
    }
    {
        const std::lock_guard guard(queueLock);
        queue.push_back([proxy = std::move(proxy), method = std::move(method), arguments = std::move(arguments)] {
            proxy->Invoke(method, arguments);
        });
    }
    queueChanged.notify_all();
}

// An empty queue is not enough, as the last call has left it while it still runs. Must not be
// called from a listener: `running` is true there, so the wait would not end.
void DesktopJava::WaitIdle() {
    std::unique_lock guard(queueLock);
    queueChanged.wait(guard, [&] { return queue.empty() && !running; });
}

void DesktopJava::RunJavaThread() {
    std::unique_lock guard(queueLock);
    for (;;) {
        queueChanged.wait(guard, [&] { return stopping || !queue.empty(); });
        // Empty after the wait means stopping, since the wait ends for nothing else.
        if (queue.empty()) {
            return;
        }
        std::function<void()> next = std::move(queue.front());
        queue.pop_front();
        running = true;
        // Unlocked during the call, so that a listener can queue more through CallBack.
        guard.unlock();
        try {
            next();
        } catch (const std::exception& exception) {
            // Java would report it on its own thread; nothing of ours waits for it.
            Log::Error("A Java listener call failed: {}", exception.what());
        }
        guard.lock();
        running = false;
        queueChanged.notify_all();
    }
}

void DesktopJava::AnswerDefaults() {
    // Reads the setting at each call, so a later change to it counts.
    const auto setting = [](const char* key) {
        return [key](const JavaCall&) -> Value { return Settings::GetText(key); };
    };
    // Looks up the listener and makes the arguments when the call comes, not now. For `initialize`
    // with a proxy, Dispatch keeps the proxy under the agent's name, and this queues
    // onInitialized(true) for it and returns an empty result.
    const auto answerListener = [this](std::string_view className, std::string method, auto arguments) {
        return [this, className, method, arguments](const JavaCall&) -> Value {
            CallBack(ListenerOf(className), method, arguments());
            return {};
        };
    };
    const std::string agent(kChannelAgent);
    // The object carries the agent's class name, so calls on it find the answers below.
    Answer(agent, "getInstance",
           [](const JavaCall&) -> Value { return std::make_shared<Object>(std::string(kChannelAgent), false); });
    Answer(agent, "getChannelID", setting("channel.id"));
    Answer(agent, "getAgentID", setting("channel.agentId"));
    Answer(agent, "getInitUrl", setting("channel.initUrl"));
    Answer(agent, "getInitData", setting("channel.initData"));
    Answer(agent, "initialize", answerListener(kChannelAgent, "onInitialized", [] { return Arguments{true}; }));
    // A login or payment succeeds only where the settings make one up.
    Answer(agent, "login", answerListener(kChannelAgent, "onLogin", [] {
               // Without the setting the listener still hears back, with code -1, and is not left
               // waiting.
               return Arguments{
                   Settings::GetText("channel.desktop.loginJson", R"({"code":-1,"msg":"no channel on this machine"})")};
           }));
    Answer(agent, "pay", answerListener(kChannelAgent, "onPayCallback", [] {
               return Arguments{Settings::GetBool("channel.desktop.paySucceeds"),
                                Settings::GetText("channel.desktop.payJson", "{}")};
           }));
    Answer(agent, "logout", answerListener(kChannelAgent, "onLogout", [] { return Arguments{}; }));
    Answer(agent, "reserve", answerListener(kChannelAgent, "onReserve", [] { return Arguments{std::string("{}")}; }));

    const std::string device(kDeviceTool);
    Answer(device, "getDeviceID", [](const JavaCall&) -> Value { return MachineId(); });
    Answer(device, "getVersion", [](const JavaCall&) -> Value { return Application::Version(); });
    Answer(device, "getNetworkAccessibility", [](const JavaCall&) -> Value { return HasNetwork(); });
    Answer(device, "finish", [](const JavaCall&) -> Value {
        Application::Quit();
        return {};
    });
    // Only remembered for the two getters below; the screen itself does not change.
    Answer(device, "setScreenBrightness", [this](const JavaCall& call) -> Value {
        brightness = static_cast<float>(NumberOf(call.arguments.empty() ? Value() : call.arguments[0]));
        return {};
    });
    Answer(device, "getScreenBrightness", [this](const JavaCall&) -> Value { return brightness; });
    Answer(device, "getUserScreenBrightness", [this](const JavaCall&) -> Value { return brightness; });
    Answer(device, "getNotchScreenHeight", [](const JavaCall&) -> Value { return 0.0f; });
    // A notch from the settings is passed on as written, without a check of its form. Otherwise a
    // 1920 by 1080 screen gives "0_0_1920_1080_1920_1080".
    Answer(device, "getNotchScreenInfo", [](const JavaCall&) -> Value {
        // A notch to try screens against, as "x_y_width_height_resolutionWidth_resolutionHeight".
        if (std::string notch = Settings::GetText("device.desktop.notchInfo"); !notch.empty()) {
            return notch;
        }
        // No notch: the whole screen is safe.
        const Vector2Int size = Screen::Size();
        return fmt::format("0_0_{}_{}_{}_{}", size.x, size.y, size.x, size.y);
    });
    Answer(device, "getObbFilePath", [](const JavaCall&) -> Value { return std::string(); });
    Answer(device, "isART64", [](const JavaCall&) -> Value { return sizeof(void*) == 8; });
    Answer(device, "restartApplication", [](const JavaCall&) -> Value {
        Log::Warning("[DeviceTool] This machine cannot restart the application");
        return {};
    });
    Answer(device, "UpdateApk", [](const JavaCall&) -> Value { return false; });

    const std::string clipboard(kClipboardTool);
    Answer(clipboard, "copyTextToClipboard", [](const JavaCall& call) -> Value {
        Service<Window>().SetClipboard(call.arguments.empty() ? std::string() : TextOf(call.arguments[0]));
        return {};
    });
    Answer(clipboard, "getTextClipboard", [](const JavaCall&) -> Value { return Service<Window>().Clipboard(); });

    const std::string image(kImageTool);
    Answer(image, "isPhotoPurview", [](const JavaCall&) -> Value { return false; });
    // Answers the proxy in this very call, not the one kept for the class, so two requests with
    // their own listeners each hear back. Without a proxy nothing is sent.
    const auto noLibrary = [this](const JavaCall& call) -> Value {
        CallBack(ProxyIn(call.arguments), "onCallback",
                 {false, std::string(R"({"msg":"no photo library on this machine"})")});
        return {};
    };
    Answer(image, "requestPhotoPurview", noLibrary);
    Answer(image, "addToPhoto", noLibrary);

    Answer(std::string(kVoiceChat), "initVoiceChat", answerListener(kVoiceChat, "onErrorCallback", [] {
               return Arguments{std::string("-1"), std::string("no voice service on this machine")};
           }));
    // Nothing is played, yet completion is reported, so a script that waits for the end of the
    // sound goes on.
    Answer(std::string(kAudioPlayer), "play", answerListener(kAudioPlayer, "onComplete", [] { return Arguments{}; }));
    Answer(std::string(kWebView), "open", [](const JavaCall& call) -> Value {
        // Shown, never opened: an address from a script is no command for this machine.
        Log::Info("[WebView] {}", call.arguments.empty() ? std::string() : TextOf(call.arguments[0]));
        return {};
    });
}

}  // namespace Engine::Java
