#pragma once

#include <vector>

#include "engine/base/Service.h"
#include "render/core/util/ObjectPool.h"

namespace SrpEngine {

/// One pool of lists per element type, for the whole run; a list comes back empty and keeps its capacity.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    static std::shared_ptr<List> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<List> list) { Pool().Release(std::move(list)); }

    static ObjectPool<List>& Pool() { return Engine::Service<Holder>().pool; }

private:
    struct Holder {
        ObjectPool<List> pool{[](List& list) { list.clear(); }};
    };
};

}  // namespace SrpEngine
