#pragma once

#include <vector>

#include "engine/content/AssetBundle.h"

namespace Engine {

/// Turns a bundle's documents into objects; docs/content.md describes them. One loader serves a load together with
/// all that it refers to, and when any of that fails it destroys everything that it made and throws.
class DocumentLoader {
public:
    static constexpr size_t kMaxDocumentSize = 32 << 20;
    static constexpr size_t kMaxBlobSize = 256 << 20;

    static Ref<Object> LoadAsset(AssetBundle& bundle, AssetBundle::Item& item);

    /// The scene's root objects, as templates.
    static std::vector<Ref<GameObject>> BuildScene(AssetBundle& bundle, AssetBundle::Item& item);

private:
    class Document;

    DocumentLoader() = default;
    ~DocumentLoader();

    Object& Load(AssetBundle& bundle, AssetBundle::Item& item);
    void Commit();

    std::vector<Ref<Object>> made;
    size_t nodeCount = 0;
    int depth = 0;
};

}  // namespace Engine
