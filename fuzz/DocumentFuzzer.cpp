// Packs the input as one document of a bundle, chosen by its first byte, then loads and clones it and steps a few
// frames under a camera, so that what the components do when they update and draw runs too.
#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    constexpr std::array kNames{"assets/fuzz/a.prefab", "assets/fuzz/a.scene", "assets/fuzz/a.asset"};
    const char* name = kNames[data[0] % kNames.size()];
    Fuzz::FuzzRuntime runtime;
    const Engine::Path file =
        std::filesystem::temp_directory_path() / fmt::format("corvane-fuzz-document-{}", getpid());
    try {
        Engine::BundleWriter writer("fuzz");
        writer.AddDocument(name,
                           Engine::Json::Parse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
        writer.AddTextAsset("assets/fuzz/note.txt", Engine::ToBytes("note"));
        std::move(writer).Write(file);
    } catch (const Engine::Error&) {
        return 0;
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    std::filesystem::remove(file);
    if (!bundle) {
        return 0;
    }
    for (const Engine::Ref<Engine::Object>& asset : bundle->LoadAssetWithSubAssets(name)) {
        if (const auto tree = asset.As<Engine::GameObject>()) {
            Engine::Instantiate(tree);
        }
    }
    try {
        bundle->Verify();
    } catch (const Engine::Error&) {
    }
    const auto eye = Engine::GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({0, 2, -8});
    const auto camera = eye->AddComponent<Engine::Camera>();
    camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(32, 32, 24));
    runtime.StepFrames(5);
    return 0;
}
