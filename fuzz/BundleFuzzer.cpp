// Opens the input as a bundle, and loads and clones everything in it.
#include "FuzzRuntime.h"
#include "engine/base/Error.h"
#include "engine/content/AssetBundle.h"
#include "engine/scene/GameObject.h"

// Input that yields no bundle ends the run early. Otherwise game objects are instantiated, the
// bundle is verified, and a frame runs both before and after unloading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const Engine::Ref<Engine::AssetBundle> bundle =
        Engine::AssetBundle::LoadFromMemory(Engine::Bytes(data, data + size));
    if (!bundle) {
        return 0;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        for (const Engine::Ref<Engine::Object>& asset : bundle->LoadAssetWithSubAssets(name)) {
            if (const auto tree = asset.As<Engine::GameObject>()) {
                Engine::Instantiate(tree);
            }
        }
    }
    // An Engine::Error from Verify is an accepted result for malformed input; other exception
    // types still end the run.
    try {
        bundle->Verify();
    } catch (const Engine::Error&) {
    }
    runtime.StepFrame();
    bundle->Unload(true);
    runtime.StepFrame();
    return 0;
}
