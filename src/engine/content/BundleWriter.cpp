/*
 * Collects archive entries and the index rows that describe them, then writes both as one file.
 * The three public methods for assets go through Add, which keeps archive and index in step. Blobs
 * bypass the index and are reached only through the value AddBlob returns, so that value has to go
 * into a document added afterwards.
 */
#include "engine/content/BundleWriter.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "engine/content/TextAsset.h"

namespace Engine {
namespace {

/// Below this, setting up the inflater costs more than the bytes saved are worth.
constexpr size_t kSmallestCompressed = 8192;

}  // namespace

void BundleWriter::AddDocument(std::string_view path, const Json& document) {
    Add({Text::ToLower(path), "", BundleIndex::TypeOfDocument(path, document)}, ToBytes(document.Dump()));
}

void BundleWriter::AddSubAsset(std::string_view path, std::string subName, const Json& document) {
    Add({Text::ToLower(path), std::move(subName), BundleIndex::TypeOfDocument("", document)}, ToBytes(document.Dump()));
}

void BundleWriter::AddTextAsset(std::string_view path, Bytes contents) {
    Add({Text::ToLower(path), "", TypeOf<TextAsset>().Name()}, std::move(contents));
}

Json BundleWriter::AddBlob(ByteView contents) {
    // Numbered in order of adding: the first call returns {"blob": "blobs/0"}.
    const std::string entry = fmt::format("blobs/{}", blobCount++);
    zip.Add(entry, Bytes(contents.begin(), contents.end()), contents.size() >= kSmallestCompressed);
    return Json::Object({{"blob", entry}});
}

void BundleWriter::Add(BundleIndex::Item item, Bytes contents) {
    // Size and entry name are taken before `contents` and `item` are moved from.
    const bool compress = contents.size() >= kSmallestCompressed;
    zip.Add(item.ArchiveEntry(), std::move(contents), compress);
    index.items.push_back(std::move(item));
}

void BundleWriter::Write(const Path& file) && {
    // Sorts by path with the main asset ahead of its sub-assets, which keep the order they were
    // added in. The index is dumped only after this.
    std::stable_sort(index.items.begin(), index.items.end(), [](const auto& a, const auto& b) {
        return a.path != b.path ? a.path < b.path : a.subName.empty() && !b.subName.empty();
    });
    zip.Add(std::string(BundleIndex::kEntryName), ToBytes(index.Dump()), false);
    zip.Write(file);
}

}  // namespace Engine
