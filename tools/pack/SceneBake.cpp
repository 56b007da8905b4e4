/*
 * Replaces objects of a scene's document with data prepared for drawing: clusters, instanced
 * groups, levels of detail and visible sets. BakeScene builds the scene's live objects, which the
 * bakers read for transforms, meshes and materials, while their edits go to a copy of the JSON
 * document. New assets gather in the BakedScene as documents and files, and components gather in
 * its extraComponents until BakeScene hangs them on one object named "SRPScene". The levels of
 * detail come before the visible sets, because BakeLods numbers the models, props and effects and
 * BakePvs hides them by those numbers.
 */
#include "pack/SceneBake.h"

#include <map>

#include "engine/animation/Animator.h"
#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "pack/ClusterBake.h"
#include "render/world/scene/SRPSceneData.h"

namespace Pack {

using namespace Engine;

namespace {

/// The scene object at a path of names from the scene's roots.
Ref<GameObject> FindObject(const std::vector<Ref<GameObject>>& roots, std::string_view path) {
    // "Main/Models/Pine" splits into "Main" and "Models/Pine". Without a slash the head is the
    // whole path, and the min keeps the start of the rest from running past the end, which leaves
    // it empty.
    const std::string_view head = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(head.size() + 1, path.size()));
    for (const Ref<GameObject>& root : roots) {
        if (root && root->Name() == head) {
            const Ref<Transform> node =
                rest.empty() ? Ref<Transform>(&root->GetTransform()) : root->GetTransform().Find(rest);
            // Roots may share a name, so a root that lacks the rest of the path does not end the
            // search.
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
    // Builds the list anew without the node and puts it in place of the old one. At most one node
    // goes: after the first removal the others are kept as they are, even those of the same name.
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
        // Find comes first because the subscript is also the way members are added, and a node
        // without children should not gain an empty list. When the rest is not found below this
        // node, the search goes on with the next one of the same name, as FindObject does.
        removed = copy.Find("children") && RemoveNode(copy["children"], rest);
        kept.push_back(std::move(copy));
    }
    nodes = Json(std::move(kept));
    return removed;
}

// Works in two passes. The first collects the renderers of the listed objects and can refuse them,
// and the second takes the objects out of the document and adds one "Clusters" object in their
// place.
void BakeClusterObjects(const std::vector<Ref<GameObject>>& roots, const std::string& scenePath,
                        const JsonCursor& clusters, BakedScene& baked) {
    // Cuts the ending by its length, so the path must end in ".scene", which BakeScenes makes sure
    // of. "city/Town.scene" gives the base "city/Town" and the name "Town".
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
        // Inactive renderers are collected too, because the node is later removed with everything
        // below it.
        for (const Ref<MeshRenderer>& renderer : object->GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
            const Ref<MeshFilter> filter = renderer->GetGameObject().GetComponent<MeshFilter>();
            const Ref<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
            // A renderer without a mesh or without a list of materials is passed over, but an
            // empty slot within a list is an error.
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
            // The world matrix is stored since the object and its parents' transforms no longer
            // stand behind the mesh once it is part of the clusters.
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
    // The bundle files the asset by its full path, "city/Town.clusters.asset", while the component
    // below names it by its bare name, as it lies in the scene's own folder.
    baked.documents.emplace_back(folder + "/" + asset, std::move(result.asset));
    baked.files.emplace_back(folder + "/" + file, std::move(result.file));
    for (const std::string& path : paths) {
        // The live scene has the objects inside templates, but the document has just the
        // template's name at that place, so such an object is found above and not here. A path
        // listed a second time also ends here, unless another node has the same name.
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
    // The main assets go first, so an asset reachable in both ways is entered under its main path.
    // The emplace below leaves an existing entry as it is.
    std::vector<std::string> paths = mains;
    paths.insert(paths.end(), sourcePaths.begin(), sourcePaths.end());
    for (const std::string& path : paths) {
        const bool hasMain = std::find(mains.begin(), mains.end(), path) != mains.end();
        const std::vector<Ref<Object>> assets = bundle.LoadAssetWithSubAssets(path);
        for (size_t index = 0; index < assets.size(); ++index) {
            if (assets[index]) {
                // The first asset loaded for a main path is the main asset itself. Others are
                // written with their name, such as "city/Pine.glb#Trunk" for a mesh "Trunk" filed
                // under that model.
                const bool isMain = hasMain && index == 0;
                references.emplace(assets[index].Get(), isMain ? path : path + "#" + assets[index]->Name());
            }
        }
    }
    return references;
}

// Reads the values as one run of floats, so the caller must point at the first of at least that
// many, such as the four of a vector or the sixteen of a matrix.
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
        // A mesh or material from elsewhere, such as another bundle, has no name in the document's
        // terms and cannot be written into a group.
        if (found == references.end()) {
            entry.Fail("\"{}\" is no asset of the bundle", asset.Name());
        }
        return found->second;
    };
    // Mesh, material and mirroring together tell groups apart. The two arrays run in parallel, one
    // entry in each for a renderer.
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
            // A group has room for one material and stands for the whole mesh, so a second
            // sub-mesh or material would be lost.
            if (mesh->SubMeshCount() != 1 || renderer->SharedMaterials().size() != 1) {
                entry.Fail("\"{}\" has more than one material, but a group draws one",
                           renderer->GetGameObject().Name());
            }
            const Matrix4x4& matrix = renderer->GetTransform().LocalToWorld();
            const std::string meshReference = ReferenceOf(entry, *mesh);
            const std::string materialReference = ReferenceOf(entry, *renderer->SharedMaterial());
            // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives
            // -1, while (-1, -1, 1) gives 1 and is a mere rotation. Mirroring turns the winding of
            // the triangles around, and one instanced draw has one setting for the front face, so
            // mirrored copies need a group of their own.
            const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
            // Searching a list keeps the groups in the order they are first met, so the output
            // does not hang on where assets lie in memory.
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& candidate) {
                return candidate.mesh == meshReference && candidate.material == materialReference &&
                       candidate.mirrored == mirrored;
            });
            if (group == groups.end()) {
                groups.push_back({meshReference, materialReference, mirrored});
                // Adding to the vector may move its elements, which makes the old iterator
                // unusable.
                group = groups.end() - 1;
            }
            // The matrix is laid out column by column, so the translation lands in entries 12 to
            // 14.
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
    // The document is edited after the last entry has been read, and with the same limit as for
    // clusters: the object must have a node of its own.
    for (const std::string& path : paths) {
        if (!RemoveNode(baked.scene["objects"], path)) {
            Throw("\"{}\" must be an object of the scene's own document, not one inside a template", path);
        }
    }
}

Json Numbers3(float x, float y, float z) {
    Json array = Json::Array();
    for (const float value : {x, y, z}) {
        array.Append(Json(static_cast<double>(value)));
    }
    return array;
}

/// Child indices from `root` down to `node`, outermost first.
Json PathFrom(const Transform& root, const Transform& node) {
    std::vector<int> indices;
    // Climbs from the node and collects the indices innermost first, which the second loop turns
    // around. The third child of the root's first child gives [0, 2], and the root itself gives an
    // empty path.
    for (const Transform* at = &node; at && at != &root; at = at->Parent()) {
        indices.push_back(at->SiblingIndex());
    }
    Json path = Json::Array();
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
        path.Append(Json(*index));
    }
    return path;
}

/// The template that a renderer's object came from: the prefab file of its outermost ancestor below `root` that
/// the scene's document places by template, and the renderer's path inside it.
struct TemplateOf {
    std::string prefab;
    std::string inner;
};

/// The path of names from `top` down to `node`, empty for `top` itself.
std::string NamesFrom(const Transform& top, const Transform& node) {
    // The counterpart of PathFrom in names: from "Models", the object "Trunk" below "Pine" gives
    // "Pine/Trunk".
    std::vector<std::string> names;
    for (const Transform* at = &node; at && at != &top; at = at->Parent()) {
        names.push_back(at->GetGameObject().Name());
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path += (path.empty() ? "" : "/") + *name;
    }
    return path;
}

/// The scene document's node at a path of names, or null.
const Json* NodeAt(const Json& nodes, std::string_view path) {
    const std::string_view head = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(head.size() + 1, path.size()));
    const Json::Array* list = nodes.Get<Json::Array>();
    if (!list) {
        return nullptr;
    }
    for (const Json& node : *list) {
        const Json* name = node.Find("name");
        const std::string* text = name ? name->Get<std::string>() : nullptr;
        if (text && *text == head) {
            if (rest.empty()) {
                return &node;
            }
            const Json* children = node.Find("children");
            // The first node of a matching name decides, and later ones of the same name are not
            // tried.
            return children ? NodeAt(*children, rest) : nullptr;
        }
    }
    return nullptr;
}

/// A new inactive object beside the root at `rootPath`, where dynamic LOD parks what nobody sees; its reference.
std::string AddBackRoot(BakedScene& baked, const std::string& rootPath) {
    const size_t slash = rootPath.rfind('/');
    // "Main/Animations" gives "AnimationsBack". The new node goes into the document's top list
    // however deep the given root lies, so the bare name is enough to refer to it.
    const std::string name = (slash == std::string::npos ? rootPath : rootPath.substr(slash + 1)) + "Back";
    Json back = Json::Object();
    back["name"] = Json(name);
    back["active"] = Json(false);
    baked.scene["objects"].Append(std::move(back));
    return "#" + name;
}

/// The dynamic LOD of the animated props under "animations" (default "Main/Animations") and of the effects under
/// "effects" (default "Main/Effects"): their keys in groups 1 and 2, the props' world boxes and cull size.
void BakeDynamicLods(const std::vector<Ref<GameObject>>& roots, const std::string& scenePath, const JsonCursor& dynamic,
                     int firstIndex, Json& animationPaths, Json& effectPaths, int& animationCount, int& effectCount,
                     std::map<const GameObject*, int>& sceneIndexOf, BakedScene& baked) {
    const std::string folder = Path(scenePath).parent_path().generic_string();
    const std::string base = Path(scenePath).stem().string();
    const auto Text = [&](std::string_view field, std::string_view fallback) {
        const auto value = dynamic.Find(field);
        return value ? std::string(value->Text()) : std::string(fallback);
    };
    const std::string animationsPath = Text("animations", "Main/Animations");
    const std::string effectsPath = Text("effects", "Main/Effects");
    const float cullScreenSize = dynamic.Find("cullScreenSize") ? (*dynamic.Find("cullScreenSize")).Float() : 0.0f;

    // A scene without this root just gets no data for animated props. That differs from the models
    // root in BakeLods, which has to exist.
    if (const Ref<GameObject> animations = FindObject(roots, animationsPath)) {
        Json keys = Json::Array();
        Json map = Json::Array();
        Json bounds = Json::Array();
        for (const Ref<Animator>& animator : animations->GetComponentsInChildren<Animator>()) {
            Json path = Json::Object();
            path["paths"] = PathFrom(animations->GetTransform(), animator->GetTransform());
            animationPaths.Append(std::move(path));
            // The count is the prop's place in its group. Its path, key, map entry and box are
            // appended in the same turn of the loop, so one position means the same prop in the
            // four lists.
            keys.Append(Json(SrpEngine::Modules::SRPSceneData::MakeKey(1, animationCount)));
            // Refers to the single record that avatarInfos gets below, shared by the props.
            map.Append(Json(0));
            // Props are numbered on from the models: with 10 models the first prop is 10 and the
            // next 11.
            sceneIndexOf.emplace(&animator->GetGameObject(), firstIndex + animationCount);
            Bounds box;
            bool first = true;
            for (const Ref<Renderer>& renderer : animator->GetGameObject().GetComponentsInChildren<Renderer>()) {
                const Bounds world = renderer->WorldBounds();
                // The first box is taken as it is, since joining it to the default box would
                // stretch it to wherever that lies. Boxes from 0 to 2 and from 5 to 6 along an
                // axis join into one from 0 to 6. A prop without renderers keeps the default box.
                box = first ? world
                            : Bounds::FromMinMax(glm::min(box.Min(), world.Min()), glm::max(box.Max(), world.Max()));
                first = false;
            }
            Json record = Json::Object();
            record["center"] = Numbers3(box.center.x, box.center.y, box.center.z);
            record["extent"] = Numbers3(box.extents.x, box.extents.y, box.extents.z);
            bounds.Append(std::move(record));
            ++animationCount;
        }
        Json info = Json::Object();
        info["key"] = Json(1);
        info["cullScreenSize"] = Json(static_cast<double>(cullScreenSize));
        Json data = Json::Object();
        data["type"] = Json(std::string("SrpEngine.DynLOD.DynLODAnimatorSceneData"));
        data["keyList"] = std::move(keys);
        data["indexAvatarMap"] = std::move(map);
        data["avatarInfos"] = Json::Array();
        data["avatarInfos"].Append(std::move(info));
        data["bounds"] = std::move(bounds);
        const std::string name = base + ".animators.asset";
        baked.documents.emplace_back(folder + "/" + name, std::move(data));
        Json component = Json::Object();
        component["type"] = Json(std::string("SrpEngine.DynLOD.DynLODAnimatorSRPScene"));
        component["dynLodAniCullingRoot"] = Json("#" + animationsPath);
        component["dynLodAniCullingRootBack"] = Json(AddBackRoot(baked, animationsPath));
        component["sceneLODsData"] = Json(name);
        // BakeLods writes the document of this name after this function returns, so the two names
        // must be changed together.
        component["sceneData"] = Json(base + ".scenedata.asset");
        baked.extraComponents.push_back(std::move(component));
    }
    if (const Ref<GameObject> effects = FindObject(roots, effectsPath)) {
        Json keys = Json::Array();
        const Transform& root = effects->GetTransform();
        // Each direct child of the root is one effect, whatever it holds below, so its path is a
        // single index.
        for (int child = 0; child < root.ChildCount(); ++child) {
            Json path = Json::Object();
            path["paths"] = Json::Array();
            path["paths"].Append(Json(child));
            effectPaths.Append(std::move(path));
            keys.Append(Json(SrpEngine::Modules::SRPSceneData::MakeKey(2, effectCount)));
            // Effects follow the props, so the props must be counted by now. With 10 models and 3
            // props the first effect is 13.
            sceneIndexOf.emplace(&root.GetChild(child).GetGameObject(), firstIndex + animationCount + effectCount);
            ++effectCount;
        }
        Json data = Json::Object();
        data["type"] = Json(std::string("SrpEngine.DynLOD.DynLODEffectSceneData"));
        data["keyList"] = std::move(keys);
        const std::string name = base + ".effects.asset";
        baked.documents.emplace_back(folder + "/" + name, std::move(data));
        Json component = Json::Object();
        component["type"] = Json(std::string("SrpEngine.DynLOD.DynLODEffectSRPScene"));
        component["dynLodEffectCullingRoot"] = Json("#" + effectsPath);
        component["dynLodEffectCullingRootBack"] = Json(AddBackRoot(baked, effectsPath));
        component["sceneLODsData"] = Json(name);
        component["sceneData"] = Json(base + ".scenedata.asset");
        baked.extraComponents.push_back(std::move(component));
    }
}

/// The levels of detail of the static models under the scene's models root, from coarser models beside their
/// templates (a template "Pine.prefab" with level suffix "_LOD1" takes the meshes of "Pine_LOD1.prefab" at the same
/// places), and the scene data that names the models by key.
std::map<const GameObject*, int> BakeLods(AssetBundle& bundle, const std::vector<std::string>& sourcePaths,
                                          const std::vector<Ref<GameObject>>& roots, const std::string& scenePath,
                                          const JsonCursor& lod, BakedScene& baked, Json& sceneComponent) {
    // The number of each object that has a key, counted through models, props and effects. BakePvs
    // uses it as the position in its visibility lists.
    std::map<const GameObject*, int> sceneIndexOf;
    const std::string rootPath = lod.Find("root") ? std::string((*lod.Find("root")).Text()) : "Main/Models";
    const Ref<GameObject> modelsRoot = FindObject(roots, rootPath);
    if (!modelsRoot) {
        lod.Fail("the scene has no models root \"{}\"", rootPath);
    }
    const float cullScreenSize = lod.Find("cullScreenSize") ? (*lod.Find("cullScreenSize")).Float() : 0.0f;
    // Kept in the order given, which becomes the level number: the first entry is level 1, as
    // level 0 is the model's own mesh.
    std::vector<std::pair<std::string, float>> levels;
    lod["levels"].ForEachElement([&](const JsonCursor& level) {
        levels.emplace_back(std::string(level["suffix"].Text()), level["screenSize"].Float());
    });
    const std::map<const Object*, std::string> references = ReferencesOf(bundle, sourcePaths);
    const std::string folder = Path(scenePath).parent_path().generic_string();
    const std::string base = Path(scenePath).stem().string();
    const Transform& models = modelsRoot->GetTransform();

    Json paths = Json::Array();
    Json keys = Json::Array();
    Json indexMap = Json::Array();
    Json lightmaps = Json::Array();
    Json meshInfos = Json::Array();
    std::map<const Mesh*, int> infoOf;
    std::vector<const Material*> materials;
    for (const Ref<MeshRenderer>& renderer : modelsRoot->GetComponentsInChildren<MeshRenderer>()) {
        const Ref<MeshFilter> filter = renderer->GetGameObject().GetComponent<MeshFilter>();
        const Ref<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh) {
            continue;
        }
        // The number of models so far. Paths, keys, the index map and the lightmaps each gain one
        // entry for a renderer, so they share this index. Renderers without a mesh were passed
        // over above and use up no number.
        const int index = static_cast<int>(paths.Get<Json::Array>() ? paths.Get<Json::Array>()->size() : 0);
        Json path = Json::Object();
        path["paths"] = PathFrom(models, renderer->GetTransform());
        paths.Append(std::move(path));
        keys.Append(Json(index));  // group 0, the models
        sceneIndexOf.emplace(&renderer->GetGameObject(), index);
        for (const Ref<Material>& material : renderer->SharedMaterials()) {
            // A list searched from the front keeps the materials in the order they are met. A set
            // of pointers would order them by address, which can differ from run to run.
            if (material && std::find(materials.begin(), materials.end(), material.Get()) == materials.end()) {
                materials.push_back(material.Get());
            }
        }
        // The outermost placed object below the root, whose template the coarser models follow.
        const Transform* placed = &renderer->GetTransform();
        // For "Main/Models/Pine/Trunk" this climbs from "Trunk" to "Pine", the object whose parent
        // is the models root.
        while (placed->Parent() && placed->Parent() != &models) {
            placed = placed->Parent();
        }
        // The live object does not tell which template it came from, so that is read from the
        // document. An object that is not placed by template has no template name here and gets no
        // coarser levels.
        const Json* node = NodeAt(baked.scene["objects"], rootPath + "/" + NamesFrom(models, *placed));
        const Json* prefab = node ? node->Find("template") : nullptr;
        const std::string* prefabName = prefab ? prefab->Get<std::string>() : nullptr;
        // The size is taken before the insertion, so meshes are numbered 0, 1, 2 as they are first
        // met. Renderers that share a mesh share its record, and the first of them settles the
        // coarser levels for the rest.
        auto [found, added] = infoOf.try_emplace(mesh.Get(), static_cast<int>(infoOf.size()));
        indexMap.Append(Json(found->second));
        Json levelLightmaps = Json::Array();
        // Runs to levels.size() inclusive, as the model's own level comes on top of the configured
        // ones: two levels give three entries. The lightmap index belongs to level 0 and the
        // coarser levels get -1.
        for (size_t level = 0; level <= levels.size(); ++level) {
            Json info = Json::Object();
            info["level"] = Json(static_cast<int>(level));
            info["lightMapIndex"] = Json(level == 0 ? renderer->LightmapIndex() : -1);
            const Vector4& st = renderer->LightmapScaleOffset();
            info["lightmapScaleOffset"] = NumbersOf(&st.x, 4);
            levelLightmaps.Append(std::move(info));
        }
        Json lightmap = Json::Object();
        lightmap["lightMapInfos"] = std::move(levelLightmaps);
        lightmaps.Append(std::move(lightmap));
        // The lightmaps above belong to the renderer, but what follows belongs to the mesh and is
        // written once.
        if (!added) {
            continue;
        }
        // Mesh keys start at 1, and level keys lie 16 apart from mesh to mesh: the first mesh has
        // 16 for itself and 17 and 18 for two coarser levels, the second starts at 32. There is
        // room for 15 coarser levels before the keys meet those of the next mesh.
        const int meshKey = found->second + 1;
        Json lods = Json::Array();
        Json first = Json::Object();
        first["key"] = Json(meshKey * 16);
        first["level"] = Json(0);
        first["screenSize"] = Json(1.0);
        lods.Append(std::move(first));
        // Empty when the mesh sits on the placed object itself. The coarser mesh is then looked
        // for on the root of its template.
        const std::string inner = NamesFrom(*placed, renderer->GetTransform());
        // Levels form an unbroken run. When the model for level 1 is missing, level 2 is not
        // looked for.
        for (size_t level = 0; level < levels.size() && prefabName; ++level) {
            // "city/Pine.prefab" with the suffix "_LOD1" becomes "city/Pine_LOD1.prefab".
            const std::string stem = Path(*prefabName).replace_extension().generic_string();
            const std::string coarser = stem + levels[level].first + ".prefab";
            const Ref<GameObject> model = bundle.LoadAsset<GameObject>(coarser);
            if (!model) {
                break;  // No coarser model: the object keeps its own mesh at every distance.
            }
            const Ref<Transform> at =
                inner.empty() ? Ref<Transform>(&model->GetTransform()) : model->GetTransform().Find(inner);
            const Ref<MeshFilter> coarseFilter = at ? at->GetGameObject().GetComponent<MeshFilter>() : nullptr;
            const Ref<Mesh> coarseMesh = coarseFilter ? coarseFilter->SharedMesh() : nullptr;
            const auto reference = coarseMesh ? references.find(coarseMesh.Get()) : references.end();
            // A coarser model that is there but has no mesh at the same place is an error, unlike
            // a missing model. Its parts must have the same names and nesting as those of the fine
            // one.
            if (reference == references.end()) {
                lod.Fail("\"{}\" has no mesh at \"{}\" to stand for \"{}\"", coarser, inner, mesh->Name());
            }
            // Takes the reference apart again: "city/Pine.glb#Trunk" gives the asset
            // "city/Pine.glb" and the sub-asset "Trunk". Without a "#" the whole text is the asset
            // and the sub-asset stays empty.
            const size_t hash = reference->second.find('#');
            Json entry = Json::Object();
            entry["key"] = Json(meshKey * 16 + static_cast<int>(level) + 1);
            entry["level"] = Json(static_cast<int>(level) + 1);
            entry["screenSize"] = Json(static_cast<double>(levels[level].second));
            entry["bundleName"] = Json(bundle.Name());
            entry["assetName"] = Json(reference->second.substr(0, hash));
            entry["subAssetName"] =
                Json(hash == std::string::npos ? std::string() : reference->second.substr(hash + 1));
            lods.Append(std::move(entry));
        }
        Json info = Json::Object();
        info["key"] = Json(meshKey);
        // A mesh from outside the bundle has no reference and is entered by its own name.
        info["orginalGuid"] = Json(references.contains(mesh.Get()) ? references.at(mesh.Get()) : mesh->Name());
        // Counts the coarser levels alone, so a mesh without them has 0 although its own level is
        // in the list.
        const size_t lodCount = lods.Get<Json::Array>()->size() - 1;
        info["lodCount"] = Json(static_cast<int>(lodCount));
        info["cullScreenSize"] = Json(static_cast<double>(cullScreenSize));
        info["lods"] = std::move(lods);
        meshInfos.Append(std::move(info));
    }
    // Meshes in the order first seen, as `indexMap` counts them.
    Json materialInfos = Json::Array();
    for (const Material* material : materials) {
        const auto reference = references.find(material);
        // A material from outside the bundle is left out, since the document could not name it.
        if (reference == references.end()) {
            continue;
        }
        Json info = Json::Object();
        info["originalMaterial"] = Json(reference->second);
        // No coarser materials are authored: the mid and low levels keep the material.
        info["lowMaterials"] = Json::Array();
        info["lowMaterials"].Append(Json(reference->second));
        info["lowMaterials"].Append(Json(reference->second));
        materialInfos.Append(std::move(info));
    }

    // The animated props and the effects, for their dynamic LOD, laid after the models.
    const int modelCount = static_cast<int>(sceneIndexOf.size());
    Json animationPaths = Json::Array();
    Json effectPaths = Json::Array();
    const auto dynamic = lod.Find("dynamic");
    int animationCount = 0;
    int effectCount = 0;
    if (dynamic) {
        // Must come before the groups are put together, because it fills the paths and counts that
        // they use.
        BakeDynamicLods(roots, scenePath, *dynamic, modelCount, animationPaths, effectPaths, animationCount,
                        effectCount, sceneIndexOf, baked);
    }
    Json groups = Json::Array();
    // Where each group starts in the common numbering: 10 models, 3 props and 2 effects give 0,
    // 10, 13 and 15. These agree with the numbers in sceneIndexOf. There are four offsets, so
    // RootNames may hold no more than four names.
    const int offsets[] = {0, modelCount, modelCount + animationCount, modelCount + animationCount + effectCount};
    for (size_t group = 0; group < SrpEngine::Modules::SRPSceneData::RootNames.size(); ++group) {
        Json entry = Json::Object();
        entry["rootName"] = Json(std::string(SrpEngine::Modules::SRPSceneData::RootNames[group]));
        entry["rootIndex"] = Json(static_cast<int>(group));
        entry["offset"] = Json(offsets[group]);
        // Groups beyond the first three are written with an empty list.
        entry["transformPaths"] = group == 0   ? paths
                                  : group == 1 ? animationPaths
                                  : group == 2 ? effectPaths
                                               : Json(Json::Array());
        groups.Append(std::move(entry));
    }
    Json sceneData = Json::Object();
    sceneData["type"] = Json(std::string("SrpEngine.Modules.SRPSceneData"));
    sceneData["transformGroups"] = std::move(groups);
    Json lodData = Json::Object();
    lodData["type"] = Json(std::string("SrpEngine.LOD.SceneLODsData"));
    lodData["keyList"] = std::move(keys);
    lodData["meshInfos"] = std::move(meshInfos);
    lodData["indexMap"] = std::move(indexMap);
    lodData["lightMapInfos"] = std::move(lightmaps);
    lodData["materialInfos"] = std::move(materialInfos);
    // BakeDynamicLods writes the same name into its components.
    const std::string sceneDataName = base + ".scenedata.asset";
    const std::string lodName = base + ".lods.asset";
    baked.documents.emplace_back(folder + "/" + sceneDataName, std::move(sceneData));
    baked.documents.emplace_back(folder + "/" + lodName, std::move(lodData));

    Json lodComponent = Json::Object();
    lodComponent["type"] = Json(std::string("SrpEngine.LOD.SRPSceneLOD"));
    // The "#" marks an object of the scene by its path, while a plain name, as on the next line,
    // is an asset beside the scene.
    lodComponent["lodCullingRoot"] = Json("#" + rootPath);
    lodComponent["lodData"] = Json(lodName);
    lodComponent["srpSceneData"] = Json(sceneDataName);
    sceneComponent["sceneData"] = Json(sceneDataName);
    // Refers to the object that BakeScene adds for these components, so the name must match the
    // one given there.
    sceneComponent["sceneLOD"] = Json(std::string("#SRPScene"));
    sceneComponent["modelsRoot"] = Json("#" + rootPath);
    baked.extraComponents.push_back(std::move(lodComponent));
    return sceneIndexOf;
}

/// The potentially visible sets of hand-written cells: each cell, a rectangle of grid columns and a height span,
/// hides the models at or below the objects it lists; all else stays visible from it.
void BakePvs(const std::vector<Ref<GameObject>>& roots, const std::string& scenePath, const JsonCursor& pvs,
             const std::map<const GameObject*, int>& sceneIndexOf, BakedScene& baked) {
    const auto Vector = [](const JsonCursor& json) {
        return Vector3(json.At(0).Float(), json.At(1).Float(), json.At(2).Float());
    };
    const Vector3 origin = Vector(pvs["origin"]);
    const Vector3 cellSize = Vector(pvs["cellSize"]);
    // The grid columns are found by dividing by the width and the depth. The height is not tested,
    // because a cell brings its own height span.
    if (!(cellSize.x > 0.0f) || !(cellSize.z > 0.0f)) {
        pvs["cellSize"].Fail("the cells need a width and a depth above 0");
    }
    const size_t objects = sceneIndexOf.size();
    Json cells = Json::Array();
    Json infos = Json::Array();
    int infoIndex = 0;
    pvs["cells"].ForEachElement([&](const JsonCursor& cell) {
        // Everything starts as visible and the listed objects are set to 0. With 5 numbered
        // objects and number 3 hidden, the list is 1, 1, 1, 0, 1.
        std::vector<int> visible(objects, 1);
        cell["hides"].ForEachElement([&](const JsonCursor& entry) {
            const Ref<GameObject> object = FindObject(roots, entry.Text());
            if (!object) {
                entry.Fail("the scene has no object \"{}\"", entry.Text());
            }
            bool any = false;
            // Takes in the object itself and all below it, so naming a parent hides its whole
            // group. Nodes without a number are passed over.
            for (const Ref<Transform>& node : object->GetComponentsInChildren<Transform>(Inactive::Include)) {
                if (const auto found = sceneIndexOf.find(&node->GetGameObject()); found != sceneIndexOf.end()) {
                    visible[static_cast<size_t>(found->second)] = 0;
                    any = true;
                }
            }
            // An entry that hides nothing is refused, since the scene would otherwise carry a cell
            // that does less than its author wrote.
            if (!any) {
                entry.Fail("\"{}\" holds no model, animated prop or effect that has a key", entry.Text());
            }
        });
        Json bytes = Json::Array();
        for (const int value : visible) {
            bytes.Append(Json(value));
        }
        Json info = Json::Object();
        info["visibleObjs"] = std::move(bytes);
        infos.Append(std::move(info));
        // One cell per grid column of the rectangle, each with the rectangle's height span and set.
        const float fromX = cell["from"].At(0).Float();
        const float fromZ = cell["from"].At(1).Float();
        const float toX = cell["to"].At(0).Float();
        const float toZ = cell["to"].At(1).Float();
        const float bottom = cell["height"].At(0).Float();
        const float top = cell["height"].At(1).Float();
        // Equal corners are refused as well, as the cell would have no size.
        if (!(toX > fromX) || !(toZ > fromZ) || !(top > bottom)) {
            cell.Fail("a cell runs from its lower corner to a higher one");
        }
        const bool planar = cell.Find("planarHighQuality") && (*cell.Find("planarHighQuality")).Bool();
        // The column that holds a position, counted from the origin. Rounding down, not towards
        // zero, matters before the origin: with cells 10 wide, -5 lies in column -1 and not in
        // column 0.
        const auto first = [](float at, float start, float step) { return std::floor((at - start) / step); };
        // Columns that the rectangle touches are taken whole. From 12 to 35 with an origin of 0
        // and a width of 10, the columns start at 10, 20 and 30. The position is worked out from
        // the column number at each step, so rounding errors do not add up.
        for (float x = first(fromX, origin.x, cellSize.x); origin.x + x * cellSize.x < toX; x += 1.0f) {
            for (float z = first(fromZ, origin.z, cellSize.z); origin.z + z * cellSize.z < toZ; z += 1.0f) {
                Json entry = Json::Object();
                // The point is the column's lower corner and the extents are its full width,
                // height and depth.
                entry["point"] = Numbers3(origin.x + x * cellSize.x, bottom, origin.z + z * cellSize.z);
                entry["extents"] = Numbers3(cellSize.x, top - bottom, cellSize.z);
                // The columns of one rectangle share its visible set, which is stored once.
                entry["pvsInfoIndex"] = Json(infoIndex);
                entry["usePlanarHighQuality"] = Json(planar);
                cells.Append(std::move(entry));
            }
        }
        // Raised once for each authored cell, as infos gains one entry for it, so the index keeps
        // pointing at that entry.
        ++infoIndex;
    });
    Json data = Json::Object();
    data["type"] = Json(std::string("SrpEngine.PVS.PVSData"));
    data["originalPoint"] = Numbers3(origin.x, origin.y, origin.z);
    data["cellSize"] = Numbers3(cellSize.x, cellSize.y, cellSize.z);
    data["cells"] = std::move(cells);
    data["infos"] = std::move(infos);
    const std::string name = Path(scenePath).stem().string() + ".pvs.asset";
    baked.documents.emplace_back(Path(scenePath).parent_path().generic_string() + "/" + name, std::move(data));
    Json component = Json::Object();
    component["type"] = Json(std::string("SrpEngine.PVS.SRPSceneOcclusionCulling"));
    component["data"] = Json(name);
    baked.extraComponents.push_back(std::move(component));
}

}  // namespace

// Tests whether an option is there, not what it holds. An option added to BakeScene must be named
// here too, or a scene that has nothing else is imported without baking.
bool WantsBaking(const JsonCursor& options) {
    return options.Find("clusters") || options.Find("instances") || options.Find("lod") || options.Find("pvs");
}

// The bundle must be published already and hold the scene in its unbaked form. The result is the
// edited document with the assets it now refers to, and none of the live objects outlive the call.
BakedScene BakeScene(AssetBundle& bundle, const std::vector<std::string>& sourcePaths, const std::string& scenePath,
                     const Json& document, const JsonCursor& options) {
    BakedScene baked;
    // The bakers edit this copy and read the live objects, which keep their original form
    // throughout.
    baked.scene = document;
    const auto builder = Service<Scenes>().findScene(scenePath);
    if (!builder) {
        Throw("the bundle \"{}\" has no scene \"{}\"", bundle.Name(), scenePath);
    }
    // Calling the builder creates the objects in this process, and from here on this function has
    // to destroy them.
    const std::vector<Ref<GameObject>> roots = builder();
    try {
        if (const auto clusters = options.Find("clusters")) {
            BakeClusterObjects(roots, scenePath, *clusters, baked);
        }
        Json component = Json::Object();
        component["type"] = Json(std::string("SrpEngine.Modules.SRPScene"));
        // Clusters bring their own object, so a scene that asks for nothing else gets no
        // "SRPScene".
        bool hasScene = false;
        if (const auto instances = options.Find("instances")) {
            Json items = Json::Array();
            BakeInstances(bundle, sourcePaths, roots, *instances, items, baked);
            component["instances"] = std::move(items);
            hasScene = true;
        }
        if (const auto lod = options.Find("lod")) {
            const std::map<const GameObject*, int> sceneIndexOf =
                BakeLods(bundle, sourcePaths, roots, scenePath, *lod, baked, component);
            hasScene = true;
            // Nested here because the visible sets need the numbering that BakeLods has just
            // returned.
            if (const auto pvs = options.Find("pvs")) {
                BakePvs(roots, scenePath, *pvs, sceneIndexOf, baked);
            }
        } else if (const auto pvs = options.Find("pvs")) {
            pvs->Fail("the visible sets name models by the keys that \"lod\" bakes");
        }
        // Comes last, since the bakers above fill in the component and add to extraComponents.
        if (hasScene) {
            Json holder = Json::Object();
            holder["name"] = Json(std::string("SRPScene"));
            holder["components"] = Json::Array();
            holder["components"].Append(std::move(component));
            // The SRPScene component stands first on the object, followed by the others in the
            // order they were baked: dynamic levels of detail, static ones, then the visible sets.
            for (Json& extra : baked.extraComponents) {
                holder["components"].Append(std::move(extra));
            }
            // The elements have been moved from, so the list is emptied before it goes back to the
            // caller.
            baked.extraComponents.clear();
            baked.scene["objects"].Append(std::move(holder));
        }
    } catch (...) {
        // A failed bake must clean up as well, or the scene's objects would stay behind in the
        // packer's process.
        for (const Ref<GameObject>& root : roots) {
            if (root) {
                DestroyImmediate(root);
            }
        }
        // Passes the same error on, and the caller puts the scene's path in front of it.
        throw;
    }
    // The result holds JSON and bytes but no reference to the live objects, so they can go before
    // it is returned.
    for (const Ref<GameObject>& root : roots) {
        if (root) {
            DestroyImmediate(root);
        }
    }
    return baked;
}

}  // namespace Pack
