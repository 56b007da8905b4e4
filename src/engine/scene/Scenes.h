#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace Engine {

enum class LoadSceneMode {
    Single = 0,    ///< Takes the place of all loaded scenes.
    Additive = 1,  ///< Joins them.
};

/// The loaded scenes, a service. Loads and unloads are carried out at the start of a later frame, in the order asked.
class Scenes {
public:
    static void Describe(TypeBuilder<Scenes>& type);

    /// Makes a scene's root objects, as templates. When it throws, it leaves nothing behind.
    using Builder = std::function<std::vector<Ref<GameObject>>()>;

    static constexpr std::string_view kBootSceneName = "Boot";

    Scenes();

    /// Completes in the next frame. An unknown name logs an error and gives null; a scene that cannot be built logs
    /// an error, fails its operation and leaves the loaded ones as they are.
    std::shared_ptr<AsyncOperation> Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    /// As Load, but builds the objects in one frame and brings them to life in the next.
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    /// Loads scene 0 in place of all others.
    std::shared_ptr<AsyncOperation> LoadBootScene() { return Load(kBootSceneName); }

    /// Null when no such scene is loaded, or it is the only one.
    std::shared_ptr<AsyncOperation> UnloadAsync(std::string_view name);

    /// Game time since the last scene load that took the place of all others; the whole game time before one.
    static float TimeSinceLevelLoad();

    /// Where new root objects go.
    const std::shared_ptr<Scene>& ActiveScene() const { return active; }
    void SetActiveScene(Scene& scene);

    /// Holds the objects that survive loads. It is not among the loaded scenes.
    const std::shared_ptr<Scene>& PersistentScene() const { return persistent; }
    const std::vector<std::shared_ptr<Scene>>& LoadedScenes() const { return loaded; }
    std::shared_ptr<Scene> FindLoaded(std::string_view name) const;

    /// Of the loaded scenes, and then the persistent one.
    std::vector<Ref<GameObject>> AllRoots() const;

    /// Makes the object a root of that scene, keeping its world pose.
    void MoveToScene(GameObject& object, Scene& scene);

    // For the runtime.
    void CompleteRequests();
    void DestroyAll();

    Builder bootScene;

    /// Finds the other scenes by name; answers an empty builder for an unknown one.
    std::function<Builder(std::string_view name)> findScene;

    /// After the new objects' OnCreate and OnEnable, and before their OnStart.
    Event<Scene&, LoadSceneMode> SceneLoaded;
    /// The active scene became another: the one before, if any, and the new one.
    Event<Scene*, Scene&> ActiveSceneChanged;
    Event<Scene&> SceneUnloaded;

private:
    struct Request {
        std::shared_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> operation;
        Builder build;  ///< Empty for an unload, and once the objects are built.
        std::vector<Ref<GameObject>> roots;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool isUnload = false;
        bool takesTwoFrames = false;
    };

    std::shared_ptr<AsyncOperation> RequestLoad(std::string_view name, LoadSceneMode mode, bool takesTwoFrames);
    void Activate(const Request& request);
    void MakeActive(std::shared_ptr<Scene> scene);
    void Unload(const std::shared_ptr<Scene>& scene);
    static void DestroyRoots(Scene& scene);

    std::shared_ptr<Scene> persistent;
    std::shared_ptr<Scene> active;
    double singleLoadTime = 0.0;  ///< Game time of the last load that replaced every scene.
    std::vector<std::shared_ptr<Scene>> loaded;
    std::deque<Request> requests;
};

}  // namespace Engine
