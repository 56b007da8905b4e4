// Reads the input as a JSON object whose "scene", "lods", "dynlod" and "pvs" members become a scene's key data, LOD
// data, animators' dynamic-LOD data and potentially visible sets, resolves them against a small hierarchy, and runs
// the CPU cullings and the PVS queries over them.
#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Jobs.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/LodSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/scene/DynLOD.h"
#include "render/world/scene/LODs.h"
#include "render/world/scene/SRPSceneLOD.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace {

// The first of each pair is the member's name in the input and also the asset's name in the
// bundle, so Load must be given the same word; the second is the type that the document is given.
constexpr std::array kParts{
    std::pair{"scene", "SrpEngine.Modules.SRPSceneData"}, std::pair{"lods", "SrpEngine.LOD.SceneLODsData"},
    std::pair{"dynlod", "SrpEngine.DynLOD.DynLODAnimatorSceneData"}, std::pair{"pvs", "SrpEngine.PVS.PVSData"}};

// Gives null when there is no bundle. A part that the input left out was never written, so the
// callers have to cope with missing data too.
template <class T>
Engine::Ref<T> Load(const Engine::Ref<Engine::AssetBundle>& bundle, const char* part) {
    return bundle ? bundle->LoadAsset(fmt::format("assets/fuzz/{}.asset", part)).template As<T>() : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    Engine::Service<Engine::Jobs>().runInline = true;
    // The process number in the name keeps fuzzers that run side by side from overwriting each
    // other's bundle.
    const Engine::Path file =
        std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-scene-data-{}", getpid());
    // Input that does not parse, or that the writer refuses, ends the run here, before any scene
    // is built.
    try {
        const Engine::Json input = Engine::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (!input.Get<Engine::Json::Members>()) {
            return 0;
        }
        Engine::BundleWriter writer("fuzz");
        for (const auto& [part, type] : kParts) {
            // A member that is absent or is no object is passed over, and the other parts still go
            // into the bundle.
            if (const Engine::Json* member = input.Find(part); member && member->Get<Engine::Json::Members>()) {
                Engine::Json document = *member;
                // Set after the copy, so a "type" that the input brings is replaced and each part
                // is stored as the type its name stands for.
                document["type"] = type;
                writer.AddDocument(fmt::format("assets/fuzz/{}.asset", part), document);
            }
        }
        std::move(writer).Write(file);
    } catch (const std::exception&) {
        return 0;
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    // Removed whether or not the bundle loaded, so that the returns and crashes further down leave
    // no file behind.
    std::filesystem::remove(file);

    // Two roots of three objects each, the second child of each with a child of its own; every object drawn and
    // animated.
    const auto mesh = Engine::Create<Engine::Mesh>();
    mesh->SetBounds({Engine::Vector3(0.0f), Engine::Vector3(1.0f)});
    const auto material = Engine::Create<Engine::Material>();
    std::vector<Engine::Ref<Engine::GameObject>> roots;
    for (int root = 0; root < 2; ++root) {
        roots.push_back(Engine::GameObject::Create(root == 0 ? "Models" : "Animations"));
        for (int child = 0; child < 3; ++child) {
            auto object = Engine::GameObject::Create("object", &roots.back()->GetTransform());
            // The children stand in a row along x, one row for each root: the last child of the
            // second root is at (20, 0, 25).
            object->GetTransform().SetPosition({static_cast<float>(child * 10), 0, static_cast<float>(root * 20 + 5)});
            object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
            object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
            object->AddComponent<Engine::Animator>();
            // Only the middle child, at x = 10, gets an inner object, so that the hierarchy also
            // has a path of two steps below its root.
            if (child == 1) {
                Engine::GameObject::Create("inner", &object->GetTransform())->AddComponent<Engine::Animator>();
            }
        }
    }
    const auto back = Engine::GameObject::Create("Back");
    back->SetActive(false);
    auto cameraObject = Engine::GameObject::Create("camera");
    cameraObject->SetTag("MainCamera");
    const auto camera = cameraObject->AddComponent<Engine::Camera>();

    // The CPU cullings, under a pipeline that asks for them.
    const auto lodSetting = Engine::Create<SrpEngine::LodSetting>();
    // The same setting object goes to the pipeline asset and, further down, to the context, so
    // both ask for the CPU path.
    lodSetting->useGPUDriven = false;
    lodSetting->cpuCullingSetting.sync = true;
    const auto asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
    asset->lodSetting = lodSetting;
    Engine::Service<Engine::RenderPipelines>().SetAsset(asset);

    const auto sceneData = Load<SrpEngine::Modules::SRPSceneData>(bundle, "scene");
    auto holder = Engine::GameObject::Create("holder");
    // The holder stays inactive while its components are added and their fields filled, and is
    // activated once all three are complete. Otherwise they would be active with their roots and
    // data still unset.
    holder->SetActive(false);
    auto sceneLod = holder->AddComponent<SrpEngine::LOD::SRPSceneLOD>();
    sceneLod->lodCullingRoot = roots[0];
    // The scene's key data is shared: the animators' component below gets the same object, or the
    // same null.
    sceneLod->srpSceneData = sceneData;
    sceneLod->lodData = Load<SrpEngine::LOD::SceneLODsData>(bundle, "lods");
    auto animators = holder->AddComponent<SrpEngine::DynLOD::DynLODAnimatorSRPScene>();
    animators->dynLodAniCullingRoot = roots[1];
    animators->dynLodAniCullingRootBack = back;
    animators->sceneData = sceneData;
    animators->sceneLODsData = Load<SrpEngine::DynLOD::DynLODAnimatorSceneData>(bundle, "dynlod");
    auto pvs = holder->AddComponent<SrpEngine::PVS::SRPSceneOcclusionCulling>();
    pvs->SetData(Load<SrpEngine::PVS::PVSData>(bundle, "pvs"));
    holder->SetActive(true);

    SrpEngine::PipelineContext context{nullptr};
    context.lodSetting = lodSetting.Get();
    context.SetCamera(camera.Get());
    context.isMainCamera = true;
    // The cullings run only with a loader: any will do, as nothing loads.
    SrpEngine::LOD::LODs::Instance().SetAssetLoader(std::make_shared<SrpEngine::Modules::AssetEditorLoader>());
    // The last place lies near the end of the float range, where squaring a coordinate already
    // overflows to infinity; distances and cell numbers must bear that.
    for (const Engine::Vector3& place :
         {Engine::Vector3(0.0f), Engine::Vector3(5, 1, 5), Engine::Vector3(-3e38f, 0, 0)}) {
        cameraObject->GetTransform().SetPosition(place);
        // Comes after the move, so that the cell is updated with the camera at its new place.
        pvs->UpdateCell();
        for (int pass = 0; pass < 3; ++pass) {
            // Cleared before each pass, or a flag set by the pass before would carry over into
            // this one. The repeated passes at one place run on the state that the earlier ones
            // left.
            context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
            SrpEngine::LOD::LODs::Instance().Execute(SrpEngine::ProcessStep::CameraRenderBegin, context);
        }
        // Both ends of the int32_t range, the values around zero and a few between. The smallest
        // is written as a subtraction because 2147483648 does not fit an int, and the list would
        // then mix two types.
        for (const int32_t index : {-2147483647 - 1, -1, 0, 1, 5, 1 << 26, 2147483647}) {
            SrpEngine::PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(index);
        }
        SrpEngine::PVS::SRPSceneOcclusionCulling::IsPlanarHighQuality();
        // Null when the input had no "scene" object, and then there is nothing to look keys up in.
        if (sceneData) {
            Engine::Transform* found = nullptr;
            // The keys cover all bits set, none, the lowest alone, bits 26 and 0 together
            // (67108865), and all but the sign bit.
            for (const int32_t key : {-1, 0, 1, (1 << 26) | 1, 0x7FFFFFFF}) {
                sceneData->GetTransform(key, roots[0]->GetTransform(), found);
            }
        }
    }
    // Deactivated before the last frame, so that this frame runs after the components have been
    // switched off.
    holder->SetActive(false);
    runtime.StepFrame();
    return 0;
}
