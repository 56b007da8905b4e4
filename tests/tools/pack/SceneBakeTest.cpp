/*
 * Packs small hand-written scenes with the corvane-pack program and checks the result, both in
 * this process and as pictures drawn by the packaged client. The fixture writes a wall model and a
 * scene; most tests add a .scene.meta that asks for clusters, instances, or LOD and visibility
 * data, and then pack. The in-process tests open the bundle, look the scene up by name, build its
 * root objects and compare them with the baked assets. Packing has to succeed before the bundle is
 * opened, and the bundle has to be open before its scene is looked up.
 */
#include <cmath>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "PackedTerrain.h"
#include "engine/animation/AnimationModule.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundle.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/ClusterVertex.h"
#include "render/world/cluster/SRPCluster.h"
#include "render/world/scene/DynLOD.h"
#include "render/world/scene/PVSData.h"
#include "render/world/scene/SRPScene.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"
#include "render/world/scene/SceneLODsData.h"
#include "support/EngineTest.h"
#include "support/Process.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using SrpEngine::Cluster::ClusterCore;
using SrpEngine::Cluster::ClusterData;
using SrpEngine::Cluster::ClusterVertex;

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit digits. The single
// byte 0xFF gives chunk 0xFF0000, digits 63 and 48, and so "/w==". Empty input gives empty text.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        const uint32_t chunk = (uint32_t{bytes[at]} << 16) | (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0u) |
                               (left > 2 ? uint32_t{bytes[at + 2]} : 0u);
        for (size_t digit = 0; digit < 4; ++digit) {
            // With left bytes remaining, left + 1 digits carry data: one byte needs two digits,
            // two bytes need three, and from three on the test holds for all four.
            text += digit <= left ? kDigits[(chunk >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

/// A glTF wall of `columns` x `rows` quads, x from -4 to 4 and y from 0 to 4, facing glTF's +z, in one ochre
/// material; at 8 x 4, 64 triangles.
std::string WallModel(int columns = 8, int rows = 4) {
    // Positions for the whole wall come first and normals after them, the layout the two buffer
    // views below describe. The 8 and 4 match the fixed min and max of the position accessor, so
    // other quad counts change the density of the wall but not its bounds.
    std::vector<float> values;
    const float width = 8.0f / static_cast<float>(columns);
    const float height = 4.0f / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto x = static_cast<float>(column) * width - 4.0f;
            const auto y = static_cast<float>(row) * height;
            // Two triangles per quad with every corner written out, as there is no index buffer.
            // Both run counter-clockwise seen from +z, which makes that the front side in glTF.
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}) {
                values.insert(values.end(),
                              {x + static_cast<float>(dx) * width, y + static_cast<float>(dy) * height, 0.0f});
            }
        }
    }
    // Counted before the normals go in, since the loop below grows values. At 8 x 4 there are 32 *
    // 6 = 192 vertices.
    const size_t vertices = values.size() / 3;
    for (size_t vertex = 0; vertex < vertices; ++vertex) {
        values.insert(values.end(), {0.0f, 0.0f, 1.0f});
    }
    std::vector<uint8_t> buffer(values.size() * 4);
    std::memcpy(buffer.data(), values.data(), buffer.size());
    // Positions and normals take the same space, so half the buffer is the length of both views
    // and the offset of the second: 2304 of 4608 bytes for the default wall.
    const size_t half = buffer.size() / 2;
    return fmt::format(R"({{
        "asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "Wall", "mesh": 0}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0, "NORMAL": 1}}, "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorFactor": [0.8, 0.55, 0.3, 1], "metallicFactor": 0}}}}],
        "accessors": [
            {{"bufferView": 0, "componentType": 5126, "count": {0}, "type": "VEC3", "max": [4, 4, 0], "min": [-4, 0, 0]}},
            {{"bufferView": 1, "componentType": 5126, "count": {0}, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": {1}}},
                        {{"buffer": 0, "byteOffset": {1}, "byteLength": {1}}}],
        "buffers": [{{"byteLength": {2}, "uri": "data:application/octet-stream;base64,{3}"}}]
    }})",
                       vertices, half, buffer.size(), Base64(buffer));
}

/// Two walls of a courtyard and one wall outside it, seen from the south by a camera 14 m away.
constexpr const char* kCourt = R"({"objects": [
    {"name": "Court", "children": [{"name": "Walls", "children": [
        {"name": "Back", "template": "Wall.prefab", "position": [0, 0, 0]},
        {"name": "Side", "template": "Wall.prefab", "position": [-4, 0, 4], "rotation": [0, 90, 0],
         "scale": [0.5, 1, 1]}]}]},
    {"name": "Outside", "template": "Wall.prefab", "position": [0, 4, -2], "scale": [0.5, 0.25, 1]}]})";

// Startup script for the client in the picture test. The bundle's file name carries its hash, so
// the manifest has to be read first, and the bundle has to be open before the scene in it is
// loaded. Camera and sun are made here because the scene file has none; the fixed camera is what
// lets pictures from separate runs be compared pixel by pixel.
constexpr const char* kViewScript = R"(
    local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
    local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
    Engine.AssetBundle.LoadFromFile(root .. "court-" .. manifest:GetAssetBundleHash("court"):ToString())
    Engine.Scenes.Load("Court", Engine.LoadSceneMode.Additive)
    local camera = Engine.GameObject("Camera"):AddComponent(Engine.Camera)
    camera.gameObject.tag = "MainCamera"
    camera.fieldOfView = 50
    camera.transform.position = Engine.Vector3(1, 3, 14)
    camera.transform:LookAt(Engine.Vector3(0, 2, 0))
    local sun = Engine.GameObject("Sun"):AddComponent(Engine.Light)
    sun.type = 1
    sun.transform.rotation = Engine.Quaternion.Euler(30, 160, 0)
)";

// Each test starts with its own folder holding the wall and the Court scene. There is no
// .scene.meta at first, so packing without writing one gives ordinary renderers.
class SceneBakeTest : public EngineTest {
protected:
    SceneBakeTest() {
        // The types have to be registered before a bundle is opened, because its assets and scenes
        // are turned back into these types.
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterAnimationTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        Write("assets/court/Wall.gltf", WallModel());
        Write("assets/court/Court.scene", kCourt);
    }

    void Write(const std::string& path, std::string_view contents) const {
        folder.Write("source" / Engine::Path(path), contents);
    }

    // Runs the packer as a separate process and returns its exit code and output unchecked, so
    // that tests can look at refusals as well as successes.
    Process::Result Pack() const {
        return Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "package"});
    }

    // Finds the bundle by its prefix, since the rest of the file name is a hash. The first match
    // is returned and directory order is unspecified, so the package should hold a single court
    // bundle. No match gives null, which callers assert on; a missing folder throws, so they check
    // the pack's exit code first.
    Ref<Engine::AssetBundle> OpenCourt() {
        for (const auto& entry : std::filesystem::directory_iterator(folder / "package" / "AssetBundle")) {
            if (entry.path().filename().string().starts_with("court-")) {
                return Engine::AssetBundle::LoadFromFile(entry.path());
            }
        }
        return nullptr;
    }

    TempFolder folder;
};

TEST_F(SceneBakeTest, NamedObjectsLeaveTheSceneAsClustersThatHoldTheirTriangles) {
    // The path names the parent, and the walls below it are baked: Back and Side become clustered
    // objects, while Outside is left alone.
    Write("assets/court/Court.scene.meta", R"({"clusters": {"objects": ["Court/Walls"]}})");
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const Ref<Engine::AssetBundle> bundle = OpenCourt();
    ASSERT_TRUE(bundle);
    const Ref<ClusterData> data = bundle->LoadAsset<ClusterData>("assets/court/Court.clusters.asset");
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->IsValid());
    // Two walls of 64 triangles: one full cluster each, one material, so one batch.
    ASSERT_EQ(data->clusterPerObjectDataCSList.size(), 2u);
    EXPECT_EQ(data->clusterDataCSList.size(), 2u);
    ASSERT_EQ(data->clusterBatchList.size(), 1u);
    EXPECT_EQ(data->clusterBatchList[0].batchClusterCount, 2);
    EXPECT_EQ(data->clusterBatchList[0].shader->Name(), "Corvane/Lit_Cluster");

    // Every triangle corner, unpacked and placed, lies on its wall: the back one on z = 0, the side one on x = -4,
    // within the quantisation and inside its cluster's box.
    for (int cluster = 0; cluster < 2; ++cluster) {
        // A cluster record names its object, and the object holds the offsets into the shared
        // index and vertex buffers as well as the placing matrix.
        const auto& record = data->clusterDataCSList[static_cast<size_t>(cluster)];
        const auto& object = data->clusterPerObjectDataCSList[static_cast<size_t>(record.objectIndex)];
        for (int at = 0; at < ClusterCore::ClusterIndicesCount; ++at) {
            // Reading from the object's own offset is enough here because each object has exactly
            // one cluster. The index counts from the object's first vertex, hence the added
            // vertexBufferOffset.
            const int32_t index = data->indices[static_cast<size_t>(object.indicesBufferOffset + at)];
            const size_t word = static_cast<size_t>(object.vertexBufferOffset + index) * ClusterVertex::kWordCount;
            // The step between vertices is kWordCount words while the span is fixed at five, so
            // the two have to agree. Positions are quantised and need the scale saved with the
            // data.
            const ClusterVertex vertex =
                ClusterVertex::Unpack(std::span<const uint32_t, 5>(data->vertices.data() + word, 5),
                                      data->verticesScale, data->verticesUVScale);
            const Vector3 local = vertex.position;
            // The box is in the object's local space, so it is compared before the matrix is
            // applied. Depth is left to the plane check below.
            EXPECT_LE(glm::abs(local - record.center).x, record.extents.x + 1e-3f);
            EXPECT_LE(glm::abs(local - record.center).y, record.extents.y + 1e-3f);
            const Vector3 world = Vector3(object.matrics * Engine::Vector4(local, 1.0f));
            // Objects are numbered in scene order, so 0 is Back and 1 is Side. Side is turned by
            // 90 degrees about y, which lays its width along z and leaves x at -4.
            EXPECT_NEAR(record.objectIndex == 0 ? world.z : world.x, record.objectIndex == 0 ? 0.0f : -4.0f, 1e-3f);
        }
    }

    // The scene keeps the wall outside and draws the others as clusters.
    const auto builder = Engine::Service<Engine::Scenes>().findScene("Court");
    ASSERT_TRUE(builder);
    std::vector<Ref<Engine::GameObject>> roots = builder();
    // The holder of the clusters is appended after the scene's own two roots. Court stays although
    // its only child has been taken out.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Court");
    EXPECT_FALSE(roots[0]->GetTransform().Find("Walls"));
    EXPECT_EQ(roots[1]->Name(), "Outside");
    EXPECT_EQ(roots[2]->Name(), "Clusters");
    const auto component = roots[2]->GetComponent<SrpEngine::Cluster::SRPCluster>();
    ASSERT_TRUE(component);
    EXPECT_EQ(component->clusterData, data);
}

TEST_F(SceneBakeTest, RefusesObjectsThatAreMissingOrInsideATemplate) {
    // Court/Gate is not in the scene at all. Outside exists, but the Wall below it comes from its
    // template, so the scene file has no entry for it. In both cases the message has to name the
    // path and the scene.
    for (const char* path : {"Court/Gate", "Outside/Wall"}) {
        Write("assets/court/Court.scene.meta", fmt::format(R"({{"clusters": {{"objects": ["{}"]}}}})", path));
        const Process::Result packed = Pack();
        EXPECT_NE(packed.exitCode, 0) << path;
        EXPECT_NE(packed.output.find(path), std::string::npos) << packed.output;
        EXPECT_NE(packed.output.find("Court.scene"), std::string::npos) << packed.output;
    }
}

TEST_F(SceneBakeTest, MarkedObjectsLeaveTheSceneAsInstancedGroupsOfOneMeshAndMaterial) {
    // One path names the parent of two walls and the other a wall itself, so three are collected,
    // in the order Back, Side, Outside.
    Write("assets/court/Court.scene.meta", R"({"instances": {"objects": ["Court/Walls", "Outside"]}})");
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const Ref<Engine::AssetBundle> bundle = OpenCourt();
    ASSERT_TRUE(bundle);
    std::vector<Ref<Engine::GameObject>> roots = Engine::Service<Engine::Scenes>().findScene("Court")();
    // Outside is gone as a root, which leaves the emptied Court and the added holder of the
    // instances.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_FALSE(roots[0]->GetTransform().Find("Walls"));
    const auto scene = roots[1]->GetComponent<SrpEngine::Modules::SRPScene>();
    ASSERT_TRUE(scene);
    // One wall mesh in one material: a group of three, at the walls' places.
    ASSERT_EQ(scene->instances.size(), 1u);
    const auto& group = scene->instances[0];
    EXPECT_EQ(group.mesh->Name(), bundle->LoadAsset<Engine::GameObject>("assets/court/Wall.prefab")
                                      ->GetComponentInChildren<Engine::MeshFilter>()
                                      ->SharedMesh()
                                      ->Name());
    ASSERT_EQ(group.matrices.size(), 3u);
    EXPECT_EQ(group.lightmapScaleOffsets.size(), 3u);
    // Column 3 of the matrix is the translation, which rotation and scale do not touch, so
    // whole-number positions can be compared exactly. Entry 0 is Back, at the origin.
    EXPECT_EQ(Vector3(group.matrices[1][3]), Vector3(-4, 0, 4));
    EXPECT_EQ(Vector3(group.matrices[2][3]), Vector3(0, 4, -2));
}

TEST_F(SceneBakeTest, ModelsUnderTheMainRootGetKeysCoarserMeshesAndTheVisibleSetsOfHandWrittenCells) {
    // Two quads over the same 8 x 4 wall: 4 triangles, or 12 indices. The file name is the model's
    // name plus the suffix given in the meta below, which ties the level to its model.
    Write("assets/court/Wall_LOD1.gltf", WallModel(2, 1));
    Write("assets/court/Lantern.prefab", R"({"name": "Lantern", "components": [{"type": "Engine.Animator"}]})");
    Write("assets/court/Yard.scene", R"({"objects": [{"name": "Main", "children": [
        {"name": "Models", "children": [
            {"name": "Back", "template": "Wall.prefab"},
            {"name": "Side", "template": "Wall.prefab", "position": [-4, 0, 4], "rotation": [0, 90, 0]}]},
        {"name": "Animations", "children": [{"name": "Lantern", "template": "Lantern.prefab"}]},
        {"name": "Effects", "children": [{"name": "Smoke"}]}]}]})");
    // South of the walls (z below 2, over four columns of 5 m) the side wall is hidden.
    Write("assets/court/Yard.scene.meta", R"({
        "lod": {"levels": [{"suffix": "_LOD1", "screenSize": 0.3}], "cullScreenSize": 0.02, "dynamic": {}},
        "pvs": {"origin": [-20, 0, -20], "cellSize": [5, 10, 5],
                "cells": [{"from": [-10, -10], "to": [10, 2], "height": [0, 10],
                           "hides": ["Main/Models/Side", "Main/Effects/Smoke"]}]}})");
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const Ref<Engine::AssetBundle> bundle = OpenCourt();
    ASSERT_TRUE(bundle);
    std::vector<Ref<Engine::GameObject>> roots = Engine::Service<Engine::Scenes>().findScene("Yard")();
    // Main, the two inactive back roots of dynamic LOD, and the scene's own object.
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_FALSE(roots[2]->ActiveSelf());
    const Ref<Engine::GameObject> holder = roots[3];
    const Ref<Engine::Transform> models = roots[0]->GetTransform().Find("Models");
    ASSERT_TRUE(models);
    const auto scene = holder->GetComponent<SrpEngine::Modules::SRPScene>();
    const auto lod = holder->GetComponent<SrpEngine::LOD::SRPSceneLOD>();
    ASSERT_TRUE(scene && lod);
    EXPECT_EQ(scene->sceneLOD, lod);
    // The culling root is Models, not Main. Keys are resolved from this transform downwards, so
    // the lookups below start at the same place.
    EXPECT_EQ(lod->lodCullingRoot, Ref<Engine::GameObject>(&models->GetGameObject()));
    ASSERT_TRUE(lod->srpSceneData && lod->lodData);
    EXPECT_EQ(scene->sceneData, lod->srpSceneData);

    // Each key names a wall's renderer below the models root; both walls share one mesh and its coarser level.
    const SrpEngine::LOD::SceneLODsData& data = *lod->lodData;
    ASSERT_EQ(data.keyList.size(), 2u);
    for (size_t index = 0; index < 2; ++index) {
        Engine::Transform* found = nullptr;
        // GetTransform turns a key back into an object: it returns the object's number in the
        // scene data and sets found to its transform. That number is also the object's position in
        // the visible sets checked at the end.
        EXPECT_EQ(lod->srpSceneData->GetTransform(data.keyList[index], *models, found), static_cast<int32_t>(index));
        ASSERT_TRUE(found);
        // The renderer sits on the model's own node, so the name given in the scene is found on
        // its parent.
        EXPECT_EQ(found->Parent()->GetGameObject().Name(), index == 0 ? "Back" : "Side");
    }
    EXPECT_EQ(data.indexMap, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(data.meshInfos.size(), 1u);
    const SrpEngine::LOD::SceneMeshInfo& info = data.meshInfos[0];
    // The meta lists one coarser level, so lodCount is 1 while lods has two entries; entry 1 is
    // the _LOD1 level.
    EXPECT_EQ(info.lodCount, 1);
    EXPECT_FLOAT_EQ(info.cullScreenSize, 0.02f);
    ASSERT_EQ(info.lods.size(), 2u);
    EXPECT_FLOAT_EQ(info.lods[1].screenSize, 0.3f);
    EXPECT_EQ(info.lods[1].bundleName, "court");
    bool coarse = false;
    // The level is stored as names rather than as a reference, so the mesh is looked up by asset
    // and then by sub-asset name. A name that matches nothing leaves coarse false.
    for (const Ref<Engine::Object>& asset : bundle->LoadAssetWithSubAssets(info.lods[1].assetName)) {
        if (const auto mesh = asset.As<Engine::Mesh>(); mesh && mesh->Name() == info.lods[1].subAssetName) {
            coarse = mesh->GetIndices(0).size() == 12;  // the two quads of the coarser wall
        }
    }
    EXPECT_TRUE(coarse) << info.lods[1].assetName << "#" << info.lods[1].subAssetName;
    ASSERT_EQ(data.materialInfos.size(), 1u);
    EXPECT_EQ(data.materialInfos[0].lowMaterials.size(), 2u);
    EXPECT_EQ(data.lightMapInfos.size(), 2u);

    // The lantern and the smoke come after the two models, under their own roots and back roots.
    const auto animators = holder->GetComponent<SrpEngine::DynLOD::DynLODAnimatorSRPScene>();
    const auto effects = holder->GetComponent<SrpEngine::DynLOD::DynLODEffectSRPScene>();
    ASSERT_TRUE(animators && effects && animators->sceneLODsData && effects->sceneLODsData);
    EXPECT_EQ(animators->dynLodAniCullingRootBack, roots[1]);
    EXPECT_EQ(effects->dynLodEffectCullingRootBack, roots[2]);
    ASSERT_EQ(animators->sceneLODsData->keyList.size(), 1u);
    ASSERT_EQ(animators->sceneLODsData->bounds.size(), 1u);
    ASSERT_EQ(effects->sceneLODsData->keyList.size(), 1u);
    Engine::Transform* found = nullptr;
    // Numbers go on from the models: 0 and 1 are the walls, the lantern is 2 and the smoke 3. The
    // key is resolved from the animators' own culling root, not from Models.
    EXPECT_EQ(lod->srpSceneData->GetTransform(animators->sceneLODsData->keyList[0],
                                              animators->dynLodAniCullingRoot->GetTransform(), found),
              2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetGameObject().Name(), "Lantern");
    EXPECT_EQ(lod->srpSceneData->GetTransform(effects->sceneLODsData->keyList[0],
                                              effects->dynLodEffectCullingRoot->GetTransform(), found),
              3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetGameObject().Name(), "Smoke");

    const auto occlusion = holder->GetComponent<SrpEngine::PVS::SRPSceneOcclusionCulling>();
    ASSERT_TRUE(occlusion && occlusion->Data());
    SrpEngine::PVS::PVSData& pvs = *occlusion->Data();
    EXPECT_EQ(pvs.cells.size(), 4u * 3u);  // columns -10 to 10 by -10 to 5: the last row holds z = 0 to 2
    // Counted from the origin at -20, the point falls in column 20 / 5 = 4 and row 21 / 5 = 4,
    // rounded down. The meta describes columns 2 to 5 and rows 2 to 4, so there is a cell.
    const int32_t inside = pvs.GetCellIndex({0, 1, 1});
    ASSERT_GE(inside, 0);
    const SrpEngine::PVS::PVSInfo* set = pvs.GetPVSInfo(pvs.GetCell(inside).pvsInfoIndex);
    ASSERT_TRUE(set);
    // One byte per object in number order: Back, Side, Lantern, Smoke. The meta hides Side and
    // Smoke, so entries 1 and 3 are 0.
    EXPECT_EQ(set->visibleObjs, (Engine::Bytes{1, 0, 1, 0}));
    // Points without a cell give -1: this one is in row 28 / 5 = 5, past the described rows, and
    // the next is above the 10 m layer although its column and row are covered.
    EXPECT_EQ(pvs.GetCellIndex({0, 1, 8}), -1);
    EXPECT_EQ(pvs.GetCellIndex({0, 12, 1}), -1);
}

TEST_F(SceneBakeTest, TheClientDrawsClusteredAndInstancedWallsAsItDrawsTheirRenderers) {
    Write("lua/lib/startup.lua", kViewScript);
    ASSERT_EQ(Pack().exitCode, 0);
    // No .scene.meta has been written yet, so this is the reference picture, drawn by ordinary
    // renderers.
    const std::optional<Engine::PixelImage> plain =
        ShootPackedClient(folder.Root(), 5, "CORVANE_CLUSTER_SHOTS", "renderers.png");
    ASSERT_TRUE(plain);
    const auto pixels = static_cast<double>(plain->pixels.size() / 4);
    int wall = 0;
    for (size_t pixel = 0; pixel < plain->pixels.size(); pixel += 4) {
        // The ochre of the walls: red well above blue.
        wall += plain->pixels[pixel] > plain->pixels[pixel + 2] + 40 ? 1 : 0;
    }
    // Without this check two blank pictures would agree, and the comparison below would pass with
    // nothing drawn.
    EXPECT_GT(wall, pixels / 10) << "the walls fill part of the view";
    for (const char* kind : {"clusters", "instances"}) {
        // Each pass replaces the meta, so one kind of baking is on at a time. Outside is not
        // listed and stays a renderer in both.
        Write("assets/court/Court.scene.meta", fmt::format(R"({{"{}": {{"objects": ["Court/Walls"]}}}})", kind));
        const Process::Result packed = Pack();
        ASSERT_EQ(packed.exitCode, 0) << packed.output;
        const std::optional<Engine::PixelImage> baked =
            ShootPackedClient(folder.Root(), 5, "CORVANE_CLUSTER_SHOTS", fmt::format("{}.png", kind));
        ASSERT_TRUE(baked);
        ASSERT_EQ(plain->pixels.size(), baked->pixels.size());
        double difference = 0.0;
        for (size_t pixel = 0; pixel < plain->pixels.size(); pixel += 4) {
            for (size_t channel = 0; channel < 3; ++channel) {
                // The bytes are promoted to int before the subtraction, so it cannot wrap. Alpha
                // is left out.
                difference += std::abs(plain->pixels[pixel + channel] - baked->pixels[pixel + channel]);
            }
        }
        // An average leaves room for small differences along edges but not for broad ones: a tenth
        // of the pixels off by 40 in each channel gives 4 and fails.
        EXPECT_LT(difference / (3.0 * pixels), 2.0) << kind << ": mean difference in 8-bit steps";
    }
}

}  // namespace
}  // namespace Testing
