/*
 * Keeps named strings, integers and floats in memory and mirrors them to one JSON file in the
 * persistent folder. The constructor reads the file once, and after that the getters and setters
 * work on the map alone. Changes only raise a flag; the whole file is written at the Present phase
 * if the flag is up, and once more on destruction.
 */
#include "engine/device/Preferences.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

// The file is a JSON array of [key, kind, value]. Scripts store any bytes, and JSON holds only valid UTF-8, so other
// text is written as {"hex": digits}.
Json WriteText(const std::string& text) {
    return Text::ToValidUtf8(text) == text ? Json(text) : Json::Object({{"hex", Text::ToHex(AsBytes(text))}});
}

// The reverse of WriteText. Fail must not return, since the bytes are used right after it.
std::string ReadText(const JsonCursor& json) {
    if (json.IsText()) {
        return json.Text();
    }
    const auto bytes = Text::ParseHex(json["hex"].Text());
    if (!bytes) {
        json.Fail("expected hexadecimal digits");
    }
    return std::string(AsText(*bytes));
}

}  // namespace

void Preferences::Describe(TypeBuilder<Preferences>& type) {
    type.Named("Engine.Preferences");
    type.Static<&Preferences::GetString>("GetString").Defaults("");
    type.Static<&Preferences::GetInt>("GetInt").Defaults(0);
    type.Static<&Preferences::GetFloat>("GetFloat").Defaults(0);
    type.Static<&Preferences::SetString>("SetString");
    type.Static<&Preferences::SetInt>("SetInt");
    type.Static<&Preferences::SetFloat>("SetFloat");
    type.Static<&Preferences::HasKey>("HasKey");
    type.Static<&Preferences::DeleteKey>("DeleteKey");
    type.Static<&Preferences::DeleteAll>("DeleteAll");
    type.Static<&Preferences::Save>("Save");
}

Preferences::Preferences() : file(Application::PersistentFolder() / "preferences.json") {
    try {
        Read();
    } catch (const Error& error) {
        // Drops the entries that were read before the damaged one too, so the start is from
        // nothing and not from half a file. The file itself stays as it is until the next write.
        values.clear();
        Log::Error("The preferences in \"{}\" are damaged, and start afresh: {}", file.string(), error.what());
    }
    frameEnd = Runtime::On(FramePhase::Present).Add([this] { WriteIfChanged(); });
}

// Saves what changed after the last Present. An exception that left a destructor would end the
// process, hence the guard.
Preferences::~Preferences() {
    Guarded([this] { WriteIfChanged(); });
}

void Preferences::Read() {
    // Having no file yet is no error; the map just stays empty.
    if (!Files::IsFile(file)) {
        return;
    }
    const Json document = Json::Parse(Files::ReadText(file));
    JsonCursor(document).ForEachElement([this](const JsonCursor& entry) {
        // If a key occurs twice, the later entry wins.
        Value& value = values[ReadText(entry.At(0))];
        if (const std::string& kind = entry.At(1).Text(); kind == "int") {
            value = entry.At(2).Int();
        } else if (kind == "float") {
            // Floats are stored as text; text that doesn't parse gives 0 and doesn't fail the
            // whole file.
            value = static_cast<float>(Text::ParseDouble(entry.At(2).Text()).value_or(0.0));
        } else {
            // Any kind other than "int" and "float" is read as a string.
            value = ReadText(entry.At(2));
        }
    });
}

void Preferences::WriteIfChanged() {
    // A failure is reported once, not in every frame; the next change tries again.
    if (!std::exchange(changed, false)) {
        return;
    }
    Json::Array entries;
    for (const auto& [key, value] : values) {
        if (const auto* whole = std::get_if<int32_t>(&value)) {
            entries.emplace_back(Json::Array{WriteText(key), "int", *whole});
        } else if (const auto* real = std::get_if<float>(&value)) {
            // Gives the shortest digits that stand for this float, so 0.1f is stored as "0.1" and
            // not with the extra digits of its double.
            entries.emplace_back(Json::Array{WriteText(key), "float", fmt::to_string(*real)});
        } else {
            entries.emplace_back(Json::Array{WriteText(key), "string", WriteText(std::get<std::string>(value))});
        }
    }
    Files::WriteAtomically(file, Json(std::move(entries)).Dump());
}

// Gives the fallback when the key is missing or holds another type, for nothing is converted:
// after SetInt with 3, GetFloat with a fallback of 0.5 gives 0.5.
template <class T>
T Preferences::Get(std::string_view key, T fallback) {
    const auto& values = Service<Preferences>().values;
    const auto found = values.find(key);
    const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

void Preferences::Set(std::string key, Value value) {
    auto& self = Service<Preferences>();
    const auto [entry, added] = self.values.try_emplace(std::move(key));
    // A new key counts as a change even if its value equals the default one that try_emplace just
    // made. A change of type counts as well, so int 1 replaced by float 1 is written.
    self.changed |= added || entry->second != value;
    entry->second = std::move(value);
}

std::string Preferences::GetString(std::string_view key, std::string fallback) {
    return Get(key, std::move(fallback));
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) {
    return Get(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    return Get(key, fallback);
}

void Preferences::SetString(std::string key, std::string value) {
    Set(std::move(key), std::move(value));
}

void Preferences::SetInt(std::string key, int32_t value) {
    Set(std::move(key), value);
}

void Preferences::SetFloat(std::string key, float value) {
    Set(std::move(key), value);
}

bool Preferences::HasKey(std::string_view key) {
    return Service<Preferences>().values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    auto& self = Service<Preferences>();
    // Deleting a key that isn't there causes no write.
    self.changed |= self.values.erase(key) > 0;
}

void Preferences::DeleteAll() {
    auto& self = Service<Preferences>();
    self.changed |= !self.values.empty();
    self.values.clear();
}

void Preferences::Save() {
    auto& self = Service<Preferences>();
    // Without this, WriteIfChanged would return at once when nothing is new. Save thus writes in
    // any case, without waiting for Present, and a failure goes to the caller.
    self.changed = true;
    self.WriteIfChanged();
}

}  // namespace Engine
