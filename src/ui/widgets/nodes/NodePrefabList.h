#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}

namespace Game {

/// A scene template that a screen makes nodes from.
struct NodePrefabElement {
    static void Describe(Engine::TypeBuilder<NodePrefabElement>& type);

    Engine::Ref<Engine::GameObject> prefab;
};

/// Puts reused UI nodes back into their template's state: active state, anchored position, scale, rotation and,
/// for texts, text and font size, for the node and each descendant matched to the template's by hierarchy order.
/// Templates are measured once and cached until the game stops. Also holds a screen's templates, and tells
/// callbacks when it is enabled or disabled.
class NodePrefabList : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NodePrefabList>& type);

    /// What a template object looked like when first measured.
    struct NodePrefabAttrCacheStruct {
        bool activeSelf = true;
        Engine::Vector2 anchoredPosition{0.0f, 0.0f};
        Engine::Vector3 localScale{1.0f, 1.0f, 1.0f};
        Engine::Quaternion localRotation = Engine::kNoRotation;
        std::string text;
        bool hasText = false;
        int32_t fontSize = 0;
    };

    /// The node and its descendants take the template's state; extra descendants are left as they are.
    static void ResetNode(const Engine::Ref<Engine::GameObject>& node,
                          const Engine::Ref<Engine::GameObject>& nodePrefab);
    /// One object takes the state of one template object.
    static void ResetGo(const Engine::Ref<Engine::GameObject>& go, const Engine::Ref<Engine::GameObject>& goPrefab);
    /// Forgets every measured template.
    static void OnGameStop();

    void RegisterEnableCallback(std::function<void()> enableCllback, std::function<void()> disableCallback);
    void UnRegisterEnableCallback();
    /// Editor tools; nothing at run time.
    void InstantiateAllNodeInEditor() {}
    void DestroyAllNodeInEditor() {}

    std::vector<NodePrefabElement> nodeList;
    Engine::Ref<Engine::GameObject> nodeRoot;
    std::function<void()> onEnableCallback;
    std::function<void()> onDisableCallback;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Game
