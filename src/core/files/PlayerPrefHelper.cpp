/*
 * Passes typed reads and writes straight to the engine's preferences and keeps no state of its
 * own. Only booleans are converted, since they share the integer storage. Setters take their texts
 * by value and move them on, so a caller that hands over a temporary pays for no extra copy.
 */
#include "core/files/PlayerPrefHelper.h"

#include "engine/device/Preferences.h"

namespace Game {

using Engine::Preferences;

bool PlayerPrefHelper::HasKey(std::string_view key) {
    return Preferences::HasKey(key);
}

void PlayerPrefHelper::DeleteKey(const std::string& key) {
    Preferences::DeleteKey(key);
}

bool PlayerPrefHelper::GetBool(std::string_view key, bool defaultValue) {
    // The default goes through the same 1 or 0 form as a stored value. A stored 5 reads as true.
    return Preferences::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefHelper::SetBool(std::string key, bool value) {
    Preferences::SetInt(std::move(key), value ? 1 : 0);
}

int32_t PlayerPrefHelper::GetInt(std::string_view key, int32_t defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}

void PlayerPrefHelper::SetInt(std::string key, int32_t value) {
    Preferences::SetInt(std::move(key), value);
}

float PlayerPrefHelper::GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}

void PlayerPrefHelper::SetFloat(std::string key, float value) {
    Preferences::SetFloat(std::move(key), value);
}

std::string PlayerPrefHelper::GetString(std::string_view key, std::string defaultValue) {
    return Preferences::GetString(key, std::move(defaultValue));
}

void PlayerPrefHelper::SetString(std::string key, std::string value) {
    Preferences::SetString(std::move(key), std::move(value));
}

}  // namespace Game
