/*
 * Fills one table of services for the running runtime: each type takes a slot number on its first
 * use, Make puts an instance there, and the destructor empties the table again.
 */
#include "engine/base/Service.h"

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"

namespace Engine {

Services::Services() {
    if (current) {
        Throw("A runtime is already running");
    }
    current = this;
}

Services::~Services() {
    // A destructor may make a service again; that one is then the next to go.
    while (!made.empty()) {
        const Made last = made.back();
        // Popped before the call, since destroying a service may append to the list.
        made.pop_back();
        last.destroy(slots[last.slot].load());
        slots[last.slot].store(nullptr);
    }
    current = nullptr;
}

size_t Services::NextSlot() {
    static std::atomic<size_t> count = 0;
    return CheckedIndex(static_cast<int64_t>(count++), kMaxServices);
}

void* Services::Make(size_t slot, void* (*create)(), void (*destroy)(void*)) {
    if (!current) {
        Throw("No runtime is running");
    }
    if (current->constructing[slot]) {
        Throw("A service asked for itself while it was being made");
    }
    const ScopedValue constructing(current->constructing[slot], true);
    void* service = create();
    // Listed only once built, so any service its constructor asked for comes earlier and is
    // destroyed later.
    current->made.push_back({slot, destroy});
    current->slots[slot].store(service, std::memory_order_release);
    return service;
}

}  // namespace Engine
