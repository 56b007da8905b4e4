#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"

namespace Engine {

/// A bundle's table of contents, stored as its entry "index.json".
struct BundleIndex {
    /// A main asset or one of its sub-assets. Its archive entry holds a JSON document, or a text asset's own bytes.
    struct Item {
        std::string ArchiveEntry() const { return subName.empty() ? path : path + "#" + subName; }

        std::string path;     ///< The full path of the source file, such as "assets/ui/main.prefab".
        std::string subName;  ///< Empty for the main asset, which comes before its sub-assets.
        std::string type;     ///< A registered name, or kSceneType.
    };

    static constexpr std::string_view kEntryName = "index.json";
    static constexpr std::string_view kSceneType = "Engine.Scene";

    /// True for the files that people write as JSON documents: ".prefab", ".scene", ".asset" and ".mat".
    static bool IsDocument(std::string_view path);

    /// The type of a document: by the file name for templates and scenes, else what its "type" field says.
    static std::string TypeOfDocument(std::string_view path, const Json& document);

    static BundleIndex Parse(std::string_view text);
    std::string Dump() const;

    std::string name;
    std::vector<Item> items;
};

}  // namespace Engine
