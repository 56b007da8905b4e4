#pragma once

#include "engine/base/Service.h"

namespace SrpEngine {

/// The one instance of a plain class for the whole run, made on first use and owned by the runtime. Main thread only.
template <class T>
class Singleton {
public:
    static T& Instance() { return Engine::Service<T>(); }

protected:
    Singleton() = default;
};

}  // namespace SrpEngine
