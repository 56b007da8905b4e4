#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/object/TypeBuilder.h"

namespace Game {

/// Keeps the files of the persistent cache unreadable to a casual look: their bytes are XORed with a key, and
/// relative path names get an English word in front of every part. Both are off until a key is set: the setting
/// "encrypt.key", a list of byte values such as "12, 200, 7", empty by default.
class EncryptMgr {
public:
    static void Describe(Engine::TypeBuilder<EncryptMgr>& type);

    static constexpr std::string_view kKeySetting = "encrypt.key";

    /// Reads the key setting. Empty turns file scrambling off; otherwise both kinds go on. A malformed key throws.
    static void InitEncryptKey();

    /// Splits at commas; each piece is a decimal number from 0 to 255, blanks around it allowed. Throws otherwise.
    static std::vector<uint8_t> CalcEncryptKey(std::string_view key);

    static void SetIsEncryptPath(bool isEncryptPath);
    static bool IsEncryptAsset();

    /// The disguised form of a relative path; the path itself while scrambling is off. Results are remembered.
    static std::string GetEncryptPath(const std::string& path);

    /// The file's plain text; empty while scrambling is off or when there is no such file.
    static std::string ReadEncryptFile(const std::string& path);

    /// Writes the plain copy of a scrambled file once: an existing target is taken as it is. False while scrambling
    /// is off or when there is no source. File-system failures throw.
    static bool DecryptAssetBundle(const std::string& path, const std::string& targetPath);

    /// The plain copy of a packaged file, below "AgentAssets" in the persistent folder; empty while scrambling is
    /// off, or for a path that is missing, outside the package or climbs with "..".
    static std::string DecryptAgentAssets(const std::string& path);

private:
    /// The process-wide switches and the path maps, which grow for the life of the runtime.
    struct State {
        std::optional<std::vector<uint8_t>> encryptKey;
        bool isEncryptAsset = false;
        bool isEncryptPath = false;
        Engine::StringMap<std::string> encrpytPathMapO2N;  ///< Plain path to scrambled path.
        Engine::StringMap<std::string> encrpytPathSetN2O;  ///< Scrambled path to the plain path that first gave it.
    };

    static State& Get();
    static void CopyPlain(const Engine::Path& path, const Engine::Path& targetPath);
};

}  // namespace Game
