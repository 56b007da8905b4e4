#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// Text operations on paths. A separator is "/" or "\", wherever the path came from.
class PathUtilities {
public:
    static bool IsSeparator(char character) { return character == '/' || character == '\\'; }

    /// Every "\" becomes "/".
    static std::string ToUrl(std::string_view path);
    static std::string_view RemoveEndSeparators(std::string_view path);
    static std::string_view RemoveStartSeparators(std::string_view path);

    /// Joins two parts with one "/", or gives the one that is not empty.
    static std::string Open(std::string_view first, std::string_view second);

    /// A path inside the package folder as "Assets/..."; any other path as it is.
    static std::string FileToAssetPath(std::string_view path);

    /// "Assets/..." as a path inside the package folder; the result has "\" between its parts.
    static std::string AssetToFilePath(std::string_view path);

    /// Split at "\r\n", "\r" and "\n"; a final line break gives a final empty line.
    static std::vector<std::string> TextToLines(std::string_view text);

    /// The path without its last part.
    static std::string_view MoveUp(std::string_view path);
    static std::string_view GetFirstFolder(std::string_view path);

    /// From the separator after the first part on.
    static std::string_view SkipFirstFolder(std::string_view path);

    /// The text before the first ".".
    static std::string_view RemoveAllExtension(std::string_view text);

    /// Deletes what the folder holds and keeps the folder. Failures throw.
    static void DeleteAllFiles(std::string_view path);

    /// `source` with `length` characters from `start` taken by `replace`; a range reaching past the end takes the
    /// rest. Characters are UTF-16 units. Throws on a negative start or length.
    static std::string ReplaceByIndex(std::string_view source, std::string_view replace, int32_t start, int32_t length);
};

}  // namespace Game
