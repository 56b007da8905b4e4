/*
 * Reads and writes zip archives through libzip and turns its error codes into exceptions. A reader
 * opens its archive from memory or from the file, then reads entries by name or unpacks them by
 * index. A writer only collects entries until Write hands them to libzip, which produces the file
 * when the archive is closed.
 */
#include "engine/content/Zip.h"

#include <algorithm>

#include <zip.h>

#include "engine/base/Error.h"
#include "engine/base/FunctionRef.h"

namespace Engine {
namespace {

using ZipHandle = std::unique_ptr<zip_t, void (*)(zip_t*)>;

/// 1 January 1980, the first day that the format can name.
constexpr zip_uint16_t kFixedDosDate = 1 << 5 | 1;

// Holds an error for calls made before there is an archive to keep it, and frees the message text
// that libzip may attach.
class ZipError {
public:
    ZipError() { zip_error_init(&error); }
    ZipError(const ZipError&) = delete;
    ~ZipError() { zip_error_fini(&error); }

    zip_error_t error;
};

// A successful open passes the source to the archive; after a failure it still belongs to this
// function, which frees it. The handle's deleter is zip_discard, so an archive dropped by an
// exception is abandoned without writing its changes.
ZipHandle Open(int flags, FunctionRef<zip_source_t*(zip_error_t*)> makeSource) {
    ZipError failure;
    zip_source_t* source = makeSource(&failure.error);
    zip_t* archive = source ? zip_open_from_source(source, flags, &failure.error) : nullptr;
    if (!archive) {
        zip_source_free(source);
        Throw("{}", zip_error_strerror(&failure.error));
    }
    return {archive, zip_discard};
}

/// Opens an entry for reading, or gives null. An entry of a method that this libzip lacks is refused before it is
/// opened: opening one leaks the layers that libzip has stacked by then.
zip_file_t* OpenEntry(zip_t* archive, const zip_stat_t& stat) {
    // A method that the entry's data does not state passes as known, and the real open then has to
    // judge it.
    const bool compressionKnown = (stat.valid & ZIP_STAT_COMP_METHOD) == 0 ||
                                  zip_compression_method_supported(static_cast<zip_int32_t>(stat.comp_method), 0);
    const bool encryptionKnown =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || zip_encryption_method_supported(stat.encryption_method, 0);
    if (!compressionKnown || !encryptionKnown) {
        // Setting the archive's error by hand lets callers report this refusal through
        // zip_strerror, like a failure of libzip's own.
        zip_error_set(zip_get_error(archive), compressionKnown ? ZIP_ER_ENCRNOTSUPP : ZIP_ER_COMPNOTSUPP, 0);
        return nullptr;
    }
    return zip_fopen_index(archive, stat.index, 0);
}

zip_file_t* OpenEntry(zip_t* archive, zip_uint64_t index) {
    zip_stat_t stat;
    return zip_stat_index(archive, index, 0, &stat) == 0 ? OpenEntry(archive, stat) : nullptr;
}

ZipHandle OpenFile(const Path& path, int flags) {
    return Open(flags, [&](zip_error_t* error) { return zip_source_file_create(path.c_str(), 0, -1, error); });
}

// The 0 tells libzip not to free the buffer. It is not copied either, so `memory` must outlive the
// archive and stay unchanged.
ZipHandle OpenMemory(const Bytes& memory) {
    return Open(ZIP_RDONLY,
                [&](zip_error_t* error) { return zip_source_buffer_create(memory.data(), memory.size(), 0, error); });
}

/// A file up to this size is read whole when opened, so that each entry costs no seek or read of its own; a larger
/// one is read entry by entry.
constexpr uintmax_t kWholeFileLimit = 1 << 20;

// An empty result makes the constructor open the file by its path instead.
Bytes SmallFile(const Path& path) {
    try {
        return Files::ReadBytesUpTo(path, kWholeFileLimit).value_or(Bytes());
    } catch (const Error&) {
        // Opening it entry by entry tells what is wrong with it.
        return Bytes();
    }
}

}  // namespace

// `memory` is declared before `archive`, so it is filled before the archive opens on it and
// destroyed after the archive is gone. Keep that order.
ZipReader::ZipReader(const Path& path)
    : memory(SmallFile(path)), archive(memory.empty() ? OpenFile(path, ZIP_RDONLY) : OpenMemory(memory)) {}

ZipReader::ZipReader(Bytes contents) : memory(std::move(contents)), archive(OpenMemory(memory)) {}

Bytes ZipReader::Read(const std::string& entry, size_t sizeLimit) {
    zip_stat_t stat;
    // The name is compared with the stored bytes, without any conversion and with case counting.
    if (zip_stat(archive.get(), entry.c_str(), ZIP_FL_ENC_RAW, &stat) != 0) {
        Throw("the entry \"{}\" is missing", entry);
    }
    // Checking the stated size first refuses a large entry before any memory is taken for it.
    if (stat.size > sizeLimit) {
        Throw("the entry \"{}\" is larger than {} bytes", entry, sizeLimit);
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(OpenEntry(archive.get(), stat), zip_fclose);
    if (!file) {
        Throw("the entry \"{}\" cannot be read: {}", entry, zip_strerror(archive.get()));
    }

    // The stated size may lie, so memory grows with what really comes. Reading past the end checks the CRC.
    constexpr size_t kPiece = 4 << 20;
    Bytes contents;
    // Each round asks for up to one byte more than is stated. For a stated size of 10 it asks for
    // 11, gets 10, and asks once more; the count of 0 then confirms the end. If 11 bytes come, the
    // loop stops and the size check below throws.
    for (zip_int64_t count = 1; count > 0 && contents.size() <= stat.size;) {
        const size_t filled = contents.size();
        contents.resize(filled + std::min(kPiece, stat.size - filled + 1));
        count = zip_fread(file.get(), contents.data() + filled, contents.size() - filled);
        if (count < 0) {
            Throw("the entry \"{}\" is damaged: {}", entry, zip_file_strerror(file.get()));
        }
        contents.resize(filled + static_cast<size_t>(count));
    }
    if (contents.size() != stat.size) {
        Throw("the entry \"{}\" is damaged: its size is not the stated one", entry);
    }
    return contents;
}

size_t ZipReader::EntryCount() const {
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    return count < 0 ? 0 : static_cast<size_t>(count);
}

std::string ZipReader::EntryName(size_t index) const {
    // A name not marked as UTF-8 may be converted here, so the result can differ from the stored
    // bytes that Read compares.
    const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (!name) {
        Throw("the entry {} has no name: {}", index, zip_strerror(archive.get()));
    }
    return name;
}

void ZipReader::SetPassword(const std::string& password) {
    zip_set_default_password(archive.get(), password.empty() ? nullptr : password.c_str());
}

void ZipReader::Extract(size_t index, const Path& target, size_t pieceSize) {
    // The entry is opened before the writer is made, so one that cannot be opened leaves the
    // target untouched.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(OpenEntry(archive.get(), index), zip_fclose);
    if (!file) {
        Throw("the entry {} cannot be read: {}", EntryName(index), zip_strerror(archive.get()));
    }
    FileWriter writer(target);
    // A piece of 0 bytes would read nothing and look like the end of the entry, so at least 1 is
    // used.
    Bytes piece(std::max<size_t>(pieceSize, 1));
    for (;;) {
        const zip_int64_t count = zip_fread(file.get(), piece.data(), piece.size());
        if (count < 0) {
            Throw("the entry {} is damaged: {}", EntryName(index), zip_file_strerror(file.get()));
        }
        if (count == 0) {
            break;
        }
        writer.Write(ByteView(piece).first(static_cast<size_t>(count)));
    }
    writer.Close();
}

// The empty source path marks the contents as held in memory; the level and the fixed date keep
// their defaults.
void ZipWriter::Add(std::string name, Bytes contents, bool compress) {
    entries.push_back({std::move(name), std::move(contents), compress, {}});
}

// A level of 0 or less stores the file uncompressed, and 12 becomes 9. The source is read only
// during Write, so it must still exist then.
void ZipWriter::AddFile(std::string name, Path source, int level, int64_t modified) {
    entries.push_back({std::move(name), {}, level > 0, std::move(source), std::clamp(level, 0, 9), modified});
}

// The sources borrow the entries' bytes and are read in zip_close, so the entries must stay
// unchanged until it returns. ZIP_TRUNCATE ignores what an existing file holds.
void ZipWriter::Write(const Path& path) const {
    Files::MakeParentFolder(path);
    ZipHandle archive = OpenFile(path, ZIP_CREATE | ZIP_TRUNCATE);
    for (const Entry& entry : entries) {
        zip_source_t* source = entry.source.empty()
                                   ? zip_source_buffer(archive.get(), entry.contents.data(), entry.contents.size(), 0)
                                   : zip_source_file(archive.get(), entry.source.c_str(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive.get(), entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A name added twice fails here, since zip_file_add is not told to overwrite. The archive
        // takes the source only on success, so a failed one is freed.
        if (index < 0) {
            zip_source_free(source);
            Throw("Cannot add \"{}\" to \"{}\": {}", entry.name, path.string(), zip_strerror(archive.get()));
        }
        zip_set_file_compression(archive.get(), index, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 static_cast<zip_uint32_t>(entry.level));
        if (entry.modified < 0) {
            zip_file_set_dostime(archive.get(), index, 0, kFixedDosDate, 0);
        } else {
            zip_file_set_mtime(archive.get(), index, static_cast<time_t>(entry.modified), 0);
        }
        if (!password.empty() &&
            zip_file_set_encryption(archive.get(), index, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) {
            Throw("Cannot protect \"{}\" in \"{}\": {}", entry.name, path.string(), zip_strerror(archive.get()));
        }
    }
    // A failed close leaves the archive open, so its message can still be read before the deleter
    // discards it.
    if (zip_close(archive.get()) != 0) {
        Throw("Cannot write \"{}\": {}", path.string(), zip_strerror(archive.get()));
    }
    // A successful close has already freed the archive; letting the deleter run as well would free
    // it twice.
    static_cast<void>(archive.release());
}

}  // namespace Engine
