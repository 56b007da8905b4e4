#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bytes.h"

namespace SrpEngine {

enum class SearchOption { TopDirectoryOnly = 0, AllDirectories = 1 };
enum class TextEncoding { UTF8 = 0, BigEndianUnicode = 1, Unicode = 2 };

/// File, path and text-encoding helpers for tools built on the render engine, with forgiving defaults: a missing
/// file reads as empty and a write makes the missing folder. Paths come out with "/" between the parts.
class FilesUtility {
public:
    /// The file's path after the folder's, both made absolute-looking with "/"; empty when it is not below it.
    static std::string RelativePath(std::string_view directory, std::string_view file);
    static std::string FormatPath(std::string_view path);
    /// From the first file's folder to the second file, as a relative URI reference ("../b/c.txt").
    static std::string FileRelativePath(std::string_view file1, std::string_view file2);

    static void DeleteFile(std::string_view path);
    /// Deletes everything in the folder, and the folder itself when asked. Links are removed, never followed.
    /// Failures are logged.
    static void DeleteDirectory(std::string_view path, bool includeRootDir);
    static void CopyFile(std::string_view source, std::string_view dest, bool overwritten);
    /// Files of the top folder that match the pattern ("*", "?"), then every subfolder the same way. Failures are
    /// logged and end the copy.
    static void CopyDirectory(std::string_view source, std::string_view dest, bool overwritten,
                              std::string_view searchPattern);
    /// Makes the folder that the file would be in.
    static void InsureDirectory(std::string_view path);
    static void CreateDirectory(std::string_view path);

    static std::vector<std::string> ReadLines(std::string_view path) { return ReadAllLines(path); }
    static std::vector<std::string> ReadAllLines(std::string_view path);
    static std::string ReadAllText(std::string_view path);
    static Engine::Bytes ReadAllBytes(std::string_view path);
    static void WriteAllText(std::string_view path, std::string_view text);
    /// Each line ends with a line break.
    static void WriteAllLines(std::string_view path, const std::vector<std::string>& lines);
    static void WriteAllBytes(std::string_view path, Engine::ByteView bytes);

    static bool IsFileExists(std::string_view path);
    static bool IsDirectoryExists(std::string_view path);
    static std::string GetDirectoryName(std::string_view path);
    static std::string GetFileName(std::string_view path);
    /// 0 for a missing file; whole kilobytes for "kb", megabytes with their fraction for "mb", else bytes.
    static float GetFileSize(std::string_view path, std::string_view unit);
    /// Sorted; none when the folder is missing.
    static std::vector<std::string> GetFiles(std::string_view path, std::string_view searchPattern,
                                             SearchOption option);
    static std::vector<std::string> GetAllFiles(std::string_view path, SearchOption option) {
        return GetFiles(path, "*", option);
    }

    /// The part before the depth-th "/" from the left (before the last one when there are fewer).
    static std::string GetL2RDirPath(std::string_view path, int depth);
    /// The part before the depth-th "/" from the right (before the first one when there are fewer).
    static std::string GetR2LDirPath(std::string_view path, int depth);
    /// The last folder name of GetR2LDirPath.
    static std::string GetR2LDirName(std::string_view path, int depth);

    /// The text encoding of a file, by its content and byte-order mark.
    static TextEncoding GetType(std::string_view fileName);
    static TextEncoding GetTypeOfBytes(Engine::ByteView bytes);
    /// Whether the bytes are well-formed UTF-8 in structure; throws when they stop inside a character.
    static bool IsUTF8Bytes(Engine::ByteView bytes);
    /// Whether the file starts with the UTF-8 byte-order mark; when it does, the mark is taken off the file.
    static bool TryDelBom(std::string_view path);
};

}  // namespace SrpEngine
