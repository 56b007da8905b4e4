#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Game {

/// Typed access to the persistent key-value store. A boolean is stored as the integer 1 or 0, so other code and the
/// scripts read and write it as an integer.
class PlayerPrefHelper {
public:
    static bool HasKey(std::string_view key);
    static void DeleteKey(const std::string& key);

    /// Any integer but 0 is true; a missing key is false.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string key, bool value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string key, float value);
    static std::string GetString(std::string_view key, std::string defaultValue = {});
    static void SetString(std::string key, std::string value);
};

}  // namespace Game
