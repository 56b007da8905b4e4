#pragma once

#include <memory>
#include <vector>

#include "core/collections/ObjectPool.h"
#include "engine/base/Service.h"

namespace Game {

/// One shared pool of lists per element type, for the life of the runtime. A list comes back empty and keeps its
/// capacity, so a warm caller allocates nothing. Main thread only.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    /// An empty list from the shared pool.
    static std::shared_ptr<List> Get() { return Pool().Get(); }

    /// Empties the list and gives it back to the shared pool; giving back a free list is an error.
    static void Release(std::shared_ptr<List> list) { Pool().Release(std::move(list)); }

    static ObjectPool<List>& Pool() { return Engine::Service<Holder>().pool; }

private:
    struct Holder {
        ObjectPool<List> pool{[](List& list) { list.clear(); }};
    };
};

}  // namespace Game
