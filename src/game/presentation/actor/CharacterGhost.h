#pragma once

#include <unordered_map>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"

namespace Game {

/// Leaves fading after-images of a character during fast moves: at a fixed interval it places a still copy of the
/// character's current skinned meshes where the character is and fades it out. A show has a number of ghosts, a
/// number visible at once and an end; ghosts are kept per type and reused by later shows. All times are real time.
class CharacterGhost final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CharacterGhost>& type);

    struct GhostInfo {
        Engine::Ref<Engine::GameObject> gameObject;
        Engine::Ref<Engine::Material> Material;
        float ShowTime = 0.0f;
    };

    static Engine::Ref<CharacterGhost> Bind(const Engine::Ref<Engine::GameObject>& go);

    void ShowGhost(int type, int maxGhostNum, int maxConcurrentGhostNum, float timeInterval);
    void Stop(float time);
    void CloseCurGhostList();
    void SetMaxGhostTypeNum(int value) { maxGhostTypeNum = value; }
    /// Ends a running show and destroys every kept ghost, so that later shows copy the new meshes.
    void SetSkinnedMeshRenderer(std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> renderers);
    void SetSpeedFactor(float value) { speedFactor = value; }

    const Engine::Ref<Engine::Material>& Material() const { return material; }
    void SetMaterial(const Engine::Ref<Engine::Material>& value) { material = value; }
    const Engine::Ref<Engine::Transform>& Root() const { return root; }
    void SetRoot(const Engine::Ref<Engine::Transform>& value) { root = value; }

    bool IsShowing() const { return curGhostType != -1 && curGhostList; }
    /// The ghosts kept for a type.
    const std::vector<GhostInfo>* Ghosts(int type) const;

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    void ShowNext(float now);
    GhostInfo MakeGhost(float now);
    void Place(Engine::GameObject& ghost) const;
    void DestroyGhosts();

    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::Transform> root;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshRenderers;
    bool renderersGiven = false;
    std::unordered_map<int, std::vector<GhostInfo>> ghostListDict;
    std::vector<GhostInfo>* curGhostList = nullptr;
    int maxGhostTypeNum = 2;
    int curGhostType = -1;
    int curGhostIdx = 0;
    int curShowMinGhostIdx = 0;
    int curMaxGhostNum = 5;
    int curMaxConcurrentGhostNum = 5;
    float ghostInterval = 0.2f;
    float ghostLastCreateTime = 0.0f;
    float hideGhostTime = 0.0f;
    int alphaNameId = -1;
    float speedFactor = 2.5f;
    std::vector<Engine::CombineInstance> combine;
};

}  // namespace Game
