/*
 * Builds live objects from the JSON documents and text files in a bundle. One DocumentLoader
 * serves one whole load, including the assets that references pull in from other documents and
 * bundles; they share its depth, its object budget and its list `made`. For each document, the
 * nodes, components and main asset are made first, then their fields are read, which may load
 * further documents, and then OnLoaded runs. Commit activates the assets at the end. If anything
 * throws before that, the destructor destroys what was made.
 */
#include "engine/content/DocumentLoader.h"

#include "engine/base/ScopeGuard.h"
#include "engine/content/Resources.h"
#include "engine/content/TextAsset.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace Engine {
namespace {

// Templates nest, so a few small documents could otherwise ask for a billion nodes or an endless stack.
constexpr size_t kMaxNodes = 200'000;
// Counts documents open inside one another: with `depth` starting at 0, the 32nd still loads and
// the 33rd is refused.
constexpr int kMaxReferenceDepth = 32;

constexpr std::string_view kBuiltinBundle = "builtin";

// Counts the node itself and its whole subtree, which is what a copy of it costs.
size_t CountNodes(const Transform& node) {
    size_t count = 1;
    for (const Transform* child : node.Children()) {
        count += CountNodes(*child);
    }
    return count;
}

/// A reference to a scene object may stand for one of its components.
Object* AsType(Object* object, const TypeInfo& type) {
    // Null stays null and a fitting object passes through. Otherwise only a GameObject can still
    // help, by a component of the wanted type; anything else gives null, which the caller reports.
    if (!object || object->Type().IsA(type)) {
        return object;
    }
    const auto* node = dynamic_cast<GameObject*>(object);
    return node ? node->GetComponent(type) : nullptr;
}

int ReadLayer(const JsonCursor& json) {
    // A layer is either a number from 0 to kCount - 1 or a name, which must be known.
    if (!json.IsText()) {
        return static_cast<int>(json.Integer(0, Layers::kCount - 1));
    }
    const int layer = Layers::NameToLayer(json.Text());
    if (layer < 0) {
        json.Fail("there is no layer \"{}\"", json.Text());
    }
    return layer;
}

template <class T>
T ReadValue(const JsonCursor& json) {
    T value;
    ReadStored(value, json);
    return value;
}

Vector3 ReadFiniteVector(const JsonCursor& json) {
    const auto vector = ReadValue<Vector3>(json);
    // One test covers all three: a NaN stays NaN in the sum, and an infinity leaves it infinite
    // or, against its opposite, NaN.
    if (!std::isfinite(vector.x + vector.y + vector.z)) {
        json.Fail("expected finite numbers");
    }
    return vector;
}

/// Runs `read`, putting the file's name in front of any failure.
template <class Read>
decltype(auto) InFile(const BundleIndex::Item& item, Read&& read) {
    // Loads nest, so prefixes pile up from the outside in: a broken material used by a prefab
    // reads "prefab: material: message". The return type keeps a reference a reference, which Load
    // relies on.
    try {
        return read();
    } catch (const std::exception& error) {
        Throw("{}: {}", item.ArchiveEntry(), error.what());
    }
}

}  // namespace

/// One document. Its objects are all made before any field is read, so that they can refer to each other.
class DocumentLoader::Document final : public ReferenceResolver {
public:
    Document(DocumentLoader& loader, AssetBundle& bundle, const BundleIndex::Item& item)
        : loader(loader),
          bundle(bundle),
          json(Json::Parse(AsText(Read(bundle, item.ArchiveEntry(), kMaxDocumentSize)))) {}

    static Bytes Read(AssetBundle& bundle, const std::string& entry, size_t sizeLimit) {
        // Also reached by blobs and by documents that a reference pulls in, so an unloaded bundle
        // is reported here rather than through a null archive.
        if (!bundle.archive) {
            Throw("its bundle has been unloaded");
        }
        return bundle.archive->Read(entry, sizeLimit);
    }

    JsonCursor Root() const { return JsonCursor(json); }

    GameObject& MakeRoot(const JsonCursor& node, std::string_view defaultName) {
        // The node and its children are complete before the root joins `roots`, where FindLocal
        // searches.
        return *roots.emplace_back(&MakeNode(node, nullptr, defaultName));
    }

    Asset& MakeAsset(const TypeInfo& type, const JsonCursor& fields) {
        auto& asset = static_cast<Asset&>(Service<ObjectStore>().Make(type));
        // Entered in `made` first, so a failure in any later step still leads to its destruction.
        // Used both for a document's main asset and for assets written in place.
        loader.made.emplace_back(asset);
        bundle.Own(asset);
        AddPending(asset, fields);
        return asset;
    }

    void ReadFields() {
        // By index: an asset written in place joins the list while it is walked.
        for (size_t i = 0; i < pending.size(); ++i) {
            // A copy, because reading the fields can append to `pending` and move its elements.
            const Pending entry = pending[i];
            ReadStoredFields(*entry.object, entry.fields, *this);
        }
        // Assets first, the innermost first, so that whatever uses one finds it whole.
        for (auto entry = pending.rbegin(); entry != pending.rend(); ++entry) {
            if (dynamic_cast<Asset*>(entry->object)) {
                Finish(*entry);
            }
        }
        for (const Pending& entry : pending) {
            if (!dynamic_cast<Asset*>(entry.object)) {
                Finish(entry);
            }
        }
    }

    Object& Resolve(const JsonCursor& reference, const TypeInfo& type) override {
        // An object in place of a text describes a new asset that belongs to this document. Its
        // type may be left out when the field's own type can be created; otherwise "type" has to
        // name one that fits the field.
        if (reference.IsObject() && type.IsA(TypeOf<Asset>())) {
            const bool named = reference.Find("type") || !type.traits.newObject;
            return MakeAsset(named ? Service<TypeRegistry>().Read(reference["type"], type) : type, reference);
        }
        const std::string_view text = reference.Text();
        // A leading "#" looks inside this document, any other text among assets. AsType then picks
        // the component if the field wants one and a GameObject was found.
        Object* found = AsType(text.starts_with('#') ? FindLocal(text.substr(1)) : FindAsset(reference, type), type);
        if (!found) {
            reference.Fail("\"{}\" names no {}", text, type.Name());
        }
        return *found;
    }

    Bytes ReadBlob(const JsonCursor& name) override { return Read(bundle, name.Text(), kMaxBlobSize); }

private:
    // An object that still needs its fields read and OnLoaded called, with the place in the
    // document that describes it. Components and assets are entered, GameObjects are not, as their
    // fields are read at once.
    struct Pending {
        Object* object;
        JsonCursor fields;
    };

    // Reports a failure in OnLoaded at the place in the document where the object is described.
    static void Finish(const Pending& entry) {
        try {
            entry.object->OnLoaded();
        } catch (const std::exception& error) {
            entry.fields.Fail("{}", error.what());
        }
    }

    void AddPending(Object& object, const JsonCursor& fields) {
        pending.push_back({&object, fields});
        // Components share one set of ids with the scene objects. An asset's "id" is not entered,
        // so "#" references cannot reach it that way.
        if (const auto id = fields.Find("id"); id && id->IsText() && !dynamic_cast<Asset*>(&object)) {
            AddId(*id, object);
        }
    }

    void AddId(const JsonCursor& id, Object& object) {
        // `try_emplace` leaves an existing entry alone, so the first holder keeps the id and the
        // second use is reported.
        if (!ids.try_emplace(id.Text(), object).second) {
            id.Fail("the id \"{}\" is used twice", id.Text());
        }
    }

    void Spend(const JsonCursor& node, size_t count) {
        // The count belongs to the loader, so it runs across all documents of one load. Exactly
        // 200,000 is allowed.
        if ((loader.nodeCount += count) > kMaxNodes) {
            node.Fail("one load cannot make more than {} objects", kMaxNodes);
        }
    }

    GameObject& CloneNested(const JsonCursor& reference) {
        // Resolve has to come first, as it sets `resolvedUnfinished`. Referring to a template that
        // is still loading is fine for a plain field, but a copy of it would be incomplete, and so
        // would one of a part of this document.
        const auto& original = static_cast<GameObject&>(Resolve(reference, TypeOf<GameObject>()));
        if (reference.Text().starts_with('#') || resolvedUnfinished) {
            reference.Fail("a template cannot contain itself");
        }
        // Charged before cloning, so a copy over the limit is never made. A nested template of 50
        // nodes costs 51 with the node that asks for it.
        Spend(reference, CountNodes(original.GetTransform()));
        return original.CloneAsTemplate();
    }

    GameObject& MakeNode(const JsonCursor& node, Transform* parent, std::string_view defaultName) {
        // The order matters: first the object or the copy of the template, then its parent, its
        // own fields, its components and last its children. Fields written on the node thus
        // override what the template brought.
        Spend(node, 1);
        const auto nested = node.Find("template");
        GameObject& object = nested ? CloneNested(*nested) : GameObject::CreateTemplate(std::string(defaultName));
        loader.made.emplace_back(object);
        object.GetTransform().SetParent(parent, false);

        // This visits the members "template", "components" and "children" as well; ReadNodeField
        // lets them pass, because they are handled here.
        node.ForEachMember(
            [&](const std::string& field, const JsonCursor& value) { ReadNodeField(object, field, value); });
        if (const auto components = node.Find("components")) {
            // What a nested template brought, or another component required, is configured and not added again.
            std::vector<const Component*> configured;
            components->ForEachElement([&](const JsonCursor& fields) {
                Spend(fields, 1);
                Component& component = ComponentFor(object, fields, configured);
                configured.push_back(&component);
                AddPending(component, fields);
            });
        }
        if (const auto children = node.Find("children")) {
            children->ForEachElement(
                [&](const JsonCursor& child) { MakeNode(child, &object.GetTransform(), "GameObject"); });
        }
        return object;
    }

    static Component& ComponentFor(GameObject& object, const JsonCursor& fields,
                                   std::span<const Component*> configured) {
        // `configured` holds the components that this node's list has already described, so the
        // limit applies to the list and not to what a template brought.
        constexpr size_t kMaxComponents = 256;
        const TypeInfo& type = Service<TypeRegistry>().Read(fields["type"], TypeOf<Component>());
        if (configured.size() == kMaxComponents) {
            fields.Fail("an object cannot have more than {} components", kMaxComponents);
        }
        // After the first entry, a transform is accepted only if it has exactly the type the
        // object already has.
        if (type.IsA(TypeOf<Transform>()) && !configured.empty() && &type != &object.GetTransform().Type()) {
            fields.Fail("a transform must be the first component");
        }
        // Takes the first component of exactly this type that no earlier entry has claimed. If a
        // template brought two of one type and the list names three, the first two entries
        // configure those and the third adds a new one.
        for (Component* present : object.Components()) {
            if (&present->Type() == &type &&
                std::find(configured.begin(), configured.end(), present) == configured.end()) {
                return *present;
            }
        }
        return object.AddComponent(type);
    }

    void ReadNodeField(GameObject& object, std::string_view field, const JsonCursor& value) {
        if (field == "name") {
            object.SetName(value.Text());
        } else if (field == "id") {
            AddId(value, object);
        } else if (field == "tag") {
            object.SetTag(value.Text());
        } else if (field == "layer") {
            object.SetLayer(ReadLayer(value));
        } else if (field == "active") {
            object.SetActive(value.Bool());
        } else if (field == "position") {
            object.GetTransform().SetLocalPosition(ReadFiniteVector(value));
        } else if (field == "rotation") {
            object.GetTransform().SetLocalRotation(ReadValue<Quaternion>(value));
        } else if (field == "scale") {
            object.GetTransform().SetLocalScale(ReadFiniteVector(value));
        } else if (field != "template" && field != "components" && field != "children") {
            // Rejecting unknown names turns a misspelled field into an error instead of silently
            // ignoring it.
            value.Fail("a scene object has no such field");
        }
    }

    /// By id, else by the path of names below a template's root or from a scene's roots.
    Object* FindLocal(std::string_view name) const {
        // Ids win over paths. For a path in a scene, "Canvas/Panel/Ok" picks roots named "Canvas"
        // and looks for "Panel/Ok" below them; in a template the whole text is looked up below the
        // root. If several scene roots share the name, the search goes on until one has the path.
        if (const auto found = ids.find(name); found != ids.end()) {
            return found->second.Get();
        }
        const bool isScene = json.Find("objects");
        const std::string_view head = name.substr(0, name.find('/'));
        for (const GameObject* root : roots) {
            if (isScene && root->Name() != head) {
                continue;
            }
            const std::string_view path = isScene ? name.substr(std::min(head.size() + 1, name.size())) : name;
            if (const Ref<Transform> node = root->GetTransform().Find(path)) {
                return &node->GetGameObject();
            }
        }
        return nullptr;
    }

    Object* FindAsset(const JsonCursor& reference, const TypeInfo& type) {
        const std::string_view text = reference.Text();
        // In "ui:assets/main.prefab" the bundle is "ui" and the asset is the rest. Without a colon
        // the bundle is this document's own, and `colon + 1` wraps round to 0, so the whole text
        // is the asset's name.
        const size_t colon = text.find(':');
        const std::string_view bundleName = colon == text.npos ? std::string_view(bundle.name) : text.substr(0, colon);
        const std::string_view assetName = text.substr(colon + 1);
        // Components are not stored as assets of their own, so the GameObject is loaded and
        // Resolve takes the component from it.
        const TypeInfo& assetType = type.IsA(TypeOf<Component>()) ? TypeOf<GameObject>() : type;
        if (colon != text.npos && bundleName == kBuiltinBundle) {
            // Reset, or the answer for an earlier reference would still stand when CloneNested
            // looks.
            resolvedUnfinished = false;
            return Resources::Load(assetName, assetType).Get();
        }

        const Ref<AssetBundle> source = bundleName == bundle.name ? bundle : AssetBundle::FindLoaded(bundleName);
        if (!source) {
            reference.Fail("there is no open bundle \"{}\"", bundleName);
        }
        if (source.Get() != &bundle) {
            // Records which other bundles this one's assets point into; its own name is not
            // entered.
            bundle.referencedBundles.emplace(bundleName);
        }
        // Several assets can answer to one name; the first of a fitting type is taken. It loads
        // through the same loader, so it counts towards the same limits and is undone with the
        // rest.
        for (AssetBundle::Item& item : source->ItemsOf(assetName)) {
            if (AssetBundle::IsOfType(item, assetType)) {
                resolvedUnfinished = item.loading;
                return &loader.Load(*source, item);
            }
        }
        return nullptr;
    }

    DocumentLoader& loader;
    AssetBundle& bundle;
    const Json json;
    // One for a template, as many as "objects" lists for a scene, and none for an asset.
    std::vector<GameObject*> roots;
    // In the order of making, which ReadFields depends on.
    std::vector<Pending> pending;
    StringMap<Ref<Object>> ids;
    bool resolvedUnfinished = false;  ///< The asset found last is still being loaded.
};

DocumentLoader::~DocumentLoader() {
    // After Commit the list is empty, so this undoes only a load that failed.
    for (const Ref<Object>& object : made) {
        DestroyImmediate(object);
    }
}

void DocumentLoader::Commit() {
    // Emptied before the first Activate, so from here on the destructor no longer destroys these
    // objects.
    for (const Ref<Object>& object : std::exchange(made, {})) {
        if (const Ref<Asset> asset = object.As<Asset>()) {
            asset->Activate();
        }
    }
}

Ref<Object> DocumentLoader::LoadAsset(AssetBundle& bundle, AssetBundle::Item& item) {
    // Covers the asset and whatever it pulls in: they are committed together, or destroyed
    // together when Load throws.
    DocumentLoader loader;
    const Ref<Object> object = loader.Load(bundle, item);
    loader.Commit();
    return object;
}

std::vector<Ref<GameObject>> DocumentLoader::BuildScene(AssetBundle& bundle, AssetBundle::Item& item) {
    DocumentLoader loader;
    std::vector<Ref<GameObject>> roots;
    // All roots are made before any fields are read, so a reference can point to a root further
    // down. The scene is not remembered in `item.loaded`, so each call builds new objects.
    InFile(item, [&] {
        Document document(loader, bundle, item);
        document.Root()["objects"].ForEachElement(
            [&](const JsonCursor& node) { roots.emplace_back(document.MakeRoot(node, "GameObject")); });
        document.ReadFields();
    });
    loader.Commit();
    return roots;
}

Object& DocumentLoader::Load(AssetBundle& bundle, AssetBundle::Item& item) {
    // Comes before the `loading` check, so two documents may refer to each other: the second gets
    // the first one's object although its fields are not all read yet.
    if (Object* loaded = item.loaded.Lock().Get()) {
        return *loaded;
    }
    return InFile(item, [&]() -> Object& {
        // Still loading with no object to return means that the item's own nodes are being made,
        // and one of them asks for the item as a nested template.
        if (item.loading) {
            Throw("a template cannot contain itself");
        }
        if (depth == kMaxReferenceDepth) {
            Throw("references lead more than {} documents deep", kMaxReferenceDepth);
        }
        const ScopedValue deeper(depth, depth + 1);
        const ScopedValue loading(item.loading, true);
        // "assets/ui/main.prefab" gives the name "main". A path without a slash works too, as
        // `rfind` plus one wraps to 0. A sub-asset takes its own name.
        const std::string_view file = std::string_view(item.path).substr(item.path.rfind('/') + 1);
        const std::string name = item.subName.empty() ? std::string(file.substr(0, file.rfind('.'))) : item.subName;

        const TypeInfo* type = Service<TypeRegistry>().Find(item.type);
        if (type == &TypeOf<TextAsset>()) {
            // A text asset is its bytes and has no document to parse. They are read first, so a
            // failed read leaves no object behind.
            Bytes bytes = Document::Read(bundle, item.ArchiveEntry(), kMaxBlobSize);
            const Ref<TextAsset> text = Create<TextAsset>();
            text->bytes = std::move(bytes);
            text->SetName(name);
            made.push_back(text);
            bundle.Own(*text);
            item.loaded = Ref<Object>(text);
            return *text;
        }
        if (!type || !(type == &TypeOf<GameObject>() || type->IsA(TypeOf<Asset>()))) {
            Throw("type: there is no asset type \"{}\"", item.type);
        }

        Document document(*this, bundle, item);
        Object* object = nullptr;
        if (type == &TypeOf<GameObject>()) {
            object = &document.MakeRoot(document.Root(), name);
            // MakeAsset hands its asset to the bundle itself, but MakeRoot does not, since scene
            // roots must not belong to it.
            bundle.Own(*object);
        } else {
            object = &document.MakeAsset(*type, document.Root());
            object->SetName(name);
        }
        // Set before the fields are read, because they may lead back here; without it such a
        // circle would fail at the `loading` check.
        item.loaded = Ref<Object>(object);
        document.ReadFields();
        return *object;
    });
}

}  // namespace Engine
