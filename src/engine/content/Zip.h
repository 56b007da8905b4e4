#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/base/Files.h"

struct zip;

namespace Engine {

/// A set of named entries to read from. Failures throw.
class Archive {
public:
    virtual ~Archive() = default;

    /// An entry larger than `sizeLimit` bytes is an error.
    virtual Bytes Read(const std::string& entry, size_t sizeLimit) = 0;
};

/// An open zip file. Opening reads a small file whole and of a larger one only its directory; each entry is checked
/// against its CRC when read.
class ZipReader final : public Archive {
public:
    explicit ZipReader(const Path& path);
    explicit ZipReader(Bytes contents);

    Bytes Read(const std::string& entry, size_t sizeLimit) override;

    /// For unpacking a whole archive: its entries in stored order, their names as stored (UTF-8).
    size_t EntryCount() const;
    std::string EntryName(size_t index) const;

    /// Opens encrypted entries with it from now on; empty opens none.
    void SetPassword(const std::string& password);

    /// Copies the entry into the file, replacing it, through a piece of `pieceSize` bytes. A damaged entry throws
    /// once the file holds what came before the damage.
    void Extract(size_t index, const Path& target, size_t pieceSize);

private:
    Bytes memory;
    std::unique_ptr<zip, void (*)(zip*)> archive;
};

/// Makes a zip file. The same entries always give the same bytes.
class ZipWriter {
public:
    void Add(std::string name, Bytes contents, bool compress);

    /// An entry read from `source` as the archive is written, deflated at `level` (0 to 9), stamped `modified`
    /// (seconds since the epoch, local time in the archive).
    void AddFile(std::string name, Path source, int level, int64_t modified);

    /// Protects every entry with the format's traditional encryption.
    void SetPassword(std::string newPassword) { password = std::move(newPassword); }

    /// Throws when the file cannot be written or a name was added twice.
    void Write(const Path& path) const;

private:
    struct Entry {
        std::string name;
        Bytes contents;
        bool compress;
        Path source;  ///< When set, the contents come from this file.
        int level = 6;
        int64_t modified = -1;  ///< Below 0: the fixed date that keeps packing reproducible.
    };

    std::string password;
    std::deque<Entry> entries;
};

}  // namespace Engine
