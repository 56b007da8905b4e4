#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };

/// File helpers that make missing folders, and whose writes log their failures to the engine console instead of
/// throwing.
class FilesUtility {
public:
    /// "512B", "3KB" or "12MB", rounded down.
    static std::string GetFileSize(int64_t fileSize);

    /// Makes the folder that the file would be in.
    static void CreateDirectorIfNotExist(std::string_view filePath);

    static void WriteAllText(std::string_view filePath, std::string_view contents);

    /// Each line ends with a line break.
    static void WriteAllLines(std::string_view filePath, const std::vector<std::string>& contents);

    /// The files whose names match the pattern, where "*" stands for any text and "?" for one character; none when
    /// the folder is missing. Sorted.
    static std::vector<std::string> GetFiles(std::string_view directoryPath, std::string_view searchPattern,
                                             SearchOption option);
    static std::vector<std::string> GetAllFiles(std::string_view directoryPath, SearchOption option) {
        return GetFiles(directoryPath, "*", option);
    }

    /// Absolute, with "/" between the parts.
    static std::string FormatPath(std::string_view path);

    /// Empty for a missing file.
    static std::string ReadAllText(std::string_view path);

    /// Does nothing for a missing file.
    static void DeleteFile(std::string_view filePath);
};

}  // namespace Game
