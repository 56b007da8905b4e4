/*
 * Finds files by binary search, so the table from All must stay sorted by path.
 */
#include "engine/base/BuiltinFiles.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace Engine::BuiltinFiles {

std::optional<std::string_view> Find(std::string_view path) {
    const auto files = All();
    const auto found = std::lower_bound(files.begin(), files.end(), path,
                                        [](const File& file, std::string_view wanted) { return file.path < wanted; });
    // The search gives the first path not below the wanted one, which may belong to another file.
    if (found == files.end() || found->path != path) {
        return std::nullopt;
    }
    return found->Contents();
}

std::string_view Read(std::string_view path) {
    if (const auto contents = Find(path)) {
        return *contents;
    }
    Throw("There is no built-in file \"{}\"", path);
}

}  // namespace Engine::BuiltinFiles
