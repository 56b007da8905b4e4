/*
 * Stores every setting as text under a flat dotted key, and gives it a type only when it is read.
 * Merge parses JSON and flattens it through Set, so whatever is set later replaces an earlier
 * value of the same key. The typed getters share Get and differ in the parser and the wording they
 * pass to it.
 */
#include "engine/device/Settings.h"

#include "engine/base/Text.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

void MergeObject(const JsonCursor& object, const std::string& prefix) {
    object.ForEachMember([&](const std::string& name, const JsonCursor& value) {
        if (value.IsObject()) {
            // With {"log": {"level": 2, "file": null}} the inner call gets the prefix "log." and
            // stores "2" under "log.level". The null is skipped, so an earlier "log.file" stays.
            MergeObject(value, prefix + name + ".");
        } else if (!value.IsNull()) {
            Settings::Set(prefix + name, value.IsText() ? value.Text() : value.Value().Dump());
        }
    });
}

std::optional<bool> ParseBool(std::string_view text) {
    const bool yes = text == "true" || text == "1";
    // Other spellings, such as "True" or empty text, give nullopt, which Get turns into an error
    // instead of a silent false.
    return yes || text == "false" || text == "0" ? std::optional(yes) : std::nullopt;
}

}  // namespace

void Settings::Describe(TypeBuilder<Settings>& type) {
    type.Named("Engine.Settings");
    type.Static<&Settings::GetText>("GetText").Defaults("");
    type.Static<&Settings::GetBool>("GetBool").Defaults(false);
    type.Static<&Settings::GetNumber>("GetNumber").Defaults(0);
}

template <class T, class Parse>
T Settings::Get(std::string_view key, T fallback, std::string_view expected, Parse parse) {
    const auto& values = Service<Settings>().values;
    const auto found = values.find(key);
    // The fallback is for a missing key only; a value that is there but does not parse throws
    // below.
    if (found == values.end()) {
        return fallback;
    }
    if (const std::optional<T> value = parse(found->second)) {
        return *value;
    }
    Throw("The setting \"{}\" must be {}, not \"{}\"", key, expected, found->second);
}

std::string Settings::GetText(std::string_view key, std::string_view fallback) {
    return Get(key, std::string(fallback), "text", [](const std::string& text) { return text; });
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    return Get(key, fallback, "true or false", ParseBool);
}

int64_t Settings::GetInteger(std::string_view key, int64_t fallback) {
    return Get(key, fallback, "a whole number", Text::ParseLong);
}

double Settings::GetNumber(std::string_view key, double fallback) {
    return Get(key, fallback, "a number", Text::ParseDouble);
}

void Settings::Set(std::string key, std::string value) {
    Service<Settings>().values[std::move(key)] = std::move(value);
}

void Settings::Merge(std::string_view json) {
    // The whole text is parsed before the first Set, so malformed JSON changes no setting.
    const Json document = Json::Parse(json);
    MergeObject(JsonCursor(document), "");
}

}  // namespace Engine
