/*
 * Restores reused nodes from measurements of their template. `ResetNode` resets the root, then
 * pairs the rectangles of node and template by position in the hierarchy and passes each pair to
 * `ResetGo`, which applies what `Measured` recorded. Measurements and template rectangle lists are
 * shared by all instances through one service, keyed by the template's instance id, until
 * `OnGameStop` clears them.
 */
#include "ui/widgets/nodes/NodePrefabList.h"

#include <unordered_map>

#include "core/collections/ListPool.h"
#include "engine/base/Service.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/TextGraphic.h"

namespace Game {
namespace {

using Attributes = NodePrefabList::NodePrefabAttrCacheStruct;
using RectList = std::vector<Engine::Ref<Engine::RectTransform>>;

struct NodePrefabCaches {
    std::unordered_map<int32_t, Attributes> nodePrefabAttrCacheDic;
    std::unordered_map<int32_t, RectList> nodeRectListCacheDic;
};

NodePrefabCaches& Caches() {
    return Engine::Service<NodePrefabCaches>();
}

/// The rectangles of the subtree, the root first, inactive ones included, in hierarchy order.
void CollectRects(const Engine::GameObject& root, RectList& rects) {
    root.ForEachInChildren(
        Engine::TypeOf<Engine::RectTransform>(), Engine::Inactive::Include,
        [&](Engine::Component& rect) { rects.emplace_back(static_cast<Engine::RectTransform&>(rect)); });
}

// Measures on the first request only, so a template changed afterwards still resets nodes to its
// earlier state. The reference stays valid while other templates are added, as
// `std::unordered_map` does not move its elements, but not past `OnGameStop`.
const Attributes& Measured(Engine::GameObject& prefab) {
    auto& cache = Caches().nodePrefabAttrCacheDic;
    if (const auto found = cache.find(prefab.InstanceId()); found != cache.end()) {
        return found->second;
    }
    Attributes attributes;
    attributes.activeSelf = prefab.ActiveSelf();
    const Engine::Transform& transform = prefab.GetTransform();
    attributes.localScale = transform.LocalScale();
    attributes.localRotation = transform.LocalRotation();
    // A template without a rectangle keeps the default position of zero.
    if (const auto rect = prefab.GetComponent<Engine::RectTransform>()) {
        attributes.anchoredPosition = rect->AnchoredPosition();
    }
    if (const auto text = prefab.GetComponent<Engine::TextGraphic>()) {
        attributes.hasText = true;
        attributes.text = text->GetText();
        attributes.fontSize = text->FontSize();
    }
    return cache.emplace(prefab.InstanceId(), std::move(attributes)).first->second;
}

}  // namespace

void NodePrefabElement::Describe(Engine::TypeBuilder<NodePrefabElement>& type) {
    type.Named("NodePrefabElement");
    type.Stored<&NodePrefabElement::prefab>("prefab");
    type.Field<&NodePrefabElement::prefab>("prefab");
}

void NodePrefabList::Describe(Engine::TypeBuilder<NodePrefabList>& type) {
    type.Named("NodePrefabList").Base<Engine::Component>();
    type.Stored<&NodePrefabList::nodeList>("nodeList");
    type.Stored<&NodePrefabList::nodeRoot>("nodeRoot");
    type.Field<&NodePrefabList::nodeList>("nodeList");
    type.Static<&NodePrefabList::ResetNode>("ResetNode");
}

void NodePrefabList::ResetGo(const Engine::Ref<Engine::GameObject>& go,
                             const Engine::Ref<Engine::GameObject>& goPrefab) {
    if (!go || !goPrefab) {
        return;
    }
    const Attributes& attributes = Measured(*goPrefab);
    go->SetActive(attributes.activeSelf);
    Engine::Transform& transform = go->GetTransform();
    if (const auto rect = go->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition(attributes.anchoredPosition);
    }
    transform.SetLocalScale(attributes.localScale);
    transform.SetLocalRotation(attributes.localRotation);
    if (const auto text = go->GetComponent<Engine::TextGraphic>()) {
        text->SetFontSize(attributes.fontSize);
        text->SetText(attributes.text);
    }
}

void NodePrefabList::ResetNode(const Engine::Ref<Engine::GameObject>& node,
                               const Engine::Ref<Engine::GameObject>& nodePrefab) {
    if (!node || !nodePrefab) {
        return;
    }
    // The root is reset on its own because it may have no rectangle. If it has one, it comes first
    // in its list as well and is paired again below.
    ResetGo(node, nodePrefab);
    auto& lists = Caches().nodeRectListCacheDic;
    auto found = lists.find(nodePrefab->InstanceId());
    // The template's list is collected once and kept, while the node's is collected on every call,
    // since each node has its own objects.
    if (found == lists.end()) {
        found = lists.emplace(nodePrefab->InstanceId(), RectList()).first;
        CollectRects(*nodePrefab, found->second);
    }
    const RectList& prefabRects = found->second;
    auto nodeRects = ListPool<Engine::Ref<Engine::RectTransform>>::Get();
    CollectRects(*node, *nodeRects);
    // Pairing is by index alone: with 3 template rectangles and 5 in the node, indexes 0 to 2 are
    // reset and 3 and 4 are left. An object inserted in the middle of the node shifts all later
    // pairs, so additions belong after the template's own objects in hierarchy order.
    for (size_t i = 0; i < nodeRects->size() && i < prefabRects.size(); ++i) {
        // A destroyed object on either side skips its pair without shifting the others.
        if ((*nodeRects)[i] && prefabRects[i]) {
            ResetGo(Engine::Ref<Engine::GameObject>(&(*nodeRects)[i]->GetGameObject()),
                    Engine::Ref<Engine::GameObject>(&prefabRects[i]->GetGameObject()));
        }
    }
    ListPool<Engine::Ref<Engine::RectTransform>>::Release(std::move(nodeRects));
}

// Must not run inside `ResetNode`, which holds a reference into the rectangle cache while it
// resets the pairs.
void NodePrefabList::OnGameStop() {
    Caches().nodePrefabAttrCacheDic.clear();
    Caches().nodeRectListCacheDic.clear();
}

// Holds one pair of callbacks: a new registration replaces the former one, and an empty function
// means no call. Registering calls nothing by itself, even when the component is already enabled.
void NodePrefabList::RegisterEnableCallback(std::function<void()> enableCllback,
                                            std::function<void()> disableCallback) {
    onEnableCallback = std::move(enableCllback);
    onDisableCallback = std::move(disableCallback);
}

void NodePrefabList::UnRegisterEnableCallback() {
    onEnableCallback = nullptr;
    onDisableCallback = nullptr;
}

void NodePrefabList::OnEnable() {
    // Calling an empty `std::function` throws, hence the test here and in `OnDisable`.
    if (onEnableCallback) {
        onEnableCallback();
    }
}

void NodePrefabList::OnDisable() {
    if (onDisableCallback) {
        onDisableCallback();
    }
}

}  // namespace Game
