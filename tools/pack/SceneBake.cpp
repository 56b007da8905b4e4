#include "pack/SceneBake.h"

#include <map>

#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "pack/ClusterBake.h"

namespace Pack {

using namespace Engine;

namespace {

/// The scene object at a path of names from the scene's roots.
Ref<GameObject> FindObject(const std::vector<Ref<GameObject>>& roots, std::string_view path) {
    const std::string_view head = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(head.size() + 1, path.size()));
    for (const Ref<GameObject>& root : roots) {
        if (root && root->Name() == head) {
            const Ref<Transform> node =
                rest.empty() ? Ref<Transform>(&root->GetTransform()) : root->GetTransform().Find(rest);
            if (node) {
                return Ref<GameObject>(&node->GetGameObject());
            }
        }
    }
    return nullptr;
}

/// Takes the node at a path of names out of a list of scene nodes; false when there is none.
bool RemoveNode(Json& nodes, std::string_view path) {
    const std::string_view head = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(head.size() + 1, path.size()));
    const Json::Array* list = nodes.Get<Json::Array>();
    if (!list) {
        return false;
    }
    Json::Array kept;
    bool removed = false;
    for (const Json& node : *list) {
        const Json* name = node.Find("name");
        const std::string* text = name ? name->Get<std::string>() : nullptr;
        if (removed || !text || *text != head) {
            kept.push_back(node);
            continue;
        }
        if (rest.empty()) {
            removed = true;
            continue;
        }
        Json copy = node;
        removed = copy.Find("children") && RemoveNode(copy["children"], rest);
        kept.push_back(std::move(copy));
    }
    nodes = Json(std::move(kept));
    return removed;
}

void BakeClusterObjects(const std::vector<Ref<GameObject>>& roots, const std::string& scenePath,
                        const JsonCursor& clusters, BakedScene& baked) {
    const std::string base = scenePath.substr(0, scenePath.size() - std::string_view(".scene").size());
    const std::string name = Path(base).filename().string();
    std::vector<ClusterSource> sources;
    std::vector<std::string> paths;
    clusters["objects"].ForEachElement([&](const JsonCursor& entry) {
        const std::string path(entry.Text());
        const Ref<GameObject> object = FindObject(roots, path);
        if (!object) {
            entry.Fail("the scene has no object \"{}\"", path);
        }
        for (const Ref<MeshRenderer>& renderer : object->GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
            const Ref<MeshFilter> filter = renderer->GetGameObject().GetComponent<MeshFilter>();
            const Ref<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
            if (!mesh || renderer->SharedMaterials().empty()) {
                continue;
            }
            for (const Ref<Material>& material : renderer->SharedMaterials()) {
                if (!material) {
                    entry.Fail("\"{}\" has a renderer without a material", renderer->GetGameObject().Name());
                }
                if (const std::string refusal = ClusterRefusal(*material); !refusal.empty()) {
                    entry.Fail("\"{}\" cannot be drawn as clusters: {}", renderer->GetGameObject().Name(), refusal);
                }
            }
            sources.push_back({renderer->GetTransform().LocalToWorld(), mesh, renderer->SharedMaterials(),
                               renderer->LightmapIndex(), renderer->LightmapScaleOffset()});
        }
        paths.push_back(path);
    });
    if (sources.empty()) {
        clusters.Fail("the objects hold no renderer to draw as clusters");
    }
    const std::string file = name + ".clusters.bytes";
    const std::string asset = name + ".clusters.asset";
    BakedClusters result = BakeClusters(sources, file);
    const std::string folder = Path(scenePath).parent_path().generic_string();
    baked.documents.emplace_back(folder + "/" + asset, std::move(result.asset));
    baked.files.emplace_back(folder + "/" + file, std::move(result.file));
    for (const std::string& path : paths) {
        if (!RemoveNode(baked.scene["objects"], path)) {
            Throw("\"{}\" must be an object of the scene's own document, not one inside a template", path);
        }
    }
    Json component = Json::Object();
    component["type"] = Json(std::string("SrpEngine.Cluster.SRPCluster"));
    component["clusterData"] = Json(asset);
    Json holder = Json::Object();
    holder["name"] = Json(std::string("Clusters"));
    holder["components"] = Json::Array();
    holder["components"].Append(std::move(component));
    baked.scene["objects"].Append(std::move(holder));
}

/// How the scene's document names each asset of the bundle: a main asset by its path, a sub-asset by the path of
/// the file it was filed under (a model's source, beside its template) and its name.
std::map<const Object*, std::string> ReferencesOf(AssetBundle& bundle, const std::vector<std::string>& sourcePaths) {
    std::map<const Object*, std::string> references;
    const std::vector<std::string> mains = bundle.GetAllAssetNames();
    std::vector<std::string> paths = mains;
    paths.insert(paths.end(), sourcePaths.begin(), sourcePaths.end());
    for (const std::string& path : paths) {
        const bool hasMain = std::find(mains.begin(), mains.end(), path) != mains.end();
        const std::vector<Ref<Object>> assets = bundle.LoadAssetWithSubAssets(path);
        for (size_t index = 0; index < assets.size(); ++index) {
            if (assets[index]) {
                const bool isMain = hasMain && index == 0;
                references.emplace(assets[index].Get(), isMain ? path : path + "#" + assets[index]->Name());
            }
        }
    }
    return references;
}

Json NumbersOf(const float* values, size_t count) {
    Json array = Json::Array();
    for (size_t index = 0; index < count; ++index) {
        array.Append(Json(static_cast<double>(values[index])));
    }
    return array;
}

/// The named objects' renderers as groups of one mesh and material each, drawn instanced by the scene's SRPScene.
void BakeInstances(AssetBundle& bundle, const std::vector<std::string>& sourcePaths,
                   const std::vector<Ref<GameObject>>& roots, const JsonCursor& instances, Json& items,
                   BakedScene& baked) {
    const std::map<const Object*, std::string> references = ReferencesOf(bundle, sourcePaths);
    const auto ReferenceOf = [&](const JsonCursor& entry, const Object& asset) {
        const auto found = references.find(&asset);
        if (found == references.end()) {
            entry.Fail("\"{}\" is no asset of the bundle", asset.Name());
        }
        return found->second;
    };
    struct Group {
        std::string mesh;
        std::string material;
        bool mirrored;
        Json matrices = Json::Array();
        Json scaleOffsets = Json::Array();
    };
    std::vector<Group> groups;
    std::vector<std::string> paths;
    instances["objects"].ForEachElement([&](const JsonCursor& entry) {
        const std::string path(entry.Text());
        const Ref<GameObject> object = FindObject(roots, path);
        if (!object) {
            entry.Fail("the scene has no object \"{}\"", path);
        }
        for (const Ref<MeshRenderer>& renderer : object->GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
            const Ref<MeshFilter> filter = renderer->GetGameObject().GetComponent<MeshFilter>();
            const Ref<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
            if (!mesh || !renderer->SharedMaterial()) {
                continue;
            }
            if (mesh->SubMeshCount() != 1 || renderer->SharedMaterials().size() != 1) {
                entry.Fail("\"{}\" has more than one material, but a group draws one",
                           renderer->GetGameObject().Name());
            }
            const Matrix4x4& matrix = renderer->GetTransform().LocalToWorld();
            const std::string meshReference = ReferenceOf(entry, *mesh);
            const std::string materialReference = ReferenceOf(entry, *renderer->SharedMaterial());
            const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& candidate) {
                return candidate.mesh == meshReference && candidate.material == materialReference &&
                       candidate.mirrored == mirrored;
            });
            if (group == groups.end()) {
                groups.push_back({meshReference, materialReference, mirrored});
                group = groups.end() - 1;
            }
            group->matrices.Append(NumbersOf(&matrix[0][0], 16));
            const Vector4& st = renderer->LightmapScaleOffset();
            group->scaleOffsets.Append(NumbersOf(&st.x, 4));
        }
        paths.push_back(path);
    });
    for (Group& group : groups) {
        Json item = Json::Object();
        item["mesh"] = Json(group.mesh);
        item["material"] = Json(group.material);
        item["oddNegativeScaling"] = Json(group.mirrored);
        item["matrices"] = std::move(group.matrices);
        item["lightmapIndex"] = Json(-1);
        item["lightmapScaleOffsets"] = std::move(group.scaleOffsets);
        items.Append(std::move(item));
    }
    for (const std::string& path : paths) {
        if (!RemoveNode(baked.scene["objects"], path)) {
            Throw("\"{}\" must be an object of the scene's own document, not one inside a template", path);
        }
    }
}

}  // namespace

bool WantsBaking(const JsonCursor& options) {
    return options.Find("clusters") || options.Find("instances");
}

BakedScene BakeScene(AssetBundle& bundle, const std::vector<std::string>& sourcePaths, const std::string& scenePath,
                     const Json& document, const JsonCursor& options) {
    BakedScene baked;
    baked.scene = document;
    const auto builder = Service<Scenes>().findScene(scenePath);
    if (!builder) {
        Throw("the bundle \"{}\" has no scene \"{}\"", bundle.Name(), scenePath);
    }
    const std::vector<Ref<GameObject>> roots = builder();
    try {
        if (const auto clusters = options.Find("clusters")) {
            BakeClusterObjects(roots, scenePath, *clusters, baked);
        }
        if (const auto instances = options.Find("instances")) {
            Json items = Json::Array();
            BakeInstances(bundle, sourcePaths, roots, *instances, items, baked);
            Json component = Json::Object();
            component["type"] = Json(std::string("SrpEngine.Modules.SRPScene"));
            component["instances"] = std::move(items);
            Json holder = Json::Object();
            holder["name"] = Json(std::string("SRPScene"));
            holder["components"] = Json::Array();
            holder["components"].Append(std::move(component));
            baked.scene["objects"].Append(std::move(holder));
        }
    } catch (...) {
        for (const Ref<GameObject>& root : roots) {
            if (root) {
                DestroyImmediate(root);
            }
        }
        throw;
    }
    for (const Ref<GameObject>& root : roots) {
        if (root) {
            DestroyImmediate(root);
        }
    }
    return baked;
}

}  // namespace Pack
