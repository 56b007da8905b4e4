#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// Whether a search of the hierarchy enters inactive objects. The object that it starts from always counts.
enum class Inactive { Skip, Include };

/// A node of a scene or of a template: a name, a layer, a transform and the other components. A template is a tree
/// that belongs to no scene; it is never active, and serves as the original for Instantiate.
class GameObject final : public Object {
public:
    static void Describe(TypeBuilder<GameObject>& type);

    /// A new active object, at the parent's origin or as a root of the active scene.
    static Ref<GameObject> Create(std::string name = "GameObject", const Ref<Transform>& parent = nullptr);

    /// A new node of a template, or with no parent the root of a new one.
    static GameObject& CreateTemplate(std::string name, Transform* parent = nullptr,
                                      const TypeInfo& transformType = TypeOf<Transform>());

    /// The first active object of the loaded scenes with that name, or path of names. A leading "/" starts at a root.
    static Ref<GameObject> Find(std::string_view path);
    static std::vector<Ref<GameObject>> FindAllWithTag(std::string_view wanted);
    static Ref<GameObject> FindWithTag(std::string_view wanted);

    const std::string& Name() const override { return name; }
    void SetName(std::string newName) override { name = std::move(newName); }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }

    /// From 0 to 31; any other number throws.
    int Layer() const { return layer; }
    void SetLayer(int newLayer);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    bool IsTemplate() const { return !inScene; }

    /// Null for a template.
    std::shared_ptr<Scene> GetScene() const;

    /// Makes the object a root that survives scene loads.
    void MakePersistent();

    Transform& GetTransform() const { return *transform; }

    /// In the order added, the transform first. Good until a component is added or destroyed.
    const std::vector<Component*>& Components() const { return components; }
    /// Grows whenever a component comes or goes, so that whoever keeps what it found among them knows when to look
    /// again.
    uint64_t ComponentsVersion() const { return componentsVersion; }

    /// On an active object, OnCreate and OnEnable run inside this call. A subclass of Transform takes the place of
    /// the present one, and refs to that follow it.
    Component& AddComponent(const TypeInfo& type);

    template <class T>
    Ref<T> AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }

    /// As AddComponent, but `prepare` sets the fields before any callback runs.
    Component& AddComponent(const TypeInfo& type, FunctionRef<void(Component&)> prepare);

    template <class T, class Prepare>
    Ref<T> AddComponent(Prepare&& prepare) {
        return static_cast<T&>(AddComponent(TypeOf<T>(), [&](Component& added) { prepare(static_cast<T&>(added)); }));
    }

    /// The searches give the first match, or all, parents before children.
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponentInChildren(const TypeInfo& type, Inactive inactive = Inactive::Skip) const;
    Component* GetComponentInParent(const TypeInfo& type, Inactive inactive = Inactive::Skip) const;
    void ForEachInChildren(const TypeInfo& type, Inactive inactive, FunctionRef<void(Component&)> visit) const;

    template <class T>
    Ref<T> GetComponent() const {
        return static_cast<T*>(GetComponent(TypeOf<T>()));
    }

    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }

    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(GetComponentInChildren(TypeOf<T>(), inactive));
    }

    template <class T>
    Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(GetComponentInParent(TypeOf<T>(), inactive));
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (Component* component : components) {
            if (component->Type().IsA(TypeOf<T>())) {
                found.emplace_back(static_cast<T*>(component));
            }
        }
        return found;
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<Ref<T>> found;
        ForEachInChildren(TypeOf<T>(), inactive, [&](Component& match) { found.emplace_back(static_cast<T&>(match)); });
        return found;
    }

    /// Calls `notify` for each component that implements Listener, enabled or not, while the object is active. Each
    /// call is guarded, and may change the hierarchy. This is how triggers, cameras and the UI reach components.
    template <class Listener, class Callback>
    void Notify(Callback&& notify) {
        NotifyComponents([&](Component& component) {
            if (auto* listener = dynamic_cast<Listener*>(&component)) {
                notify(*listener);
            }
        });
    }

    /// A template with this tree's stored fields. Refs within the tree point into the copy; assets are shared.
    GameObject& CloneAsTemplate() const;

    /// Brings the root of a template to life, under `parent` or else as a root of `scene`.
    void EnterScene(Transform* parent, Scene& scene);

    /// The script members that scene objects and components share.
    template <class T>
    static void DescribeSearches(TypeBuilder<T>& type);

private:
    friend class Component;
    friend class ObjectStore;
    friend class Runtime;
    friend class Scenes;
    friend class Transform;

    class Cloner;

    GameObject() = default;

    void TearDown() override;

    Component& MakeComponent(const TypeInfo& type);
    void AddRequiredComponents(const TypeInfo& type);
    Transform& ReplaceTransform(const TypeInfo& type);

    /// Brings `activeInHierarchy` and the components' lifecycles up to date, here and below.
    void RefreshActivation() { RefreshActivation({&transform, 1}); }
    static void RefreshActivation(std::span<Transform* const> trees);
    void CollectActivationChanges(bool parentActive, std::vector<Component*>& changed);
    void CollectActiveComponents(std::vector<Component*>& found) const;
    void PlaceInScene(Transform* parent, Scene& scene);
    void MarkInScene();

    void NotifyComponents(FunctionRef<void(Component&)> notify);
    void NotifyComponents(void (Component::*notice)());
    void NotifySubtree(FunctionRef<void(Component&)> notify);
    void NotifySubtree(void (Component::*notice)());
    static void Deliver(Component& component, FunctionRef<void(Component&)> notify);

    std::string name;
    std::string tag = "Untagged";
    Transform* transform = nullptr;
    std::vector<Component*> components;
    uint64_t componentsVersion = 0;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool inScene = false;
};

/// Clones a tree into the active scene, or under `parent` keeping its local pose; "(Clone)" is appended to the name.
/// The clone's OnCreate and OnEnable callbacks run inside the call.
Ref<GameObject> Instantiate(const GameObject& original, const Ref<Transform>& parent = nullptr);

/// As above, at a world position and rotation.
Ref<GameObject> Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            const Ref<Transform>& parent = nullptr);

/// Clones a scene object, a component (with its scene object; the result is the matching component) or an asset.
Ref<Object> InstantiateObject(const Object& original, FunctionRef<Ref<GameObject>(const GameObject&)> cloneTree);

template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = nullptr) {
    const auto cloneTree = [&](const GameObject& tree) { return Instantiate(tree, parent); };
    return static_cast<T*>(InstantiateObject(*original, cloneTree).Get());
}

}  // namespace Engine
