#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature>
class FunctionRef;

/// A callable that is borrowed for the length of a call: a parameter type that never allocates. Never store one.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <class Callable, class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef> &&
                                                       std::is_invocable_r_v<Result, Callable&, Args...>>>
    FunctionRef(Callable&& callable)
        : target(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          invoke([](void* erased, Args... arguments) {
              auto& typed = *static_cast<std::remove_reference_t<Callable>*>(erased);
              return static_cast<Result>(typed(std::forward<Args>(arguments)...));
          }) {}

    Result operator()(Args... arguments) const { return invoke(target, std::forward<Args>(arguments)...); }

private:
    void* target;
    Result (*invoke)(void*, Args...);
};

}  // namespace Engine
