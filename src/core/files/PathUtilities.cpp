/*
 * Cuts, joins and converts paths as text; apart from the folder clearing at the end, nothing here
 * touches the disk. Functions that return a view point into the caller's text, which must outlive
 * the result. The trimming helpers come first because joining and the folder functions build on
 * them.
 */
#include "core/files/PathUtilities.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"

namespace Game {
namespace {

size_t FindSeparator(std::string_view path) {
    return path.find_first_of("/\\");
}

}  // namespace

std::string PathUtilities::ToUrl(std::string_view path) {
    std::string url(path);
    std::replace(url.begin(), url.end(), '\\', '/');
    return url;
}

std::string_view PathUtilities::RemoveEndSeparators(std::string_view path) {
    while (!path.empty() && IsSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return path;
}

std::string_view PathUtilities::RemoveStartSeparators(std::string_view path) {
    while (!path.empty() && IsSeparator(path.front())) {
        path.remove_prefix(1);
    }
    return path;
}

// Both sides are trimmed before the empty checks, so "a/" and "/b" give "a/b", and an empty first
// part with "/b" gives "b".
std::string PathUtilities::Open(std::string_view first, std::string_view second) {
    first = RemoveEndSeparators(first);
    second = RemoveStartSeparators(second);
    if (first.empty()) {
        return std::string(second);
    }
    if (second.empty()) {
        return std::string(first);
    }
    return std::string(first) + "/" + std::string(second);
}

std::string PathUtilities::FileToAssetPath(std::string_view path) {
    const std::string dataFolder = Engine::Application::PackageFolder().string();
    // The comparison is plain text, so case and separators must match the package folder's own.
    // The length check leaves the folder itself unchanged and keeps the substr below in range.
    if (!path.starts_with(dataFolder) || path.size() <= dataFolder.size()) {
        return std::string(path);
    }
    // The extra 1 skips the separator: with the folder "C:/Game", "C:/Game/ui/a.png" becomes
    // "Assets/ui/a.png".
    return "Assets/" + std::string(path.substr(dataFolder.size() + 1));
}

std::string PathUtilities::AssetToFilePath(std::string_view path) {
    constexpr std::string_view kAssets = "Assets/";
    std::string file = ToUrl(path);
    if (file.starts_with(kAssets)) {
        file = Open(Engine::Application::PackageFolder().string(), std::string_view(file).substr(kAssets.size()));
    }
    std::replace(file.begin(), file.end(), '/', '\\');
    return file;
}

// For "a\r\nb\n" the lines are "a", "b" and "". An empty text gives one empty line, so the result
// is never empty.
std::vector<std::string> PathUtilities::TextToLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '\r' && text[index] != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, index - start));
        // Steps over the second half of a "\r\n" pair, which would otherwise add an empty line.
        if (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n') {
            ++index;
        }
        start = index + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// "a/b/" gives "a". A path with a single part comes back as it is, so a loop that climbs with this
// must stop when nothing changes.
std::string_view PathUtilities::MoveUp(std::string_view path) {
    path = RemoveEndSeparators(path);
    const size_t last = path.find_last_of("/\\");
    return last == path.npos ? path : path.substr(0, last);
}

std::string_view PathUtilities::GetFirstFolder(std::string_view path) {
    path = RemoveStartSeparators(path);
    return path.substr(0, FindSeparator(path));
}

// "/a/b/c" gives "/b/c", with its leading separator; a path with no separator after its first part
// comes back whole, less any leading ones.
std::string_view PathUtilities::SkipFirstFolder(std::string_view path) {
    path = RemoveStartSeparators(path);
    const size_t first = FindSeparator(path);
    return first == path.npos ? path : path.substr(first);
}

// "a.tar.gz" gives "a". A dot in a folder name counts too, so "v1.2/a.txt" gives "v1".
std::string_view PathUtilities::RemoveAllExtension(std::string_view text) {
    return text.substr(0, text.find('.'));
}

void PathUtilities::DeleteAllFiles(std::string_view path) {
    const std::filesystem::path folder(path);
    // Collected first, because whether a running directory iterator notices deletions is
    // unspecified.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    for (const auto& entry : entries) {
        // The status of the link itself is asked for, so a link to a folder is removed as a link
        // and its target stays.
        std::filesystem::is_directory(std::filesystem::symlink_status(entry)) ? std::filesystem::remove_all(entry)
                                                                              : std::filesystem::remove(entry);
    }
}

std::string PathUtilities::ReplaceByIndex(std::string_view source, std::string_view replace, int32_t start,
                                          int32_t length) {
    if (start < 0 || length < 0) {
        Engine::Throw("ReplaceByIndex needs a start and a length of 0 or more, not {} and {}", start, length);
    }
    const std::u16string text = Engine::Text::ToUtf16(source);
    const size_t count = text.size();
    const size_t from = static_cast<size_t>(start);
    // Added as size_t, since two large int32_t values could overflow. For "abcdef" with start 2
    // and length 3, the head is "ab" and the tail "f". A start past the end keeps the whole source
    // and appends the replacement.
    const size_t end = from + static_cast<size_t>(length);
    const std::u16string head = from < count ? text.substr(0, from) : text;
    const std::u16string tail = end < count ? text.substr(end) : std::u16string();
    return Engine::Text::ToUtf8(head) + std::string(replace) + Engine::Text::ToUtf8(tail);
}

}  // namespace Game
