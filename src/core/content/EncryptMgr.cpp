/*
 * Disguises path names and gives back the plain content of files XORed with a key, all driven by
 * one shared state. InitEncryptKey must run with a non-empty setting first; until then paths come
 * back unchanged and file calls give empty text or false. Reading decodes into memory, while the
 * two decrypt calls leave a plain copy on disk through CopyPlain and reuse it later.
 */
#include "core/content/EncryptMgr.h"

#include <unistd.h>

#include "core/content/EncryptStream.h"
#include "core/content/WordLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

/// Byte j of the group sum: the third byte of the part always, then the last two bytes of each group of four.
int32_t GroupSum(const std::vector<uint8_t>& bytes) {
    // Bytes left over after the last full group of four add nothing, and fewer than four give 0.
    // For the bytes 1, 2, 3, 4 the sum is 3 * 65536 + 3 * 256 + 4 = 197380.
    uint32_t sum = 0;
    for (size_t j = 4; j <= bytes.size(); j += 4) {
        sum += static_cast<uint32_t>(bytes[2]) * 65536u + static_cast<uint32_t>(bytes[j - 2]) * 256u + bytes[j - 1];
    }
    return static_cast<int32_t>(sum);
}

bool ClimbsOut(std::string_view path) {
    for (const std::string_view part : Engine::Text::Split(path, "/\\")) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace

EncryptMgr::State& EncryptMgr::Get() {
    return Engine::Service<State>();
}

void EncryptMgr::Describe(Engine::TypeBuilder<EncryptMgr>& type) {
    type.Named("EncryptMgr");
    type.Constructor<>();
    type.Static<&EncryptMgr::InitEncryptKey>("InitEncryptKey");
    type.Static<&EncryptMgr::SetIsEncryptPath>("SetIsEncryptPath");
    type.Static<&EncryptMgr::IsEncryptAsset>("IsEncryptAsset");
    type.Static<&EncryptMgr::GetEncryptPath>("GetEncryptPath");
    type.Static<&EncryptMgr::ReadEncryptFile>("ReadEncryptFile");
    type.Static<&EncryptMgr::DecryptAssetBundle>("DecryptAssetBundle");
    type.Static<&EncryptMgr::DecryptAgentAssets>("DecryptAgentAssets");
}

void EncryptMgr::InitEncryptKey() {
    const std::string text = Engine::Settings::GetText(kKeySetting);
    auto& self = Get();
    if (text.empty()) {
        // The key and the path switch keep their values, but GetEncryptPath also tests this flag,
        // so clearing it stops both kinds.
        self.isEncryptAsset = false;
        return;
    }
    // Parsing comes first: a malformed key throws before any switch changes, and the flag set next
    // promises the file calls a key to dereference.
    self.encryptKey = CalcEncryptKey(text);
    self.isEncryptAsset = true;
    self.isEncryptPath = true;
}

std::vector<uint8_t> EncryptMgr::CalcEncryptKey(std::string_view key) {
    std::vector<uint8_t> bytes;
    for (const std::string_view piece : Engine::Text::Split(key, ",")) {
        const std::optional<int32_t> value = Engine::Text::ParseInt(piece);
        if (!value || *value < 0 || *value > 255) {
            Engine::Throw("The scrambling key has \"{}\" where a number from 0 to 255 belongs", piece);
        }
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    return bytes;
}

void EncryptMgr::SetIsEncryptPath(bool isEncryptPath) {
    Get().isEncryptPath = isEncryptPath;
}

bool EncryptMgr::IsEncryptAsset() {
    return Get().isEncryptAsset;
}

std::string EncryptMgr::GetEncryptPath(const std::string& path) {
    auto& self = Get();
    if (!self.isEncryptPath || !self.isEncryptAsset || !self.encryptKey) {
        return path;
    }
    if (const auto known = self.encrpytPathMapO2N.find(path); known != self.encrpytPathMapO2N.end()) {
        return known->second;
    }

    const std::vector<uint8_t>& key = *self.encryptKey;
    std::string result;
    std::vector<uint8_t> bytes;
    const std::vector<std::string_view> parts = Engine::Text::Split(path, "/");
    for (size_t position = 0; position < parts.size(); ++position) {
        const std::string_view part = parts[position];
        // Empty parts vanish but a leading slash survives, since the separator depends on
        // position: "/a" keeps its slash, "a//b" ends up with one, and a trailing slash is
        // dropped.
        if (part.empty()) {
            continue;
        }
        if (position != 0) {
            result += '/';
        }
        bytes.assign(part.begin(), part.end());
        // The key index restarts with each part, so equal part names give the same sum whatever
        // folder they are in.
        for (size_t j = 0; j < bytes.size(); ++j) {
            bytes[j] ^= key[j % key.size()];
        }
        // A zero sum repeats the part instead of a word: "ab" becomes "ab_ab".
        const int32_t sum = bytes.size() >= 4 ? GroupSum(bytes) : 0;
        result += sum != 0 ? WordLibrary::GetEnWord(sum) : part;
        result += '_';
        result += part;
    }

    self.encrpytPathMapO2N.emplace(path, result);
    // Two plain paths can meet in one result, as "a//b" and "a/b" do. The clash is logged, the
    // first owner stays recorded, and the result is returned all the same.
    if (const auto earlier = self.encrpytPathSetN2O.find(result); earlier != self.encrpytPathSetN2O.end()) {
        Engine::Log::Error("[EncryptMgr]GetEncryptPath calc new path error! {} {} {}", path, result, earlier->second);
    } else {
        self.encrpytPathSetN2O.emplace(result, path);
    }
    return result;
}

std::string EncryptMgr::ReadEncryptFile(const std::string& path) {
    auto& self = Get();
    if (!self.isEncryptAsset || !Engine::Files::IsFile(path)) {
        return {};
    }
    EncryptStream stream(path, EncryptStream::Mode::Open);
    stream.SetEncryptKey(*self.encryptKey);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Length()));
    const int read = stream.Read(bytes, 0, static_cast<int>(bytes.size()));
    stream.Close();
    return std::string(Engine::AsText(std::span(bytes).first(static_cast<size_t>(read))));
}

bool EncryptMgr::DecryptAssetBundle(const std::string& path, const std::string& targetPath) {
    if (!Get().isEncryptAsset || !Engine::Files::IsFile(path)) {
        return false;
    }
    if (fs::exists(targetPath)) {
        return true;
    }
    CopyPlain(path, targetPath);
    return true;
}

std::string EncryptMgr::DecryptAgentAssets(const std::string& path) {
    const std::string package = Engine::Application::PackageFolder().string();
    // Inside the package only: a sibling folder whose name merely begins like it is outside.
    const bool packaged = path.starts_with(package) && path.size() > package.size() &&
                          (package.ends_with('/') || path[package.size()] == '/');
    // With the package "/app/data", the path "/app/database/x" has a "b" where the slash must be
    // and is refused.
    if (!Get().isEncryptAsset || !packaged || ClimbsOut(path) || !Engine::Files::IsFile(path)) {
        return {};
    }
    const std::string target = fmt::format("{}/AgentAssets/{}", Engine::Application::PersistentFolder().string(),
                                           Engine::Text::Replace(path, package, ""));
    if (!fs::exists(target)) {
        CopyPlain(path, target);
    }
    return target;
}

void EncryptMgr::CopyPlain(const Engine::Path& path, const Engine::Path& targetPath) {
    Engine::Files::MakeParentFolder(targetPath);
    // The raw bytes are read whole, and the keyed stream undoes the scrambling while writing, as
    // XOR with the same key is its own inverse.
    Engine::Bytes data = Engine::Files::ReadBytes(path);

    // The copy is trusted once it exists, so it must never be seen half written.
    const Engine::Path aside =
        targetPath.parent_path() / fmt::format(".{}.{}.tmp", targetPath.filename().string(), getpid());
    // Removes the temporary file when a later step throws; the error code overload reports a
    // failed removal without throwing.
    Engine::ScopeGuard cleanUp([&] {
        std::error_code ignored;
        fs::remove(aside, ignored);
    });
    EncryptStream stream(aside, EncryptStream::Mode::Create);
    stream.SetEncryptKey(*Get().encryptKey);
    stream.Write(data, 0, static_cast<int>(data.size()));
    stream.Close();
    // Closing precedes the rename, so the target name appears only after writing ends. Both names
    // share a folder, which spares a move across file systems.
    fs::rename(aside, targetPath);
    cleanUp.Dismiss();
}

}  // namespace Game
