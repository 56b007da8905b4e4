/*
 * Reads, writes, lists and deletes files by text path on top of the engine's file layer. Both
 * writers go through one helper that makes the folder, runs the write and logs an exception, so
 * their callers get no sign of failure except the log. The listing filters names with a small
 * wildcard matcher. The other operations have no such guard, and their filesystem errors reach the
 * caller.
 */
#include "core/files/FilesUtility.h"

#include <algorithm>
#include <filesystem>

#include "core/files/PathUtilities.h"
#include "engine/base/Files.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Game {
namespace {

// Compares case-sensitively and must use up the whole name. With "ab.b" and "*b", the star first
// takes "a", the "b" then matches too early, and the walk backs up until the star holds "ab." and
// the last "b" ends both texts.
bool Matches(std::string_view name, std::string_view pattern) {
    // Iterative wildcard matching: on a mismatch, let the last "*" take one more character.
    size_t at = 0;
    size_t wanted = 0;
    size_t starAt = std::string_view::npos;
    size_t starName = 0;
    while (at < name.size()) {
        if (wanted < pattern.size() && (pattern[wanted] == '?' || pattern[wanted] == name[at])) {
            ++at;
            ++wanted;
        } else if (wanted < pattern.size() && pattern[wanted] == '*') {
            starAt = wanted++;
            starName = at;
        } else if (starAt != std::string_view::npos) {
            wanted = starAt + 1;
            at = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over at the end may stand for no text, so "a" matches "a**".
    while (wanted < pattern.size() && pattern[wanted] == '*') {
        ++wanted;
    }
    return wanted == pattern.size();
}

// The failure pattern gets the error text as {0} and an empty text as {1}. The folder is made
// inside the try, so a failure there is logged like a failed write.
template <class Write>
void WriteLogged(std::string_view filePath, std::string_view failure, Write&& write) {
    try {
        FilesUtility::CreateDirectorIfNotExist(filePath);
        write(Engine::Path(filePath));
    } catch (const std::exception& exception) {
        // There is no stack trace to give in C++; the error's text names the file and the cause.
        Engine::Log::Write(Engine::LogType::Error, Engine::FormatPattern(failure, {exception.what(), ""}));
    }
}

}  // namespace

// Whole-number division drops the remainder: 1536 gives "1KB" and 1048575 gives "1023KB".
// Megabytes are the largest unit, so 5 GiB gives "5120MB".
std::string FilesUtility::GetFileSize(int64_t fileSize) {
    constexpr int64_t kKilo = 1024;
    constexpr int64_t kMega = 1024 * 1024;
    if (fileSize < kKilo) {
        return Engine::FormatPattern("{0}B", {fileSize});
    }
    if (fileSize < kMega) {
        return Engine::FormatPattern("{0}KB", {fileSize / kKilo});
    }
    return Engine::FormatPattern("{0}MB", {fileSize / kMega});
}

void FilesUtility::CreateDirectorIfNotExist(std::string_view filePath) {
    const Engine::Path folder = Engine::Path(filePath).parent_path();
    // A bare file name has an empty parent, and there is no folder to make for it. For "a/b/c.txt"
    // both "a" and "a/b" are made when missing.
    if (!folder.empty() && !std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
    }
}

void FilesUtility::WriteAllText(std::string_view filePath, std::string_view contents) {
    WriteLogged(filePath, "WriteAllText Failed, error : {0}\n{1}",
                [&](const Engine::Path& path) { Engine::Files::Write(path, contents); });
}

void FilesUtility::WriteAllLines(std::string_view filePath, const std::vector<std::string>& contents) {
    WriteLogged(filePath, "WriteAllLines Failed, error : {0}\n{1}", [&](const Engine::Path& path) {
        // The text is put together first and written in one call; an empty list writes an empty
        // text.
        std::string text;
        for (const std::string& line : contents) {
            text += line;
            text += '\n';
        }
        Engine::Files::Write(path, text);
    });
}

std::vector<std::string> FilesUtility::GetFiles(std::string_view directoryPath, std::string_view searchPattern,
                                                SearchOption option) {
    const Engine::Path folder(directoryPath);
    std::vector<std::string> found;
    if (!Engine::Files::IsFolder(folder)) {
        return found;
    }
    const auto consider = [&](const std::filesystem::directory_entry& entry) {
        // The pattern is tested against the file name alone, so a folder name never takes part in
        // the match, even in a recursive search.
        if (entry.is_regular_file() && Matches(entry.path().filename().string(), searchPattern)) {
            found.push_back(entry.path().string());
        }
    };
    if (option == SearchOption::AllDirectories) {
        std::for_each(std::filesystem::recursive_directory_iterator(folder), {}, consider);
    } else {
        std::for_each(std::filesystem::directory_iterator(folder), {}, consider);
    }
    // Directory iteration has no specified order; sorting the full paths makes the result
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::string FilesUtility::FormatPath(std::string_view path) {
    // A relative path is taken from the current directory. Parts such as "a/.." are folded as
    // text, without following links, and the separators are changed last because the normal form
    // uses the platform's own.
    return PathUtilities::ToUrl(std::filesystem::absolute(Engine::Path(path)).lexically_normal().string());
}

std::string FilesUtility::ReadAllText(std::string_view path) {
    // A missing file and an empty one give the same result; a caller that must tell them apart has
    // to check first.
    return Engine::Files::IsFile(Engine::Path(path)) ? Engine::Files::ReadText(Engine::Path(path)) : std::string();
}

void FilesUtility::DeleteFile(std::string_view filePath) {
    if (Engine::Files::IsFile(Engine::Path(filePath))) {
        std::filesystem::remove(Engine::Path(filePath));
    }
}

}  // namespace Game
