/*
 * Shows a trail of frozen, fading copies of the character, built from its skinned meshes.
 * ShowGhost only sets the counters and the end time of a show; OnLateUpdate then does the work,
 * adding ghosts at the interval, fading them and hiding the oldest. Ghosts are kept in one list
 * per type, and curGhostList points at the list of the running show, so it has to be cleared
 * before that list is destroyed.
 */
#include "game/presentation/actor/CharacterGhost.h"

#include <algorithm>

#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Game {

void CharacterGhost::Describe(Engine::TypeBuilder<CharacterGhost>& type) {
    type.Named("CharacterGhost").Base<Engine::Component>();
    type.Stored<&CharacterGhost::material>("material");
    type.Stored<&CharacterGhost::root>("root");
    type.Stored<&CharacterGhost::maxGhostTypeNum>("maxGhostTypeNum");
    type.Stored<&CharacterGhost::speedFactor>("speedFactor");
    type.Static<&CharacterGhost::Bind>("Bind");
    type.Method<&CharacterGhost::ShowGhost>("ShowGhost");
    type.Method<&CharacterGhost::Stop>("Stop");
    type.Method<&CharacterGhost::CloseCurGhostList>("CloseCurGhostList");
    type.Method<&CharacterGhost::SetMaxGhostTypeNum>("SetMaxGhostTypeNum");
    type.Method<&CharacterGhost::SetSkinnedMeshRenderer>("SetSkinnedMeshRenderer");
    type.Method<&CharacterGhost::SetSpeedFactor>("SetSpeedFactor");
    type.Property<&CharacterGhost::Material, &CharacterGhost::SetMaterial>("Material");
    type.Property<&CharacterGhost::Root, &CharacterGhost::SetRoot>("Root");
}

Engine::Ref<CharacterGhost> CharacterGhost::Bind(const Engine::Ref<Engine::GameObject>& go) {
    return go ? go->GetOrAddComponent<CharacterGhost>() : nullptr;
}

void CharacterGhost::OnStart() {
    // Renderers handed over before the start are kept; without this check the search would replace
    // them.
    if (!renderersGiven) {
        skinnedMeshRenderers = GetGameObject().GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
    }
    alphaNameId = Engine::PropertyId("_Alpha");
}

const std::vector<CharacterGhost::GhostInfo>* CharacterGhost::Ghosts(int type) const {
    const auto found = ghostListDict.find(type);
    return found == ghostListDict.end() ? nullptr : &found->second;
}

void CharacterGhost::ShowGhost(int type, int maxGhostNum, int maxConcurrentGhostNum, float timeInterval) {
    // The limit is inclusive: with the default 2, type 2 is accepted, while type 3 is logged and
    // refused and a running show goes on untouched.
    if (type > maxGhostTypeNum) {
        Corvane::LogSystem::GetLogger("CharacterGhost")
            .LogError("error ghost type, max:{0} type:{1}", maxGhostTypeNum, type);
        return;
    }
    CloseCurGhostList();
    // The first use of a type creates its empty list here. The pointer stays valid when other
    // types are added, because an unordered_map does not move its elements when it grows.
    curGhostList = &ghostListDict[type];
    curGhostType = type;
    curMaxGhostNum = maxGhostNum;
    curMaxConcurrentGhostNum = maxConcurrentGhostNum;
    ghostInterval = timeInterval;
    curGhostIdx = 0;
    curShowMinGhostIdx = 0;
    ghostLastCreateTime = 0.0f;
    // The end lies maxGhostNum + 1 intervals ahead: 5 ghosts at 0.2 s give 1.2 s, while the fifth
    // is due after about 0.8 s.
    hideGhostTime = Engine::Time::RealTime() + static_cast<float>(maxGhostNum + 1) * timeInterval;
}

void CharacterGhost::Stop(float time) {
    if (IsShowing()) {
        // This can only bring the end closer: with 0.5 s left, Stop(2) changes nothing and
        // Stop(0.1) ends the show in 0.1 s.
        hideGhostTime = std::min(hideGhostTime, Engine::Time::RealTime() + time);
    }
}

// Hides the ghosts but keeps them in ghostListDict for the next show of the type. Clearing the
// pointer also ends the show, as IsShowing needs it.
void CharacterGhost::CloseCurGhostList() {
    if (curGhostList) {
        for (const GhostInfo& ghost : *curGhostList) {
            if (ghost.gameObject) {
                ghost.gameObject->SetActive(false);
            }
        }
    }
    curGhostList = nullptr;
}

void CharacterGhost::SetSkinnedMeshRenderer(std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> renderers) {
    skinnedMeshRenderers = std::move(renderers);
    renderersGiven = true;
    // A running show would reach the ghosts destroyed below.
    curGhostType = -1;
    curGhostList = nullptr;
    DestroyGhosts();
}

void CharacterGhost::OnDestroy() {
    curGhostList = nullptr;
    DestroyGhosts();
}

void CharacterGhost::DestroyGhosts() {
    for (auto& [type, ghosts] : ghostListDict) {
        for (GhostInfo& ghost : ghosts) {
            if (!ghost.gameObject) {
                continue;
            }
            // MakeGhost made the combined mesh and the material copy for this ghost alone, so they
            // are destroyed with it.
            if (const auto filter = ghost.gameObject->GetComponent<Engine::MeshFilter>()) {
                if (filter->SharedMesh()) {
                    Engine::Destroy(filter->SharedMesh());
                }
            }
            if (ghost.Material) {
                Engine::Destroy(ghost.Material);
            }
            Engine::Destroy(ghost.gameObject);
        }
    }
    ghostListDict.clear();
}

void CharacterGhost::Place(Engine::GameObject& ghost) const {
    const Engine::Transform& character = GetTransform();
    ghost.GetTransform().SetPositionAndRotation(character.Position(), character.Rotation());
}

CharacterGhost::GhostInfo CharacterGhost::MakeGhost(float now) {
    const auto ghost = Engine::GameObject::Create("ghost" + std::to_string(curGhostIdx), root);
    const auto filter = ghost->AddComponent<Engine::MeshFilter>();
    const auto renderer = ghost->AddComponent<Engine::MeshRenderer>();
    renderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    // Each part goes from its renderer's space through the world into the character's space, which
    // lets Place position the whole ghost by the character's transform.
    const Engine::Matrix4x4 toCharacter = GetTransform().WorldToLocal();
    combine.clear();
    std::vector<Engine::Ref<Engine::Mesh>> baked;
    for (const auto& skinned : skinnedMeshRenderers) {
        if (!skinned) {
            continue;
        }
        auto mesh = Engine::Create<Engine::Mesh>();
        skinned->BakeMesh(*mesh);
        combine.push_back({mesh, -1, toCharacter * skinned->GetTransform().LocalToWorld()});
        baked.push_back(std::move(mesh));
    }
    auto combined = Engine::Create<Engine::Mesh>();
    combined->SetName(ghost->Name());
    combined->CombineMeshes(combine);
    combine.clear();
    // The baked parts live on only in the combined mesh.
    for (const auto& mesh : baked) {
        Engine::Destroy(mesh);
    }
    filter->SetSharedMesh(combined);
    // Each ghost needs its own copy, since the ghosts fade at different times. Without a material
    // the fading skips the ghost.
    Engine::Ref<Engine::Material> copy = material ? Engine::Create<Engine::Material>(material) : nullptr;
    renderer->SetSharedMaterial(copy);
    Place(*ghost);
    return {ghost, copy, now};
}

void CharacterGhost::ShowNext(float now) {
    ghostLastCreateTime = now;
    const auto index = static_cast<size_t>(curGhostIdx);
    // Ghosts left from an earlier show of this type are used again first, with renewed alpha, time
    // and place but the mesh they were baked with.
    if (index < curGhostList->size()) {
        GhostInfo& ghost = (*curGhostList)[index];
        if (ghost.Material) {
            ghost.Material->SetFloat(alphaNameId, 1.0f);
        }
        ghost.ShowTime = now;
        if (ghost.gameObject) {
            ghost.gameObject->SetActive(true);
            Place(*ghost.gameObject);
        }
    } else {
        curGhostList->push_back(MakeGhost(now));
    }
    ++curGhostIdx;
}

void CharacterGhost::OnLateUpdate() {
    if (!IsShowing()) {
        return;
    }
    const float now = Engine::Time::RealTime();
    if (now >= hideGhostTime) {
        curGhostType = -1;
        CloseCurGhostList();
        return;
    }
    // At most one ghost is added per update, so a long frame delays the rest instead of bunching
    // them.
    if (curGhostIdx < curMaxGhostNum && now - ghostLastCreateTime >= ghostInterval) {
        ShowNext(now);
    }
    // Entries from curGhostIdx on may come from an earlier, longer show and are still hidden, so
    // the loop stops before them.
    for (int index = 0; index < curGhostIdx && index < static_cast<int>(curGhostList->size()); ++index) {
        GhostInfo& ghost = (*curGhostList)[static_cast<size_t>(index)];
        if (ghost.Material) {
            // Alpha falls by speedFactor per second: at 2.5 a ghost is at 0.5 after 0.2 s and at 0
            // from 0.4 s on.
            ghost.Material->SetFloat(alphaNameId, std::clamp(1.0f - (now - ghost.ShowTime) * speedFactor, 0.0f, 1.0f));
        }
    }
    if (curGhostIdx - curShowMinGhostIdx + 1 > curMaxConcurrentGhostNum) {
        GhostInfo& oldest = (*curGhostList)[static_cast<size_t>(curShowMinGhostIdx)];
        if (oldest.gameObject) {
            oldest.gameObject->SetActive(false);
        }
        ++curShowMinGhostIdx;
    }
}

}  // namespace Game
