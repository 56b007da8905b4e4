/*
 * Builds and searches the tree of game objects, and carries activation, notices and destruction
 * through it. An object starts as a template outside any scene; entering a scene links it, marks
 * the whole tree, sets the activation flags and only then lets components run their callbacks.
 * Callbacks may change the hierarchy, so the notifying methods first copy component pointers into
 * one shared list and check each again just before its call. The transform stays first in the
 * component list, and several methods rely on that.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"

namespace Engine {
namespace {

/// The components that a walk is about to call. Walks nest, so each uses the end of one shared list and allocates
/// nothing once that has grown.
class ComponentWalk {
public:
    ComponentWalk() = default;
    ComponentWalk(const ComponentWalk&) = delete;
    // Cuts the shared list back to where this walk began. Walks must therefore end in the reverse
    // order of their start, which scoped locals ensure.
    ~ComponentWalk() { pending.resize(begin); }

    template <class Visitor>
    void Run(Visitor&& visit) {
        // The end is fixed before the first call, and access is by index because a nested walk may
        // make the list reallocate. If this walk holds entries 0 to 2, a nested one starts at 3
        // and trims back to 3 before control returns here.
        for (size_t i = begin, end = pending.size(); i < end; ++i) {
            // An earlier callback of this walk may have destroyed this component.
            if (pending[i]->IsAlive()) {
                visit(*pending[i]);
            }
        }
    }

    struct Stack : std::vector<Component*> {};
    std::vector<Component*>& pending = Service<Stack>();

private:
    // Members are initialised in order of declaration, so `pending` must stay above this line for
    // its size to be readable here.
    size_t begin = pending.size();
};

Inactive Including(bool includeInactive) {
    return includeInactive ? Inactive::Include : Inactive::Skip;
}

// This pair of overloads lets DescribeSearches use one set of lambdas for objects and components
// alike.
const GameObject& OwnerOf(const GameObject& object) {
    return object;
}

const GameObject& OwnerOf(const Component& component) {
    return component.GetGameObject();
}

/// Visits the active objects of a tree, parents first, until `visit` answers true.
bool VisitActive(Transform& node, FunctionRef<bool(GameObject&)> visit) {
    // An inactive object ends its branch, as nothing below it can be active. `visit` must not add
    // or remove children, because iterators into the child list are held during the descent.
    return node.GetGameObject().ActiveInHierarchy() &&
           (visit(node.GetGameObject()) ||
            std::any_of(node.Children().begin(), node.Children().end(),
                        [visit](Transform* child) { return VisitActive(*child, visit); }));
}

void VisitActiveInScenes(FunctionRef<bool(GameObject&)> visit) {
    for (const Ref<GameObject>& root : Service<Scenes>().AllRoots()) {
        if (VisitActive(root->GetTransform(), visit)) {
            return;
        }
    }
}

}  // namespace

template <class T>
void GameObject::DescribeSearches(TypeBuilder<T>& type) {
    type.Method("GetComponent",
                [](const T& self, const TypeInfo& wanted) { return OwnerOf(self).GetComponent(wanted); });
    type.Method("GetComponents", [](const T& self, const TypeInfo& wanted) {
        std::vector<Component*> found = OwnerOf(self).Components();
        std::erase_if(found, [&](const Component* component) { return !component->Type().IsA(wanted); });
        return found;
    });
    type.Method("GetComponentInChildren",
                [](const T& self, const TypeInfo& wanted, bool includeInactive) {
                    return OwnerOf(self).GetComponentInChildren(wanted, Including(includeInactive));
                })
        .Defaults(false);
    type.Method("GetComponentInParent",
                [](const T& self, const TypeInfo& wanted, bool includeInactive) {
                    return OwnerOf(self).GetComponentInParent(wanted, Including(includeInactive));
                })
        .Defaults(false);
    type.Method("GetComponentsInChildren",
                [](const T& self, const TypeInfo& wanted, bool includeInactive) {
                    std::vector<Component*> found;
                    OwnerOf(self).ForEachInChildren(wanted, Including(includeInactive),
                                                    [&](Component& match) { found.push_back(&match); });
                    return found;
                })
        .Defaults(false);
}

// The template's body is in this source file, so the instance for Component has to be made
// explicitly here; the one for GameObject comes from the call in Describe.
template void GameObject::DescribeSearches(TypeBuilder<Component>& type);

void GameObject::Describe(TypeBuilder<GameObject>& type) {
    type.Named("Engine.GameObject").Base<Object>();
    type.Static<&GameObject::Create>("New").Defaults("GameObject", nullptr);
    type.Static<&GameObject::Find>("Find");
    type.Static<&GameObject::FindWithTag>("FindWithTag");
    type.Static<&GameObject::FindAllWithTag>("FindGameObjectsWithTag");
    type.Property<&GameObject::Tag, &GameObject::SetTag>("tag");
    type.Property<&GameObject::Layer, &GameObject::SetLayer>("layer");
    // Registered with a getter alone: scripts change the flag through SetActive, which also
    // refreshes the tree below.
    type.Property<&GameObject::ActiveSelf>("activeSelf");
    type.Property<&GameObject::ActiveInHierarchy>("activeInHierarchy");
    type.Property<&GameObject::GetTransform>("transform");
    type.Property<&GameObject::GetScene>("scene");
    type.Property("gameObject", [](GameObject& self) { return &self; });
    type.Method<&GameObject::SetActive>("SetActive");
    type.Method<&GameObject::MakePersistent>("MakePersistent");
    type.Method("AddComponent", [](GameObject& self, const TypeInfo& added) { return &self.AddComponent(added); });
    DescribeSearches(type);

    // Registered on Object, so one script call takes an object, a component or an asset.
    // InstantiateObject picks the case, and the lambda only settles where a cloned tree goes; for
    // an asset it is not called, so parent and pose have no effect.
    auto object = type.Extend<Object>();
    object.Static("Instantiate", [](const Object& original, const Ref<Transform>& parent) {
        return InstantiateObject(original, [&](const GameObject& tree) { return Instantiate(tree, parent); });
    });
    object.Static("Instantiate", [](const Object& original, const Vector3& position, const Quaternion& rotation,
                                    const Ref<Transform>& parent) {
        return InstantiateObject(original,
                                 [&](const GameObject& tree) { return Instantiate(tree, position, rotation, parent); });
    });
}

GameObject& GameObject::CreateTemplate(std::string name, Transform* parent, const TypeInfo& transformType) {
    // Checked before anything is made, so a throw leaves nothing to undo. A parent at depth
    // kMaxDepth - 1 is the deepest one accepted.
    if (parent && parent->Depth() >= Transform::kMaxDepth) {
        Throw("\"{}\" would make the hierarchy more than {} deep", name, Transform::kMaxDepth);
    }
    auto& store = Service<ObjectStore>();
    GameObject& object = store.Make<GameObject>();
    object.name = std::move(name);
    object.components.reserve(4);
    // Made before any other component, which puts the transform at index 0. The cast is unchecked,
    // so `transformType` must be Transform or a subclass.
    object.transform = &static_cast<Transform&>(object.MakeComponent(transformType));
    // Linked without a scene and with `inScene` still false, the object is a template, and no
    // callback has run.
    object.transform->Link(parent, nullptr);
    return object;
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<Transform>& parent) {
    GameObject& object = CreateTemplate(std::move(name));
    object.EnterScene(parent.Get(), *Service<Scenes>().ActiveScene());
    return object;
}

void GameObject::EnterScene(Transform* parent, Scene& scene) {
    // Covers CheckParent alone: if that throws, the tree that was to enter is destroyed. It is
    // dismissed before the first callback can run, so later errors do not destroy an object
    // already in place.
    ScopeGuard discard([this] { DestroyImmediate(this); });
    transform->CheckParent(parent);
    discard.Dismiss();

    PlaceInScene(parent, scene);
    // Needs the link and the `inScene` marks from PlaceInScene, since the flags are derived from
    // them. The parent hears of its new child last, after the child's own lifecycle callbacks.
    RefreshActivation();
    if (parent) {
        parent->GetGameObject().NotifyComponents(&Component::OnChildrenChanged);
    }
}

void GameObject::PlaceInScene(Transform* parent, Scene& scene) {
    transform->Link(parent, &scene);
    transform->OnReparented(false);
    // Under a template parent the tree remains part of that template, and so stays inactive.
    if (!parent || !parent->GetGameObject().IsTemplate()) {
        MarkInScene();
    }
}

void GameObject::MarkInScene() {
    inScene = true;
    for (Transform* child : transform->children) {
        child->GetGameObject().MarkInScene();
    }
}

Ref<GameObject> GameObject::Find(std::string_view path) {
    const bool fromRoot = path.starts_with('/');
    // The bool counts as a length: 1 drops the leading slash, 0 drops nothing.
    path.remove_prefix(fromRoot);
    const std::string_view head = path.substr(0, path.find('/'));
    // For "Root/Arm/Hand" the head is "Root" and the rest "Arm/Hand". For plain "Root" the minimum
    // of 5 and 4 keeps the offset within the string, and the rest is empty.
    const std::string_view rest = path.substr(std::min(head.size() + 1, path.size()));

    Ref<GameObject> found;
    VisitActiveInScenes([&](GameObject& object) {
        // Without a leading slash the head may match at any depth; with one, only an object that
        // has no parent counts.
        if (object.name == head && !(fromRoot && object.transform->parent)) {
            // The object visited is active, but the one at the end of the path may not be. In that
            // case the walk goes on to the next object with the head's name.
            if (const auto end = object.transform->Find(rest); end && end->GetGameObject().activeInHierarchy) {
                found = end->GetGameObject();
            }
        }
        return static_cast<bool>(found);
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindAllWithTag(std::string_view wanted) {
    std::vector<Ref<GameObject>> found;
    VisitActiveInScenes([&](GameObject& object) {
        if (object.tag == wanted) {
            found.emplace_back(object);
        }
        return false;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view wanted) {
    // Walks all active objects even when the first one matches, then takes the earliest in
    // visiting order.
    const auto found = FindAllWithTag(wanted);
    return found.empty() ? nullptr : found.front();
}

void GameObject::SetLayer(int newLayer) {
    if (newLayer < 0 || newLayer >= Layers::kCount) {
        Throw("A layer is a number from 0 to {}, not {}", Layers::kCount - 1, newLayer);
    }
    // Setting the present layer again sends no notice. Children keep their own layers.
    if (std::exchange(layer, newLayer) != newLayer) {
        NotifyComponents(&Component::OnLayerChanged);
    }
}

void GameObject::SetActive(bool active) {
    if (std::exchange(activeSelf, active) != active) {
        RefreshActivation();
    }
}

std::shared_ptr<Scene> GameObject::GetScene() const {
    // The scene is read from the root of the tree, so a nested object answers with its root's
    // scene.
    Scene* scene = transform->Root().scene;
    return scene ? scene->shared_from_this() : nullptr;
}

void GameObject::MakePersistent() {
    Service<Scenes>().MoveToScene(*this, *Service<Scenes>().PersistentScene());
}

void GameObject::RefreshActivation(std::span<Transform* const> trees) {
    // All flags first, so that every callback sees the final state of the whole tree.
    ComponentWalk walk;
    for (const Transform* tree : trees) {
        GameObject& top = tree->GetGameObject();
        // A root takes `inScene` in place of a parent's state. That is what keeps templates
        // inactive whatever their `activeSelf` says.
        top.CollectActivationChanges(tree->parent ? tree->parent->GetGameObject().activeInHierarchy : top.inScene,
                                     walk.pending);
    }
    walk.Run([](Component& component) { component.SyncLifecycle(); });
}

void GameObject::CollectActivationChanges(bool parentActive, std::vector<Component*>& changed) {
    // An object being destroyed counts as inactive, so the refresh at the start of TearDown
    // switches off the whole subtree.
    const bool active = parentActive && activeSelf && !IsBeingDestroyed();
    // A child's state depends only on this result and its own flags, so an unchanged result ends
    // the descent. For example, switching on a parent leaves a child with `activeSelf` false
    // inactive, and nothing below that child is visited.
    if (std::exchange(activeInHierarchy, active) == active) {
        return;
    }
    // A plain transform has no callbacks, and most components are one.
    const bool plainTransform = &transform->Type() == &TypeOf<Transform>();
    // The bool is added as an offset: 1 skips the transform at the front, 0 keeps a subclass of
    // it, which may have callbacks.
    changed.insert(changed.end(), components.begin() + plainTransform, components.end());
    for (Transform* child : transform->children) {
        child->GetGameObject().CollectActivationChanges(active, changed);
    }
}

void GameObject::CollectActiveComponents(std::vector<Component*>& found) const {
    if (activeInHierarchy) {
        found.insert(found.end(), components.begin(), components.end());
        for (const Transform* child : transform->children) {
            child->GetGameObject().CollectActiveComponents(found);
        }
    }
}

void GameObject::Deliver(Component& component, FunctionRef<void(Component&)> notify) {
    // Tested at the moment of delivery, not of collection, because an earlier listener may have
    // deactivated the object since.
    if (component.created && component.gameObject->activeInHierarchy) {
        Guarded([&] { notify(component); });
    }
}

void GameObject::NotifyComponents(FunctionRef<void(Component&)> notify) {
    ComponentWalk walk;
    // Works on a copy of the list, so components added by a callback are not told in this round.
    walk.pending.insert(walk.pending.end(), components.begin(), components.end());
    walk.Run([notify](Component& component) { Deliver(component, notify); });
}

void GameObject::NotifyComponents(void (Component::*notice)()) {
    NotifyComponents([notice](Component& component) { (component.*notice)(); });
}

void GameObject::NotifySubtree(FunctionRef<void(Component&)> notify) {
    ComponentWalk walk;
    // Inactive branches are left out here, and Deliver tests again for objects switched off during
    // the walk.
    CollectActiveComponents(walk.pending);
    walk.Run([notify](Component& component) { Deliver(component, notify); });
}

void GameObject::NotifySubtree(void (Component::*notice)()) {
    NotifySubtree([notice](Component& component) { (component.*notice)(); });
}

// Runs no callbacks, which lets cloning fill in the fields first; a caller on a live object must
// call SyncLifecycle afterwards. `type` has to be a component type, as the cast is unchecked.
Component& GameObject::MakeComponent(const TypeInfo& type) {
    auto& component = static_cast<Component&>(Service<ObjectStore>().Make(type));
    component.gameObject = this;
    components.push_back(&component);
    ++componentsVersion;
    return component;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    return AddComponent(type, [](Component&) {});
}

Component& GameObject::AddComponent(const TypeInfo& type, FunctionRef<void(Component&)> prepare) {
    if (!type.IsA(TypeOf<Component>()) || !type.traits.newObject) {
        Throw("{} is no component that can be added", type.Name());
    }
    // Adding what is required may run callbacks, and these may destroy this object. The test for
    // destruction therefore comes after this step.
    AddRequiredComponents(type);
    if (IsBeingDestroyed()) {
        Throw("A component cannot be added to \"{}\", which is being destroyed", name);
    }
    Component& component = type.IsA(TypeOf<Transform>()) ? ReplaceTransform(type) : MakeComponent(type);
    // Must precede SyncLifecycle, where OnCreate and OnEnable may run and expect the fields to be
    // set. If the present transform already fits `type`, `prepare` receives that one.
    prepare(component);
    component.SyncLifecycle();
    return component;
}

void GameObject::AddRequiredComponents(const TypeInfo& type) {
    for (const TypeInfo* link : type.lineage) {
        for (const TypeGetter required : link->requiredComponents) {
            // Looked up afresh for each requirement, since adding one component may bring in
            // others. A subclass of the required type also satisfies it.
            if (!GetComponent(required())) {
                AddComponent(required());
            }
        }
    }
}

Transform& GameObject::ReplaceTransform(const TypeInfo& type) {
    // A transform that already is of this type, or of a subclass, stays as it is. Beyond that only
    // a plain Transform can be replaced; any other subclass makes the call throw.
    if (transform->Type().IsA(type)) {
        return *transform;
    }
    if (&transform->Type() != &TypeOf<Transform>()) {
        Throw("\"{}\" already has a {}", name, transform->Type().Name());
    }
    auto& successor = static_cast<Transform&>(MakeComponent(type));
    // MakeComponent has appended the successor, but it belongs in the front slot. Without this it
    // would be listed twice.
    components.pop_back();
    successor.TakePlaceOf(*transform);
    // `transform` must still name the old component in this call and the one before it. Only then
    // do the front slot and the pointer move to the successor, together.
    Service<ObjectStore>().Replace(*transform, successor);
    components.front() = transform = &successor;
    successor.OnLocalPositionSet();
    return successor;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* component : components) {
        if (component->Type().IsA(type)) {
            return component;
        }
    }
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, Inactive inactive) const {
    Component* found = GetComponent(type);
    for (size_t i = 0; !found && i < transform->children.size(); ++i) {
        // Tests `activeSelf`, not `activeInHierarchy`, so that the search also works within
        // templates, which are never active as a whole. A skipped child hides everything beneath
        // it.
        if (const GameObject& child = transform->children[i]->GetGameObject();
            child.activeSelf || inactive == Inactive::Include) {
            found = child.GetComponentInChildren(type, inactive);
        }
    }
    return found;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, Inactive inactive) const {
    for (const Transform* node = transform; node; node = node->parent) {
        const GameObject& object = node->GetGameObject();
        // An inactive ancestor is passed over, but the climb goes on above it.
        if (&object == this || object.activeSelf || inactive == Inactive::Include) {
            if (Component* found = object.GetComponent(type)) {
                return found;
            }
        }
    }
    return nullptr;
}

void GameObject::ForEachInChildren(const TypeInfo& type, Inactive inactive, FunctionRef<void(Component&)> visit) const {
    // By index, since `visit` may change the lists.
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]->Type().IsA(type)) {
            visit(*components[i]);
        }
    }
    for (size_t i = 0; i < transform->children.size(); ++i) {
        if (const GameObject& child = transform->children[i]->GetGameObject();
            child.activeSelf || inactive == Inactive::Include) {
            child.ForEachInChildren(type, inactive, visit);
        }
    }
}

void GameObject::TearDown() {
    // Runs first, while components and children are still attached, so that they go inactive
    // before any destroy callback.
    RefreshActivation();
    {
        ComponentWalk walk;
        walk.pending.insert(walk.pending.end(), components.begin(), components.end());
        walk.Run([](Component& component) { component.RunDestroyCallback(); });
    }

    // A callback may still rescue a child by giving it another parent. The last child goes first, so that a node
    // with many children is unlinked from them in constant time each.
    auto& store = Service<ObjectStore>();
    // Ends because each pass shortens the list: a child either unlinks here or does so in its own
    // TearDown.
    while (!transform->children.empty()) {
        Transform& child = *transform->children.back();
        if (child.GetGameObject().IsBeingDestroyed()) {
            child.Unlink();  // Its own destruction, further up the call stack, led to this one.
        } else {
            store.DestroyNow(child.GetGameObject());
        }
    }

    // Kept before Unlink detaches the node, since the parent is told at the end.
    Transform* parent = transform->parent;
    transform->Unlink();
    for (Component* component : components) {
        store.Retire(*component);
    }
    components.clear();
    ++componentsVersion;
    // A parent that is itself being torn down went inactive in its own first step, so it gets no
    // notice for each child it destroys.
    if (parent && parent->GetGameObject().activeInHierarchy) {
        parent->GetGameObject().NotifyComponents(&Component::OnChildrenChanged);
    }
}

}  // namespace Engine
