#include "core/singletons/Singleton.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Corvane {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string_view name = status == 0 && demangled ? demangled.get() : type.name();
    // Cut the template arguments off first, since their names have namespaces of their own.
    name = name.substr(0, name.find('<'));
    const size_t separator = name.rfind("::");
    return std::string(separator == name.npos ? name : name.substr(separator + 2));
}

}  // namespace Corvane
