#pragma once

#include <functional>
#include <string>

#include "engine/base/Files.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
class ZipReader;
}

namespace Game {

/// Packs a file or a folder tree into a zip archive and unpacks one. Failures throw; callbacks come only on
/// success.
class ZipUtils {
public:
    static void Describe(Engine::TypeBuilder<ZipUtils>& type);

    using Action = std::function<void()>;

    /// Setting of the password that protects archives made with `isEncrypt`.
    static constexpr std::string_view kPasswordSetting = "zip.password";

    /// Writes `zipedPath`/`zipedFileName`.zip with one entry, the file's name; an empty name is the file's name
    /// without its last extension. `blockSize` is the piece in which the file is read.
    static void ZipFile(std::string fileToZip, std::string zipedPath, std::string zipedFileName = {},
                        const Action& action = {}, int compressionLevel = 5, int blockSize = 2048,
                        bool isEncrypt = false);

    /// Writes `zipedPath`/`zipedFileName`.zip with every file below the folder, named by its path inside it; an
    /// empty name is the folder's name.
    static void ZipDirectory(std::string directoryToZip, std::string zipedPath, std::string zipedFileName = {},
                             const Action& action = {}, bool isEncrypt = false);

    /// Unpacks every entry below the target folder, which must exist. An entry whose name would lead outside it is
    /// not written; with `overWrite` off, existing files are kept.
    static void UnZip(std::string zipFile, std::string targetDirectory, const Action& action = {},
                      const std::string& password = {}, bool overWrite = true);

    /// Writes every entry of the archive below `folder`, named as `rename` says. A name ending in "/" is a folder;
    /// one that would lead outside `folder` is left out. Failures throw.
    static void Unpack(Engine::ZipReader& archive, const Engine::Path& folder,
                       const std::function<std::string(std::string)>& rename, bool overWrite);
};

}  // namespace Game
