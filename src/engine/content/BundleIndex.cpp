#include "engine/content/BundleIndex.h"

#include "engine/base/JsonCursor.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

constexpr int kFormatVersion = 1;

}  // namespace

bool BundleIndex::IsDocument(std::string_view path) {
    const std::string extension = Text::ToLower(path.substr(std::min(path.rfind('.'), path.size())));
    return extension == ".prefab" || extension == ".scene" || extension == ".asset" || extension == ".mat";
}

std::string BundleIndex::TypeOfDocument(std::string_view path, const Json& document) {
    const std::string lowered = Text::ToLower(path);
    if (lowered.ends_with(".prefab")) {
        return "Engine.GameObject";
    }
    return lowered.ends_with(".scene") ? std::string(kSceneType) : JsonCursor(document)["type"].Text();
}

BundleIndex BundleIndex::Parse(std::string_view text) {
    const Json document = Json::Parse(text);
    const JsonCursor root(document);
    if (root["format"].Int() != kFormatVersion) {
        root["format"].Fail("only format {} can be read", kFormatVersion);
    }
    BundleIndex index{root["name"].Text()};
    index.items.reserve(root["assets"].Size());
    root["assets"].ForEachElement([&](const JsonCursor& item) {
        index.items.push_back({item.At(0).Text(), item.Size() > 2 ? item.At(2).Text() : "", item.At(1).Text()});
    });
    return index;
}

std::string BundleIndex::Dump() const {
    Json::Array assets;
    for (const Item& item : items) {
        Json& row = assets.emplace_back(Json::Array{item.path, item.type});
        if (!item.subName.empty()) {
            row.Append(item.subName);
        }
    }
    return Json::Object({{"format", kFormatVersion}, {"name", name}, {"assets", std::move(assets)}}).Dump();
}

}  // namespace Engine
