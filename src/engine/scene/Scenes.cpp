/*
 * Queues scene loads and unloads and carries them out when the runtime calls CompleteRequests. A
 * load goes from RequestLoad through its builder to Activate, which places the built templates in
 * the scene and, in single mode, unloads the scenes that were there. Unload takes a scene off the
 * loaded list before it destroys the roots. The persistent scene stays outside that list, so no
 * load or unload touches it.
 */
#include "engine/scene/Scenes.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void Scenes::Describe(TypeBuilder<Scenes>& type) {
    type.Named("Engine.Scenes");
    type.Static("Load", [](std::string_view name, LoadSceneMode mode) { return Service<Scenes>().Load(name, mode); })
        .Defaults(LoadSceneMode::Single);
    type.Static("LoadAsync",
                [](std::string_view name, LoadSceneMode mode) { return Service<Scenes>().LoadAsync(name, mode); })
        .Defaults(LoadSceneMode::Single);
    type.Static("UnloadAsync", [](std::string_view name) { return Service<Scenes>().UnloadAsync(name); });
    type.Static("Find", [](std::string_view name) { return Service<Scenes>().FindLoaded(name); });
    type.Static("MoveToScene", [](GameObject& object, Scene& scene) { Service<Scenes>().MoveToScene(object, scene); });
    type.StaticProperty("loaded", [] { return Service<Scenes>().loaded; });
    type.StaticProperty(
        "active", [] { return Service<Scenes>().active; },
        [](Scene& scene) { Service<Scenes>().SetActiveScene(scene); });
    type.StaticEvent(
        "SceneLoaded", []() -> auto& { return Service<Scenes>().SceneLoaded; });
    type.StaticEvent(
        "SceneUnloaded", []() -> auto& { return Service<Scenes>().SceneUnloaded; });
}

// An empty, unnamed scene is active and loaded from the start, so that new roots have a place
// before the first load. The initializer of loaded reads active, which must therefore stay
// declared before it.
Scenes::Scenes()
    : persistent(std::make_shared<Scene>("Persistent")), active(std::make_shared<Scene>("")), loaded{active} {}

std::shared_ptr<AsyncOperation> Scenes::Load(std::string_view name, LoadSceneMode mode) {
    return RequestLoad(name, mode, false);
}

std::shared_ptr<AsyncOperation> Scenes::LoadAsync(std::string_view name, LoadSceneMode mode) {
    return RequestLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> Scenes::RequestLoad(std::string_view name, LoadSceneMode mode, bool takesTwoFrames) {
    // The boot name goes to bootScene alone. Any other name is unknown as long as findScene is not
    // set.
    Builder build = name == kBootSceneName ? bootScene : (findScene ? findScene(name) : nullptr);
    if (!build) {
        Log::Error("The scene \"{}\" cannot be loaded: no open bundle holds it", name);
        return nullptr;
    }
    // Only the stem of the name is kept, and FindLoaded compares with that: "levels/Cave.scene"
    // gives a scene called "Cave".
    requests.push_back({.scene = std::make_shared<Scene>(Path(name).stem().string()),
                        .operation = std::make_shared<AsyncOperation>(),
                        .build = std::move(build),
                        .mode = mode,
                        .takesTwoFrames = takesTwoFrames});
    return requests.back().operation;
}

std::shared_ptr<AsyncOperation> Scenes::UnloadAsync(std::string_view name) {
    const auto scene = FindLoaded(name);
    if (!scene || loaded.size() == 1) {
        return nullptr;
    }
    requests.push_back({.scene = scene, .operation = std::make_shared<AsyncOperation>(), .isUnload = true});
    return requests.back().operation;
}

void Scenes::SetActiveScene(Scene& scene) {
    // The persistent scene has its loaded flag set as well, so it needs a check of its own.
    if (!scene.loaded || &scene == persistent.get()) {
        Throw("The scene \"{}\" is not loaded", scene.name);
    }
    MakeActive(scene.shared_from_this());
}

void Scenes::MakeActive(std::shared_ptr<Scene> scene) {
    if (scene == active) {
        return;
    }
    // The new scene is already active when the handlers run, and the local pointer keeps the old
    // one alive until they return.
    const std::shared_ptr<Scene> before = std::exchange(active, std::move(scene));
    if (active) {
        ActiveSceneChanged.RaiseGuarded(before.get(), *active);
    }
}

std::shared_ptr<Scene> Scenes::FindLoaded(std::string_view name) const {
    // Goes by load order and ignores case, so of two loaded scenes with the same name the older is
    // found.
    const auto found = std::find_if(loaded.begin(), loaded.end(),
                                    [name](const auto& scene) { return Text::EqualsIgnoreCase(scene->name, name); });
    return found == loaded.end() ? nullptr : *found;
}

std::vector<Ref<GameObject>> Scenes::AllRoots() const {
    std::vector<Ref<GameObject>> roots;
    // The index one past the end stands for the persistent scene: with two loaded scenes, 0 and 1
    // are those and 2 is the persistent one.
    for (size_t i = 0; i <= loaded.size(); ++i) {
        for (const Ref<GameObject>& root : (i < loaded.size() ? loaded[i] : persistent)->RootObjects()) {
            roots.push_back(root);
        }
    }
    return roots;
}

void Scenes::MoveToScene(GameObject& object, Scene& scene) {
    if (object.IsTemplate()) {
        Throw("The template \"{}\" cannot be moved into a scene", object.Name());
    }
    if (!scene.loaded) {
        Throw("The scene \"{}\" is not loaded", scene.name);
    }
    object.GetTransform().SetParent(nullptr);
    // Nothing is left to do when the detached object is already a root of that scene.
    if (Transform& root = object.GetTransform(); !object.IsBeingDestroyed() && !root.parent && root.scene != &scene) {
        root.Link(nullptr, &scene);
    }
}

void Scenes::CompleteRequests() {
    // Requests that the callbacks make wait for the next frame.
    for (size_t remaining = requests.size(); remaining > 0; --remaining) {
        // Taken off the queue before any callback runs, since callbacks may add to the queue.
        Request request = std::move(requests.front());
        requests.pop_front();
        try {
            if (request.build) {
                // Emptying the builder keeps a request that is put back for a second frame from
                // being built twice.
                request.roots = std::exchange(request.build, nullptr)();
            }
        } catch (const std::exception& error) {
            Log::Error("The scene \"{}\" cannot be loaded: {}", request.scene->name, error.what());
            request.operation->Complete(error.what());
            continue;
        }
        // An asynchronous load is built in one frame and put back at the front; in the next frame
        // both the builder and this flag are cleared, so it goes on to Activate. Returning here
        // holds back the requests behind it, which keeps the order asked.
        if (std::exchange(request.takesTwoFrames, false)) {
            requests.push_front(std::move(request));
            return;
        }

        if (!request.isUnload) {
            // The count is checked again here, because two unloads asked for while two scenes were
            // loaded are both accepted. The second then leaves the last scene in place, and its
            // operation still completes.
            Activate(request);
        } else if (loaded.size() > 1) {
            Unload(request.scene);
        }
        request.operation->Complete();
    }
}

float Scenes::TimeSinceLevelLoad() {
    const Scenes* scenes = Services::Find<Scenes>();
    return static_cast<float>(Time::PreciseNow() - (scenes ? scenes->singleLoadTime : 0.0));
}

void Scenes::Activate(const Request& request) {
    // A copy, because Unload erases from loaded during the loop below.
    const std::vector<std::shared_ptr<Scene>> previous = loaded;
    loaded.push_back(request.scene);
    if (request.mode != LoadSceneMode::Additive) {
        // Activated before the old scenes go, so that Unload does not make one of them active in
        // passing.
        MakeActive(request.scene);
        singleLoadTime = Time::PreciseNow();
        for (const auto& scene : previous) {
            Unload(scene);
        }
    }

    // Every root is in place before the first callback, so that each can find the others.
    for (const Ref<GameObject>& root : request.roots) {
        // Roots can be destroyed or given a parent between building and activation, so only those
        // that are still parentless templates are placed.
        if (root && root->IsTemplate() && !root->GetTransform().parent) {
            root->PlaceInScene(nullptr, *request.scene);
        }
    }
    GameObject::RefreshActivation(request.scene->Roots());
    SceneLoaded.RaiseGuarded(*request.scene, request.mode);
}

// The reference must not point into loaded, since the erase would take it away; the callers pass
// an element of a copy or the request's own pointer.
void Scenes::Unload(const std::shared_ptr<Scene>& scene) {
    // Two unloads of the same scene can be queued in one frame; the second ends here.
    if (!std::exchange(scene->loaded, false)) {
        return;
    }
    std::erase(loaded, scene);
    if (active == scene) {
        MakeActive(loaded.empty() ? nullptr : loaded.front());
    }
    DestroyRoots(*scene);
    SceneUnloaded.RaiseGuarded(*scene);
}

void Scenes::DestroyRoots(Scene& scene) {
    // Callbacks may add new roots during destruction, so passes repeat until none is left.
    while (!scene.Roots().empty()) {
        const bool wasTearingDown = std::exchange(scene.tearingDown, true);
        for (const Ref<GameObject>& root : scene.RootObjects()) {
            // The list was taken before the pass, and an earlier callback may have destroyed this
            // root or moved it to another scene.
            if (root && root->GetTransform().scene == &scene) {
                DestroyImmediate(root);
            }
        }
        scene.tearingDown = wasTearingDown;
    }
}

void Scenes::DestroyAll() {
    // Pending requests are dropped without completing their operations.
    requests.clear();
    // Persistent objects serve the others, so they go last.
    while (!AllRoots().empty()) {
        // The round repeats as long as any scene has roots, because destroying persistent objects
        // may create new ones in the scenes already emptied.
        for (const auto& scene : loaded) {
            DestroyRoots(*scene);
        }
        DestroyRoots(*persistent);
    }
}

}  // namespace Engine
