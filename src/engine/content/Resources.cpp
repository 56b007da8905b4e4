/*
 * Finds assets by name, first in the two bundles and then among the registered makers. The first
 * Load opens the built-in bundle, and Mount may put a packaged one before it. Bundles are searched
 * by path without extension, while makers are found by their lower-case name.
 */
#include "engine/content/Resources.h"

#include "engine/base/BuiltinFiles.h"
#include "engine/base/Text.h"
#include "engine/content/TextAsset.h"
#include "engine/scene/UnusedAssets.h"

namespace Engine {
namespace {

constexpr std::string_view kFolder = "resources/";

// Lets AssetBundle read the built-in files like any archive; the size limit is not applied.
class BuiltinArchive final : public Archive {
public:
    Bytes Read(const std::string& entry, size_t) override { return ToBytes(BuiltinFiles::Read(entry)); }
};

// Builds the index by hand: a document's type comes from its parsed JSON, and any other file
// counts as a TextAsset.
Ref<AssetBundle> OpenBuiltin() {
    BundleIndex index{"builtin"};
    for (const BuiltinFiles::File& file : BuiltinFiles::All()) {
        if (file.path.starts_with(kFolder)) {
            index.items.push_back({std::string(file.path), "",
                                   BundleIndex::IsDocument(file.path)
                                       ? BundleIndex::TypeOfDocument(file.path, Json::Parse(file.Contents()))
                                       : TypeOf<TextAsset>().Name()});
        }
    }
    return AssetBundle::Open(std::make_unique<BuiltinArchive>(), std::move(index));
}

Ref<Object> LoadByStem(AssetBundle& bundle, std::string_view name, const TypeInfo& type) {
    const std::string stem = fmt::format("{}{}", kFolder, name);
    for (const std::string_view path : bundle.GetAllAssetNames()) {
        // The name "ui/button" matches "resources/UI/Button.json". A match that gives no object of
        // the wanted type does not end the search, so files that differ only in extension can
        // serve different types.
        if (Text::EqualsIgnoreCase(path.substr(0, path.rfind('.')), stem)) {
            if (Ref<Object> object = bundle.LoadAsset(path, type)) {
                return object;
            }
        }
    }
    return nullptr;
}

}  // namespace

void Resources::Describe(TypeBuilder<Resources>& type) {
    type.Named("Engine.Resources");
    type.Static("Load", [](std::string_view name, const TypeInfo* wanted) {
        return Load(name, wanted ? *wanted : TypeOf<Object>());
    });
    type.Static<&UnusedAssets::Unload>("UnloadUnusedAssets");
}

Ref<Object> Resources::Load(std::string_view name, const TypeInfo& type) {
    auto& self = Service<Resources>();
    if (!self.builtin) {
        self.builtin = OpenBuiltin();
    }
    for (const Ref<AssetBundle>& bundle : {self.packaged, self.builtin}) {
        if (Ref<Object> object = bundle ? LoadByStem(*bundle, name, type) : nullptr) {
            return object;
        }
    }

    const auto found = self.provided.find(Text::ToLower(name));
    if (found == self.provided.end()) {
        return nullptr;
    }
    Provided& entry = found->second;
    // Only a weak reference is kept, so the maker runs again once its object is gone. It runs
    // before the type is checked, even if the result is then refused.
    if (!entry.made.Lock()) {
        entry.made = entry.make();
    }
    const Ref<Object>& object = entry.made.Lock();
    return object && object->Type().IsA(type) ? object : nullptr;
}

// Names are lowered here as in Load. Providing a name again replaces its maker and forgets the
// object made before.
void Resources::Provide(std::string_view name, std::function<Ref<Object>()> make) {
    Service<Resources>().provided[Text::ToLower(name)] = {std::move(make)};
}

// Without the file, whatever was mounted before stays in place.
void Resources::Mount(const Path& packageFolder) {
    if (const Path file = packageFolder / kPackageFile; Files::IsFile(file)) {
        Service<Resources>().packaged = AssetBundle::Open(std::make_unique<ZipReader>(file));
    }
}

}  // namespace Engine
