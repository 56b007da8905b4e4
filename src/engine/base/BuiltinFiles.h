#pragma once

#include <optional>
#include <span>
#include <string_view>

/// The files of the content/ folder, which are compiled into the program.
namespace Engine::BuiltinFiles {

struct File {
    std::string_view Contents() const { return {begin, end}; }

    std::string_view path;  ///< Relative to content/, such as "lua/Vector3.lua".
    const char* begin;
    const char* end;
};

/// Every file, sorted by path.
std::span<const File> All();

std::optional<std::string_view> Find(std::string_view path);

/// As Find, but a missing file throws.
std::string_view Read(std::string_view path);

}  // namespace Engine::BuiltinFiles
