#pragma once

#include <cstdlib>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Files.h"

namespace Testing {

/// A new empty folder that is deleted with this object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "corvane-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            Engine::Throw("Cannot make a temporary folder");
        }
        root = std::filesystem::canonical(pattern);
    }

    TempFolder(const TempFolder&) = delete;

    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    const Engine::Path& Root() const { return root; }
    Engine::Path operator/(const Engine::Path& relative) const { return root / relative; }

    /// Makes the folders on the way, and gives the file's path.
    Engine::Path Write(const Engine::Path& relative, std::string_view contents) const {
        Engine::Files::Write(root / relative, contents);
        return root / relative;
    }

private:
    Engine::Path root;
};

}  // namespace Testing
