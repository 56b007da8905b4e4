#pragma once

#include <type_traits>
#include <utility>

namespace Engine {

/// Runs an action when the scope ends, however it ends.
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) : action(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    ~ScopeGuard() {
        if (armed) {
            action();
        }
    }

    /// The action will not run.
    void Dismiss() { armed = false; }

private:
    Action action;
    bool armed = true;
};

/// Gives a variable a value until the scope ends.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable(variable), previous(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable = std::move(previous); }

private:
    T& variable;
    T previous;
};

}  // namespace Engine
