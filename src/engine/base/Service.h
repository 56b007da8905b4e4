#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace Engine {

/// Owns all process-wide state. The running Runtime holds the one instance; reach its contents with Service<T>().
class Services {
public:
    Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// Destroys the services in the reverse of the order in which their construction ended.
    ~Services();

    template <class T>
    static T* Find() {
        return current ? static_cast<T*>(current->slots[SlotOf<T>()].load(std::memory_order_acquire)) : nullptr;
    }

    template <class T>
    static T& Get() {
        if (T* service = Find<T>()) {
            return *service;
        }
        return *static_cast<T*>(Make(
            SlotOf<T>(), []() -> void* { return new T(); }, [](void* service) { delete static_cast<T*>(service); }));
    }

private:
    static constexpr size_t kMaxServices = 2048;

    struct Made {
        size_t slot;
        void (*destroy)(void*);
    };

    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }

    static size_t NextSlot();
    static void* Make(size_t slot, void* (*create)(), void (*destroy)(void*));

    static inline Services* current = nullptr;

    std::array<std::atomic<void*>, kMaxServices> slots{};
    std::array<bool, kMaxServices> constructing{};
    std::vector<Made> made;
};

/// The running runtime's one T, made on first use. The first use must be on the main thread. A service that needs
/// another in its destructor asks for it in its constructor, and so outlives it.
template <class T>
T& Service() {
    return Services::Get<T>();
}

/// The running runtime's T if it has been made, else null.
template <class T>
T* ExistingService() {
    return Services::Find<T>();
}

}  // namespace Engine
