#pragma once

#include <string>
#include <string_view>

#include "engine/base/OrderedMap.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {

/// Reads the files packaged with the installed client. A path is relative to the package and may not leave it.
class StreamingAssets {
public:
    static void Describe(Engine::TypeBuilder<StreamingAssets>& type);

    /// The file's bytes as ASCII: every other byte becomes a question mark. Throws for a missing file or a path that
    /// leaves the package.
    static std::string ReadAllText(std::string_view filePath);

    /// Whether the file's name is listed in its folder; the folder of a bare name is the package's root.
    static bool Existed(std::string_view filePath);

    /// The names of the files and folders directly in a folder of the package, listed once and then remembered.
    static const Engine::StringSet& GetFilesInDir(std::string_view dir);

private:
    Engine::StringMap<Engine::StringSet> folderLookup;
};

}  // namespace Corvane
