/*
 * Handles paths, reads, writes, copies and deletes files over std::filesystem and the engine's
 * file layer, and tells text encodings apart. Slashed unifies separators where parts of a path are
 * compared or handed back. ReadAllText and ReadAllBytes test for the file first and give an empty
 * result without it, while the writers make the parent folder first. Deleting and copying folders
 * recurse one level per call and log failures, whereas DeleteFile and CopyFile let filesystem
 * exceptions reach the caller. GetType relies on GetTypeOfBytes, which relies on IsUTF8Bytes. No
 * state is kept between calls.
 */
#include "render/core/util/FilesUtility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/files/FilesUtility.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace SrpEngine {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kBom[3] = {0xEF, 0xBB, 0xBF};

// Backslashes are replaced on every platform, even where the filesystem would take one as part of
// a name.
std::string Slashed(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

fs::path PathOf(std::string_view path) {
    return fs::path(std::string(path));
}

/// The absolute form of a path, with "/" between the parts.
std::string Full(std::string_view path) {
    // Separators are unified first so that normalising sees all of them: "a\b\..\c" ends in "a/c".
    // This works on the text alone, so links are not resolved and the path need not exist.
    return Slashed(fs::absolute(PathOf(Slashed(path))).lexically_normal().generic_string());
}

/// Escapes what may not stand in a URI path segment.
std::string EscapeSegment(std::string_view segment) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char character : segment) {
        // isalnum is undefined for negative values, which a plain char can hold for a non-ASCII
        // byte.
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || std::string_view("-._~!$&'()*+,;=:@").find(character) != std::string_view::npos) {
            escaped += character;
        } else {
            // One escape per byte, high half first: a space, 0x20, becomes "%20", and a character
            // of three UTF-8 bytes gets three escapes. "%" itself is not in the list above, so it
            // is escaped too.
            escaped += '%';
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 15];
        }
    }
    return escaped;
}

// Splits at "/" and drops empty parts, so "/a//b" gives "a" and "b".
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // The minimum turns npos into the end of the text, so the last part is taken too; start
        // then passes the size and the loop ends.
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string FilesUtility::RelativePath(std::string_view directory, std::string_view file) {
    std::string folder = Slashed(directory);
    // A trailing "/" is dropped so that the +1 below skips exactly one separator: "a/b" and "a/b/"
    // both turn "a/b/c.txt" into "c.txt".
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    const std::string path = Slashed(file);
    return path.size() > folder.size() + 1 ? path.substr(folder.size() + 1) : std::string();
}

std::string FilesUtility::FormatPath(std::string_view path) {
    return Full(path);
}

// Climbs from the first file's folder to the deepest shared folder, then descends to the second
// file. For "/p/a/x.txt" and "/p/b/c.txt" the folder depth is 2 and one part is shared, which
// gives one "../" and then "b/c.txt".
std::string FilesUtility::FileRelativePath(std::string_view file1, std::string_view file2) {
    const std::vector<std::string> from = Segments(Full(file1));
    const std::vector<std::string> to = Segments(Full(file2));
    // The first file's folder is what the reference starts from.
    const size_t folderDepth = from.empty() ? 0 : from.size() - 1;
    size_t common = 0;
    // Stopping at the folder depth keeps the first file's own name out of the shared part, so the
    // same file given twice still yields its name.
    while (common < folderDepth && common < to.size() && from[common] == to[common]) {
        ++common;
    }
    std::string relative;
    for (size_t up = common; up < folderDepth; ++up) {
        relative += "../";
    }
    for (size_t part = common; part < to.size(); ++part) {
        relative += EscapeSegment(to[part]);
        if (part + 1 < to.size()) {
            relative += '/';
        }
    }
    return relative;
}

void FilesUtility::DeleteFile(std::string_view path) {
    if (IsFileExists(path)) {
        fs::remove(PathOf(path));
    }
}

void FilesUtility::DeleteDirectory(std::string_view path, bool includeRootDir) {
    const fs::path folder = PathOf(path);
    std::error_code error;
    // symlink_status looks at the path itself, so a link to a folder is left alone here, as are a
    // missing path and a plain file.
    if (!fs::is_directory(fs::symlink_status(folder, error))) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // A link goes as a link: what it points to is not ours to delete.
        if (entry.is_directory() && !entry.is_symlink()) {
            DeleteDirectory(entry.path().string(), true);
            continue;
        }
        std::error_code removal;
        // Windows refuses to delete a read-only file, so write permission is added first. The
        // outcome of this call is overwritten by the removal below, so only a failed removal is
        // logged.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow,
                        removal);
        fs::remove(entry.path(), removal);
        if (removal) {
            Engine::Log::Error("{}", removal.message());
        }
    }
    if (includeRootDir) {
        // This removes only an empty folder, so an entry that could not be deleted above makes it
        // fail and log as well.
        fs::remove(folder, error);
        if (error) {
            Engine::Log::Error("{}", error.message());
        }
    }
}

// Without `overwritten`, an existing target makes copy_file throw; CopyDirectory skips such a file
// instead.
void FilesUtility::CopyFile(std::string_view source, std::string_view dest, bool overwritten) {
    InsureDirectory(dest);
    fs::copy_file(PathOf(source), PathOf(dest),
                  overwritten ? fs::copy_options::overwrite_existing : fs::copy_options::none);
}

// Each nested call has its own try block, so a failure in a subfolder ends the copy of that
// subfolder and the caller goes on with the next one.
void FilesUtility::CopyDirectory(std::string_view source, std::string_view dest, bool overwritten,
                                 std::string_view searchPattern) {
    try {
        const fs::path from = PathOf(source);
        const fs::path to = PathOf(dest);
        fs::create_directories(to);
        for (const std::string& file :
             Game::FilesUtility::GetFiles(source, searchPattern, Game::SearchOption::TopDirectoryOnly)) {
            const fs::path target = to / fs::path(file).filename();
            // The choice is made here, so the copy below can always use overwrite_existing.
            if (overwritten || !fs::exists(target)) {
                fs::copy_file(file, target, fs::copy_options::overwrite_existing);
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.is_directory()) {
                CopyDirectory(entry.path().string(), (to / entry.path().filename()).string(), overwritten,
                              searchPattern);
            }
        }
    } catch (const std::exception& exception) {
        Engine::Log::Error("{}", exception.what());
    }
}

void FilesUtility::InsureDirectory(std::string_view path) {
    const fs::path parent = PathOf(path).parent_path();
    // A bare file name has an empty parent, for which there is no folder to make.
    if (!parent.empty() && !fs::is_directory(parent)) {
        fs::create_directories(parent);
    }
}

void FilesUtility::CreateDirectory(std::string_view path) {
    if (!IsDirectoryExists(path)) {
        fs::create_directories(PathOf(path));
    }
}

std::vector<std::string> FilesUtility::ReadAllLines(std::string_view path) {
    std::vector<std::string> lines;
    const std::string text = ReadAllText(path);
    size_t start = 0;
    // The strict bound keeps a final line break from adding an empty line, while blank lines in
    // between are kept: "a\r\n\r\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string FilesUtility::ReadAllText(std::string_view path) {
    return IsFileExists(path) ? Engine::Files::ReadText(PathOf(path)) : std::string();
}

Engine::Bytes FilesUtility::ReadAllBytes(std::string_view path) {
    return IsFileExists(path) ? Engine::Files::ReadBytes(PathOf(path)) : Engine::Bytes();
}

void FilesUtility::WriteAllText(std::string_view path, std::string_view text) {
    InsureDirectory(path);
    Engine::Files::Write(PathOf(path), text);
}

void FilesUtility::WriteAllLines(std::string_view path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    WriteAllText(path, text);
}

void FilesUtility::WriteAllBytes(std::string_view path, Engine::ByteView bytes) {
    InsureDirectory(path);
    Engine::Files::Write(PathOf(path), bytes);
}

bool FilesUtility::IsFileExists(std::string_view path) {
    return Engine::Files::IsFile(PathOf(path));
}

bool FilesUtility::IsDirectoryExists(std::string_view path) {
    return Engine::Files::IsFolder(PathOf(path));
}

std::string FilesUtility::GetDirectoryName(std::string_view path) {
    return Slashed(PathOf(Slashed(path)).parent_path().generic_string());
}

std::string FilesUtility::GetFileName(std::string_view path) {
    return PathOf(Slashed(path)).filename().string();
}

// The unit is matched exactly, so "KB" counts as bytes. A file of 1536 bytes gives 1 for "kb" and
// about 0.00146 for "mb".
float FilesUtility::GetFileSize(std::string_view path, std::string_view unit) {
    if (!IsFileExists(path)) {
        return 0.0f;
    }
    const auto bytes = static_cast<double>(fs::file_size(PathOf(path)));
    if (unit == "kb") {
        return static_cast<float>(std::trunc(bytes / 1024.0));
    }
    if (unit == "mb") {
        return static_cast<float>(bytes / 1024.0 / 1024.0);
    }
    return static_cast<float>(bytes);
}

std::vector<std::string> FilesUtility::GetFiles(std::string_view path, std::string_view searchPattern,
                                                SearchOption option) {
    std::vector<std::string> files =
        Game::FilesUtility::GetFiles(path, searchPattern,
                                     option == SearchOption::AllDirectories ? Game::SearchOption::AllDirectories
                                                                            : Game::SearchOption::TopDirectoryOnly);
    // Unified separators let the results go straight into GetL2RDirPath and GetR2LDirPath, which
    // look for "/" only.
    for (std::string& file : files) {
        file = Slashed(file);
    }
    return files;
}

// For "a/b/c/d", depth 2 gives "a/b", and depth 5 falls back to "a/b/c". A depth of 0 or less, or
// a path without "/", returns the path unchanged.
std::string FilesUtility::GetL2RDirPath(std::string_view path, int depth) {
    if (depth <= 0 || path.find('/') == std::string_view::npos) {
        return std::string(path);
    }
    size_t at = std::string_view::npos;
    for (int found = 0; found < depth; ++found) {
        const size_t next = path.find('/', at == std::string_view::npos ? 0 : at + 1);
        if (next == std::string_view::npos) {
            return std::string(path.substr(0, path.rfind('/')));
        }
        at = next;
    }
    return std::string(path.substr(0, at));
}

// Mirrors GetL2RDirPath from the other end: for "a/b/c/d", depth 1 gives "a/b/c", depth 2 gives
// "a/b", and depth 5 falls back to "a".
std::string FilesUtility::GetR2LDirPath(std::string_view path, int depth) {
    if (depth <= 0 || path.find('/') == std::string_view::npos) {
        return std::string(path);
    }
    size_t at = path.size();
    for (int found = 0; found < depth; ++found) {
        // With a "/" at index 0 nothing is left to search; at - 1 would wrap round to npos and
        // start again from the end.
        const size_t next = at == 0 ? std::string_view::npos : path.rfind('/', at - 1);
        if (next == std::string_view::npos) {
            return std::string(path.substr(0, path.find('/')));
        }
        at = next;
    }
    return std::string(path.substr(0, at));
}

std::string FilesUtility::GetR2LDirName(std::string_view path, int depth) {
    std::string folder = GetR2LDirPath(path, depth);
    const size_t last = folder.rfind('/');
    // With no "/", or only a leading one, the folder is returned whole, so "/a" keeps its slash.
    if (last == std::string::npos || last == 0) {
        return folder;
    }
    return folder.substr(last + 1);
}

TextEncoding FilesUtility::GetType(std::string_view fileName) {
    return GetTypeOfBytes(Engine::Files::ReadBytes(PathOf(fileName)));
}

TextEncoding FilesUtility::GetTypeOfBytes(Engine::ByteView bytes) {
    // The UTF-8 test runs before the length test, so even one or two bytes throw when they stop
    // inside a character. The length test keeps the reads of bytes[2] below in range.
    if (IsUTF8Bytes(bytes) || bytes.size() < 3) {
        return TextEncoding::UTF8;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF && bytes[2] == 0x00) {
        return TextEncoding::BigEndianUnicode;
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0x41) {
        return TextEncoding::Unicode;
    }
    return TextEncoding::UTF8;
}

// `expected` counts the bytes left in the current character including the one just read, so 1
// means that a new character starts next. A byte of 0xE4 sets it to 3, and two continuation bytes
// bring it back to 1.
bool FilesUtility::IsUTF8Bytes(Engine::ByteView bytes) {
    int expected = 1;
    for (const uint8_t byte : bytes) {
        if (expected == 1) {
            if (byte < 0x80) {
                continue;
            }
            expected = 0;
            // The leading one bits of the first byte give the length of the character: 0xE4 is
            // 11100100, so 3.
            for (uint8_t bits = byte; (bits & 0x80) != 0; bits = static_cast<uint8_t>(bits << 1)) {
                ++expected;
            }
            // One leading bit marks a continuation byte, which cannot start a character. 0xFE and
            // 0xFF have seven and eight, so a UTF-16 byte-order mark is turned down at its first
            // byte.
            if (expected == 1 || expected > 6) {
                return false;
            }
        } else {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --expected;
        }
    }
    if (expected > 1) {
        Engine::Throw("非预期的byte格式");
    }
    return true;
}

bool FilesUtility::TryDelBom(std::string_view path) {
    const Engine::Bytes bytes = ReadAllBytes(path);
    // A missing file reads as empty and ends here, and the size test keeps the comparison within
    // the bytes.
    if (bytes.size() < 3 || !std::equal(std::begin(kBom), std::end(kBom), bytes.begin())) {
        return false;
    }
    // The view skips the three mark bytes without a copy, so `bytes` has to live until the write
    // is done.
    Engine::Files::WriteAtomically(PathOf(path), Engine::ByteView(bytes).subspan(3));
    return true;
}

}  // namespace SrpEngine
