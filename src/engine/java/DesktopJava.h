#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/java/JavaBridge.h"

namespace Engine::Java {

/// The Java bridge of machines without Java: it answers the device and channel calls of the game's bridge classes
/// from the machine and the settings, records the latest calls, and calls listener proxies from a thread of its own, as
/// Java does. It reports a successful channel login or payment only when the settings ask for one, and hands
/// nothing to a shell. Tests script it with Answer and CallBack.
class DesktopJava final : public Bridge {
public:
    struct JavaCall {
        std::string className;
        std::string method;
        Arguments arguments;
        bool isStatic = true;
    };

    /// Answers a call on the calling thread.
    using Handler = std::function<Value(const JavaCall& call)>;

    DesktopJava();

    /// Lets the Java thread finish what it was handed.
    ~DesktopJava() override;

    std::shared_ptr<Object> FindClass(std::string_view className) override;
    Value CallStatic(const Object& javaClass, std::string_view method, const Arguments& arguments,
                     Returns returns) override;
    Value Call(const Object& object, std::string_view method, const Arguments& arguments, Returns returns) override;
    std::string ToString(const Object& object) override;

    /// Takes the place of the desktop's own answer to a method of a class.
    void Answer(std::string className, std::string method, Handler handler);

    /// The record of calls keeps the latest ones only, so that a long session does not grow it without end.
    static constexpr size_t kMostCalls = 1000;

    /// The calls so far, oldest first, at most kMostCalls of them.
    std::vector<JavaCall> Calls() const;
    void ClearCalls();

    /// Calls a proxy's method from the Java thread, as Java would, and returns at once.
    void CallBack(std::shared_ptr<Proxy> proxy, std::string method, Arguments arguments);

    /// The proxy last handed to a class in any call; null when none was.
    std::shared_ptr<Proxy> ListenerOf(std::string_view className) const;

    /// Waits until the Java thread has made every call handed to it.
    void WaitIdle();

    /// The installed bridge when it is a DesktopJava, else null.
    static DesktopJava* Installed();

private:
    Value Dispatch(JavaCall call, Returns returns);
    void AnswerDefaults();
    void RunJavaThread();

    mutable std::mutex lock;
    std::deque<JavaCall> calls;
    std::map<std::string, Handler, std::less<>> answers;
    std::map<std::string, std::shared_ptr<Proxy>, std::less<>> listeners;
    float brightness = 1.0f;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<std::function<void()>> queue;
    bool running = false;
    bool stopping = false;
    std::thread javaThread;
};

}  // namespace Engine::Java
