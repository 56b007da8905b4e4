#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/OrderedMap.h"
#include "engine/object/Object.h"

namespace Engine {

/// The deployment's values, a service: the package's "settings.json" and then the command line. A key is the dotted
/// path to a value, so {"net": {"port": 1}} and {"net.port": 1} are the same. A value of the wrong kind throws an
/// Error that names its key.
class Settings {
public:
    static void Describe(TypeBuilder<Settings>& type);

    static constexpr std::string_view kFileName = "settings.json";

    static std::string GetText(std::string_view key, std::string_view fallback = {});
    static bool GetBool(std::string_view key, bool fallback = false);
    static int64_t GetInteger(std::string_view key, int64_t fallback);
    static double GetNumber(std::string_view key, double fallback);

    static void Set(std::string key, std::string value);

    /// Adds the values of a JSON object; throws when it is malformed.
    static void Merge(std::string_view json);

private:
    template <class T, class Parse>
    static T Get(std::string_view key, T fallback, std::string_view expected, Parse parse);

    StringMap<std::string> values;
};

}  // namespace Engine
