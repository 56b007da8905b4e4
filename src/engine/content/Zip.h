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

/// An open zip file. Opening reads only its directory; each entry is checked against its CRC when read.
class ZipReader final : public Archive {
public:
    explicit ZipReader(const Path& path);
    explicit ZipReader(Bytes contents);

    Bytes Read(const std::string& entry, size_t sizeLimit) override;

private:
    Bytes memory;
    std::unique_ptr<zip, void (*)(zip*)> archive;
};

/// Makes a zip file. The same entries always give the same bytes.
class ZipWriter {
public:
    void Add(std::string name, Bytes contents, bool compress);

    /// Throws when the file cannot be written or a name was added twice.
    void Write(const Path& path) const;

private:
    struct Entry {
        std::string name;
        Bytes contents;
        bool compress;
    };

    std::deque<Entry> entries;
};

}  // namespace Engine
