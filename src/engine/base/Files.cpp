/*
 * Reads and writes whole files through POSIX and stdio calls and turns failures into an Error. An
 * atomic write fills a file beside the target, named after the process, syncs it and renames it
 * over the target. SweepAsideFiles later parses such names to find the leftovers of processes that
 * have ended, so AsideOf and WriterOf must agree on the form of the name.
 */
#include "engine/base/Files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

[[noreturn]] void Fail(std::string_view action, const Path& path, std::error_code cause) {
    Throw("Cannot {} \"{}\": {}", action, path.string(), cause.message());
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

Path AsideOf(const Path& path) {
    // The aside file shares the target's folder because a rename cannot cross file systems. For
    // process 1234, "save.dat" becomes ".save.dat.1234.tmp".
    return path.parent_path() / fmt::format(".{}.{}.tmp", path.filename().string(), getpid());
}

/// The process that wrote an aside file ".NAME.PID.tmp", or 0 when the name is no such file's.
pid_t WriterOf(std::string_view fileName) {
    constexpr std::string_view kSuffix = ".tmp";
    if (!fileName.starts_with('.') || !fileName.ends_with(kSuffix)) {
        return 0;
    }
    fileName.remove_suffix(kSuffix.size());
    const size_t dot = fileName.rfind('.');
    // With the suffix cut, ".save.dat.1234" splits at its last dot. A dot at 0, as in ".1234",
    // means that no name stands before the number.
    if (dot == 0 || dot == fileName.npos) {
        return 0;
    }
    const std::string_view digits = fileName.substr(dot + 1);
    // At most nine digits keep the value within a 32-bit pid_t.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != digits.npos) {
        return 0;
    }
    return static_cast<pid_t>(Text::ParseLong(digits).value_or(0));
}

bool Runs(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but may
    // not be signalled.
    return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM;
}

/// One open, one status and one read for a whole file: loading starts with many small files.
template <class Container>
std::optional<Container> ReadWhole(const Path& path, size_t sizeLimit = SIZE_MAX) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        Fail("read", path, LastError());
    }
    const ScopeGuard closing([file] { close(file); });
    struct stat status {};
    if (fstat(file, &status) != 0) {
        Fail("read", path, LastError());
    }
    // Opening a folder read-only succeeds, so the kind has to be tested here.
    if (!S_ISREG(status.st_mode)) {
        Fail("read", path,
             std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::not_supported));
    }
    const auto size = static_cast<size_t>(status.st_size);
    if (size > sizeLimit) {
        return std::nullopt;
    }
    Container contents(size, 0);
    size_t filled = 0;
    while (filled < size) {
        const ssize_t count = read(file, contents.data() + filled, size - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            Fail("read", path, LastError());
        }
        // The file shrank after fstat; the resize below cuts the unfilled tail.
        if (count == 0) {
            break;
        }
        filled += static_cast<size_t>(count);
    }
    contents.resize(filled);
    return contents;
}

}  // namespace

FileWriter::FileWriter(Path path, Mode mode)
    : path(std::move(path)), stream(std::fopen(this->path.c_str(), mode == Mode::Append ? "abe" : "wbe"), std::fclose) {
    Check(stream != nullptr);
}

void FileWriter::Write(ByteView data) {
    // Empty data skips fwrite, and with it the check for a closed stream.
    Check(data.empty() || std::fwrite(data.data(), 1, data.size(), Stream()) == data.size());
}

void FileWriter::Flush() {
    Check(std::fflush(Stream()) == 0);
}

void FileWriter::Sync() {
    // fdatasync covers only what has reached the kernel, so stdio's buffer is flushed first.
    Flush();
    Check(fdatasync(fileno(Stream())) == 0);
}

void FileWriter::Close() {
    // The pointer is released before fclose runs, so the destructor cannot close it again even
    // when fclose reports an error.
    Check(!stream || std::fclose(stream.release()) == 0);
}

std::FILE* FileWriter::Stream() const {
    if (!stream) {
        Fail("write", path, std::make_error_code(std::errc::bad_file_descriptor));
    }
    return stream.get();
}

void FileWriter::Check(bool succeeded) const {
    if (!succeeded) {
        Fail("write", path, LastError());
    }
}

namespace Files {

bool IsFile(const Path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool IsFolder(const Path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

Bytes ReadBytes(const Path& path) {
    // With the default limit of SIZE_MAX no size is too large, so the optional holds a value.
    return *ReadWhole<Bytes>(path);
}

std::string ReadText(const Path& path) {
    return *ReadWhole<std::string>(path);
}

std::optional<Bytes> ReadBytesUpTo(const Path& path, size_t sizeLimit) {
    return ReadWhole<Bytes>(path, sizeLimit);
}

void Write(const Path& path, ByteView data) {
    MakeParentFolder(path);
    FileWriter writer(path);
    writer.Write(data);
    writer.Close();
}

void Write(const Path& path, std::string_view text) {
    Write(path, AsBytes(text));
}

void WriteAtomically(const Path& path, ByteView data) {
    MakeParentFolder(path);
    const Path aside = AsideOf(path);
    std::error_code error;
    // Declared before the writer, so on a failure the writer closes the file before this removes
    // it.
    ScopeGuard cleanUp([&] { std::filesystem::remove(aside, error); });

    FileWriter writer(aside);
    writer.Write(data);
    // Without the sync, a power loss after the rename could leave the new name on incomplete data.
    writer.Sync();
    writer.Close();
    std::filesystem::rename(aside, path, error);
    if (error) {
        Fail("write", path, error);
    }
    cleanUp.Dismiss();
}

void WriteAtomically(const Path& path, std::string_view text) {
    WriteAtomically(path, AsBytes(text));
}

void MakeParentFolder(const Path& path) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    if (error) {
        Fail("make the folder", path.parent_path(), error);
    }
}

int SweepAsideFiles(const Path& folder) {
    int deleted = 0;
    std::error_code error;
    // The first iteration error ends the sweep, and the count so far is returned; a missing folder
    // gives 0.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const pid_t writer = WriterOf(entry->path().filename().string());
        std::error_code ignored;
        if (writer != 0 && entry->symlink_status(ignored).type() == std::filesystem::file_type::regular &&
            !Runs(writer) && std::filesystem::remove(entry->path(), ignored)) {
            ++deleted;
        }
    }
    return deleted;
}

std::vector<std::string> ListRecursively(const Path& folder) {
    std::vector<std::string> paths;
    if (IsFolder(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path().lexically_relative(folder).generic_string());
            }
        }
    }
    // Directory iteration has no set order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool StaysInside(std::string_view relativePath) {
    const auto parts = Text::Split(relativePath, "/\\");
    // An empty first part means an empty name or a leading separator. Only a whole ".." part is
    // refused: "a..b" passes, while "a/../b" fails even though it would end up inside.
    return !parts.front().empty() && relativePath.find('\0') == relativePath.npos &&
           std::find(parts.begin(), parts.end(), "..") == parts.end();
}

}  // namespace Files
}  // namespace Engine
