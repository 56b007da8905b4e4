/*
 * Builds signals on a shared HandlerChain: Add appends a handler and returns a handle with the
 * entry's number and a weak link to the list, so a handle does not keep a dropped signal's
 * handlers alive.
 */
#include "core/signals/Signal.h"

#include "engine/object/TypeBuilder.h"

namespace Corvane {

void SignalHandle::Describe(Engine::TypeBuilder<SignalHandle>& type) {
    type.Named("Corvane.SignalHandle");
    type.Method<&SignalHandle::Dispose>("Dispose");
}

void SignalHandle::Dispose() {
    if (const auto list = signalList.lock()) {
        list->Remove(signalNode);
    }
    signalList.reset();
    signalNode = 0;
}

SignalHandle Signal::Add(SignalDelegate callback) {
    if (!signalDelegates) {
        signalDelegates = std::make_shared<HandlerChain<SignalDelegate>>();
    }
    const uint64_t node = signalDelegates->Append(std::move(callback));
    return {signalDelegates, node};
}

void Signal::Invoke(const Engine::ScriptArguments& arguments) const {
    if (!signalDelegates) {
        return;
    }
    // A handler may drop the signal itself; the list lives until the walk is over.
    const auto list = signalDelegates;
    list->Walk([&](const SignalDelegate& handler) { handler(arguments); });
}

void Signal::Clear() {
    if (signalDelegates) {
        // The list object stays, so old handles still reach it, but their numbers are not reused
        // and match no later handler.
        signalDelegates->Clear();
    }
}

}  // namespace Corvane
