#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Event.h"
#include "engine/base/Files.h"
#include "engine/object/Object.h"

namespace Engine {

/// The persistent key-value store, a service. Changes are saved at the end of their frame and when the runtime ends;
/// whenever the process dies, the file is as it was before or after the last save. A key that holds another kind of
/// value reads as the fallback.
class Preferences {
public:
    static void Describe(TypeBuilder<Preferences>& type);

    /// A damaged file is logged, and counts as empty.
    Preferences();
    ~Preferences();

    static std::string GetString(std::string_view key, std::string fallback = {});
    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetString(std::string key, std::string value);
    static void SetInt(std::string key, int32_t value);
    static void SetFloat(std::string key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Saves now; throws when the file cannot be written.
    static void Save();

private:
    using Value = std::variant<std::string, int32_t, float>;

    template <class T>
    static T Get(std::string_view key, T fallback);
    static void Set(std::string key, Value value);

    void Read();
    void WriteIfChanged();

    Path file;
    std::map<std::string, Value, std::less<>> values;
    bool changed = false;
    Subscription frameEnd;
};

}  // namespace Engine
