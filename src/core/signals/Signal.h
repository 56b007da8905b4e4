#pragma once

#include <functional>
#include <memory>

#include "core/signals/HandlerChain.h"
#include "engine/object/ScriptValue.h"

namespace Corvane {

/// A handler of a signal: it takes the event's arguments, values of any kind.
using SignalDelegate = std::function<void(const Engine::ScriptArguments& arguments)>;

/// Removes the one handler that adding it gave this handle for.
class SignalHandle {
public:
    static void Describe(Engine::TypeBuilder<SignalHandle>& type);

    SignalHandle() = default;
    SignalHandle(std::weak_ptr<HandlerChain<SignalDelegate>> signalList, uint64_t signalNode)
        : signalList(std::move(signalList)), signalNode(signalNode) {}

    /// Does nothing the second time, after the signal was cleared, or once the signal is gone.
    void Dispose();

private:
    std::weak_ptr<HandlerChain<SignalDelegate>> signalList;
    uint64_t signalNode = 0;
};

/// A multicast notification: every handler is called with the same arguments, in the order added. Handlers may
/// add and remove others while it is invoked (HandlerChain says how). Main thread only.
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    /// The same callable added twice is called twice, and has two handles.
    SignalHandle Add(SignalDelegate callback);

    /// An exception from a handler ends the walk and reaches the caller; the handlers after it are not called.
    void Invoke(const Engine::ScriptArguments& arguments) const;

    void Clear();

private:
    std::shared_ptr<HandlerChain<SignalDelegate>> signalDelegates;  ///< Made by the first Add.
};

}  // namespace Corvane
