/*
 * Holds the single change from waiting to done and the callbacks that wait for it; one added
 * afterwards runs inside OnCompleted.
 */
#include "engine/scene/AsyncOperation.h"

#include "engine/object/TypeBuilder.h"

namespace Engine {

void AsyncOperation::Describe(TypeBuilder<AsyncOperation>& type) {
    type.Named("Engine.AsyncOperation").Base<Waitable>();
    type.Property<&AsyncOperation::IsDone>("isDone");
    type.Property<&AsyncOperation::Progress>("progress");
    type.Property("error", [](const AsyncOperation& self) {
        return self.errorText.empty() ? std::nullopt : std::optional(self.errorText);
    });
    type.Method<&AsyncOperation::OnCompleted>("OnCompleted");
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!done) {
        completed.Add(std::move(callback));
    } else if (callback) {
        callback(*this);
    }
}

void AsyncOperation::Complete(std::string error) {
    if (std::exchange(done, true)) {
        return;
    }
    errorText = std::move(error);
    // A callback may drop the last outside reference, so this one holds the operation until the
    // raise ends. Without a shared owner, lock gives null instead of throwing.
    const auto keepAlive = weak_from_this().lock();
    std::exchange(completed, {}).RaiseGuarded(*this);
}

}  // namespace Engine
