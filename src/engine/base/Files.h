#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bytes.h"

namespace Engine {

using Path = std::filesystem::path;

/// A file being written. Every failure throws an Error that names the file and the cause.
class FileWriter {
public:
    enum class Mode { Replace, Append };

    explicit FileWriter(Path path, Mode mode = Mode::Replace);

    void Write(ByteView data);
    void Flush();

    /// Returns once what was written is on the disk.
    void Sync();

    /// Reports the errors that the destructor would swallow. Closing twice does nothing.
    void Close();

private:
    std::FILE* Stream() const;
    void Check(bool succeeded) const;

    Path path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream;
};

/// Whole-file operations. Failures throw an Error that names the file and the cause.
namespace Files {

/// These two never throw.
bool IsFile(const Path& path);
bool IsFolder(const Path& path);

Bytes ReadBytes(const Path& path);
std::string ReadText(const Path& path);
/// The whole file when it holds at most `sizeLimit` bytes, else nothing; fails as ReadBytes does.
std::optional<Bytes> ReadBytesUpTo(const Path& path, size_t sizeLimit);

/// Writes in place, making the folder when it is missing.
void Write(const Path& path, ByteView data);
void Write(const Path& path, std::string_view text);

/// Writes aside and renames: whenever the process dies, the file is the old one or the new one.
void WriteAtomically(const Path& path, ByteView data);
void WriteAtomically(const Path& path, std::string_view text);

void MakeParentFolder(const Path& path);

/// Deletes, below the folder, the files that WriteAtomically left aside when its process died in the middle of a
/// write, unless that process still runs. Links are not followed. Never throws; gives the number deleted.
int SweepAsideFiles(const Path& folder);

/// The files below a folder, as sorted paths relative to it with "/" between the parts; none for a missing folder.
std::vector<std::string> ListRecursively(const Path& folder);

/// True when a name from outside can be joined to a folder without leaving it: it is not empty or absolute, and has
/// no ".." part and no NUL. A backslash counts as a separator.
bool StaysInside(std::string_view relativePath);

}  // namespace Files
}  // namespace Engine
