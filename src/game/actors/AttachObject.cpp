/*
 * Places equipment on an actor in two ways. AttachObject poses a separate object on a node:
 * SetAttached picks the node, SetTransform picks the offset, and OnLateUpdate joins both into a
 * world pose. AttachSkin makes a skinned mesh bend with the actor: OnCreate builds a table of
 * bones by name, and AttachObj later swaps each bone of the mesh for the actor's bone of that
 * name. ClearMeshes undoes the swap from the record that AttachSkinObject takes when it is
 * created, so that record has to exist before the first AttachMesh.
 */
#include "game/actors/AttachObject.h"

#include <utility>

#include "core/helpers/ObjectHelpers.h"
#include "core/logging/LogSystem.h"
#include "engine/base/ScopeGuard.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/ScriptedMovers.h"
#include "game/actors/TransformFollowers.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/effects/GameObjectAttach.h"

namespace Game {
namespace {

Corvane::Logger& SkinLog() {
    return Corvane::LogSystem::GetLogger("AttachSkin");
}

/// How many cut-scene skins are being copied inside one another.
struct CutSceneSkinDepth {
    int depth = 0;
};

// The outermost copy sees a depth of 0 and the fourth a depth of 3; a fifth would see 4 and is
// refused.
constexpr int kMaxCutSceneSkinDepth = 4;

}  // namespace

void PhysiqueConfig::Describe(Engine::TypeBuilder<PhysiqueConfig>& type) {
    type.Named("PhysiqueConfig").Constructor<>();
    type.Stored<&PhysiqueConfig::Prof>("Prof").Scripted();
    type.Stored<&PhysiqueConfig::Position>("Position").Scripted();
    type.Stored<&PhysiqueConfig::Rotation>("Rotation").Scripted();
    type.Stored<&PhysiqueConfig::Scale>("Scale").Scripted();
}

// ---- Attached objects ---------------------------------------------------------------------------------------------

void AttachObject::Describe(Engine::TypeBuilder<AttachObject>& type) {
    type.Named("AttachObject").Base<Engine::Component>().Priority(kFollowerPriority);
    type.Stored<&AttachObject::physiqueConfig>("physiqueConfig");
    type.Stored<&AttachObject::isRotationZero>("isRotationZero");
    type.Method<&AttachObject::SetAttached>("SetAttached");
    type.Method<&AttachObject::CleanAttached>("CleanAttached");
    type.Method<&AttachObject::SetTransform>("SetTransform");
    type.Method<&AttachObject::GetPhysiqueConfig>("GetPhysiqueConfig");
    type.Method<&AttachObject::ChangeTransformAllProf>("ChangeTransformAllProf");
    type.Property<&AttachObject::IsRotationZero, &AttachObject::SetIsRotationZero>("IsRotationZero");
}

// Takes the authored local pose as the offset, so a node set without a SetTransform call is
// followed with the placement the object was created in.
void AttachObject::OnCreate() {
    localPosition = GetTransform().LocalPosition();
    localRotation = GetTransform().LocalRotation();
    if (GetGameObject().GetComponentInChildren<Engine::TrailRenderer>()) {
        Corvane::GameObjectExtensions::GetOrAddComponent<TrailRendererController>(GetGameObject());
    }
}

void AttachObject::SetAttached(const Engine::Ref<Engine::Transform>& node) {
    attached = node;
    if (node && node->GetGameObject().Layer() != 0) {
        Corvane::GameObjectExtensions::SetLayerRecursively(GetGameObject(), node->GetGameObject().Layer());
    }
}

// The first entry of the profession is used and later duplicates are ignored. While a node is
// followed, the next OnLateUpdate overwrites the position and rotation set here, and only the
// scale lasts.
void AttachObject::SetTransform(int prof) {
    for (const PhysiqueConfig& config : physiqueConfig) {
        if (config.Prof != prof) {
            continue;
        }
        Engine::Transform& node = GetTransform();
        node.SetLocalPosition(config.Position);
        node.SetLocalRotation(Engine::FromEuler(config.Rotation));
        node.SetLocalScale(config.Scale);
        // The follow offset has to change with the pose, or OnLateUpdate would go on using the one
        // from OnCreate.
        localPosition = node.LocalPosition();
        localRotation = node.LocalRotation();
        return;
    }
}

void AttachObject::ChangeTransformAllProf(const std::vector<PhysiqueConfig>& configs) {
    // Only stored entries are changed; a given profession that is not stored adds nothing. The new
    // values show at the next SetTransform.
    for (PhysiqueConfig& stored : physiqueConfig) {
        for (const PhysiqueConfig& given : configs) {
            if (given.Prof == stored.Prof) {
                stored.Position = given.Position;
                stored.Rotation = given.Rotation;
                stored.Scale = given.Scale;
            }
        }
    }
}

void AttachObject::OnLateUpdate() {
    Engine::Transform& node = GetTransform();
    if (isRotationZero) {
        node.SetRotation(Engine::kNoRotation);
    }
    if (!attached) {
        return;
    }
    // The offset is scaled, then turned, then moved to the node. With a node at (5, 0, 0), scale
    // 2, no turn and a localPosition of (1, 0, 0), the object lands at (7, 0, 0). Its own scale is
    // not touched.
    const Engine::Quaternion rotation = attached->Rotation();
    node.SetPositionAndRotation(attached->Position() + rotation * (attached->LossyScale() * localPosition),
                                rotation * localRotation);
}

// ---- Skins --------------------------------------------------------------------------------------------------------

void AttachSkin::Describe(Engine::TypeBuilder<AttachSkin>& type) {
    type.Named("Game.AttachSkin").Base<Engine::Component>();
    type.Stored<&AttachSkin::rootBone>("rootBone");
    type.Stored<&AttachSkin::attachPrefab>("attachPrefab");
    type.Stored<&AttachSkin::headBone>("headBone");
    type.Stored<&AttachSkin::isCG>("isCG");
    type.Stored<&AttachSkin::attachRootBone>("attachRootBone");
    type.Method<&AttachSkin::AttachMesh>("AttachMesh");
    type.Method<&AttachSkin::ClearMeshes>("ClearMeshes");
    type.Method<&AttachSkin::SetRootBone>("SetRootBone");
    type.Method<&AttachSkin::ResetRootBone>("ResetRootBone");
    type.Property<&AttachSkin::AttachPrefab>("AttachPrefab");
    type.Property<&AttachSkin::AttachRootBone>("AttachRootBone");
}

void AttachSkin::OnCreate() {
    if (!rootBone) {
        rootBone = Engine::Ref<Engine::Transform>(&GetTransform());
    }
    BuildBoneTable();
}

// Walks the tree with an explicit stack instead of recursion. It runs once, from OnCreate, so
// bones added or renamed afterwards are not found.
void AttachSkin::BuildBoneTable() {
    boneDict.clear();
    std::vector<Engine::Transform*> pending{rootBone.Get()};
    while (!pending.empty()) {
        Engine::Transform* bone = pending.back();
        pending.pop_back();
        const std::string& name = bone->GetGameObject().Name();
        if (!boneDict.try_emplace(name, bone).second) {
            // The first of the name wins; the duplicate's subtree stays out of the table.
            SkinLog().LogError("Error bone name: " + name);
            continue;
        }
        const auto& children = bone->Children();
        // Children are pushed in reverse so that they come off in their own order: for A, B the
        // stack takes B then A, and A's subtree is visited before B. That order decides which bone
        // of a repeated name counts as the first.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back(*child);
        }
    }
}

Engine::Ref<Engine::Transform> AttachSkin::FindBone(const std::string& name) const {
    const auto found = boneDict.find(name);
    return found == boneDict.end() ? nullptr : found->second;
}

// The object is remembered even when it is null, which makes later SetRootBone calls do nothing.
void AttachSkin::AttachMesh(const Engine::Ref<Engine::GameObject>& object) {
    attachObj = object;
    if (object) {
        AttachObj(*object);
    }
}

void AttachSkin::AttachObj(Engine::GameObject& object) {
    // The root bone is chosen by precedence: attachRootBone in cut-scene mode, else headBone, else
    // rootBone. With isCG off, attachRootBone is ignored even if set.
    Engine::Ref<Engine::Transform> meshRoot = rootBone;
    if (isCG && attachRootBone) {
        meshRoot = attachRootBone;
    } else if (headBone) {
        meshRoot = headBone;
    }
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         object.GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) {
        const std::vector<Engine::Ref<Engine::Transform>>& source = renderer->Bones();
        // The new array keeps the length and order of the old one, because a mesh's skin weights
        // refer to bones by position. A missing bone leaves a null in its slot instead of shifting
        // the rest.
        std::vector<Engine::Ref<Engine::Transform>> bound(source.size());
        for (size_t index = 0; index < source.size(); ++index) {
            if (!source[index]) {
                SkinLog().LogWarning("The skinned mesh missing a bone at index: " + std::to_string(index));
                continue;
            }
            const std::string& name = source[index]->GetGameObject().Name();
            bound[index] = FindBone(name);
            if (!bound[index]) {
                SkinLog().LogWarning("Can not find the bone: " + name);
            }
        }
        renderer->ExchangeBones(std::move(bound));
        renderer->SetRootBone(meshRoot);
    }
    // Each point is made to follow the actor's bone that has the name of the point's parent in the
    // skin. GetOrAddComponent lets a second attach retarget the same component. The first point
    // without such a bone ends the loop, while the meshes stay bound.
    for (const Engine::Ref<GameObjectAttach>& point : object.GetComponentsInChildren<GameObjectAttach>()) {
        // A point on the skin's root has no parent bone, which counts as one missing from the table.
        const Engine::Transform* parent = point->GetTransform().Parent();
        const std::string parentName = parent ? parent->GetGameObject().Name() : std::string();
        const Engine::Ref<Engine::Transform> bone = parent ? FindBone(parentName) : nullptr;
        if (!bone) {
            SkinLog().LogError("Error bone name: " + parentName);
            return;
        }
        Corvane::GameObjectExtensions::GetOrAddComponent<AttachTransform>(point->GetGameObject()).target = bone;
    }
}

// The record is looked for on the object itself; without one, the skin keeps the bones it has now.
void AttachSkin::ClearMeshes(const Engine::Ref<Engine::GameObject>& object) {
    if (!object) {
        return;
    }
    if (const Engine::Ref<AttachSkinObject> recorded = object->GetComponent<AttachSkinObject>()) {
        recorded->ResetBone();
    }
}

void AttachSkin::SetRootBone(const Engine::Ref<Engine::Transform>& node) {
    if (!attachObj) {
        return;
    }
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer :
         attachObj->GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) {
        renderer->SetRootBone(node);
    }
}

// Goes back to rootBone, also when AttachObj had chosen headBone or attachRootBone.
void AttachSkin::ResetRootBone() {
    SetRootBone(rootBone);
}

void AttachSkin::OnEnable() {
    if (!isCG || weapon || !attachPrefab) {
        return;
    }
    // A copy of a skin that holds this skeleton, or one that again makes copies of its own, would make copies for
    // ever.
    int& making = Engine::Service<CutSceneSkinDepth>().depth;
    if (making >= kMaxCutSceneSkinDepth || GetTransform().IsChildOf(attachPrefab->GetTransform())) {
        SkinLog().LogError("[AttachSkin] {0}: the cut-scene skin {1} would copy itself", GetGameObject().Name(),
                           attachPrefab->Name());
        return;
    }
    // The count goes up before Instantiate because the copy may hold AttachSkin components whose
    // OnEnable runs inside this call. The guard lowers it again on every way out, an exception
    // included.
    ++making;
    Engine::ScopeGuard done([&making] { --making; });
    weapon = Engine::Instantiate(*attachPrefab);
    attachObj = weapon;
    AttachObj(*weapon);
}

// Clearing weapon lets the next OnEnable make a fresh copy, and makes the second call do nothing
// when OnDestroy follows OnDisable.
void AttachSkin::DropWeapon() {
    if (!isCG || !weapon) {
        return;
    }
    Engine::Destroy(Engine::Ref<Engine::Object>(weapon.Get()));
    weapon = nullptr;
}

void AttachSkin::OnDisable() {
    DropWeapon();
}

void AttachSkin::OnDestroy() {
    DropWeapon();
}

// ---- A skin's own bones -------------------------------------------------------------------------------------------

void AttachSkinObject::Bone::Describe(Engine::TypeBuilder<Bone>& type) {
    type.Named("Game.AttachSkinObject.Bone");
    type.Stored<&Bone::mesh>("mesh");
    type.Stored<&Bone::bones>("bones");
}

void AttachSkinObject::Describe(Engine::TypeBuilder<AttachSkinObject>& type) {
    type.Named("Game.AttachSkinObject").Base<Engine::Component>();
    type.Stored<&AttachSkinObject::bones>("bones");
    type.Method<&AttachSkinObject::ResetBone>("ResetBone");
}

// Bones already stored with the object are kept as they are. Otherwise the meshes come from the
// ActorRender, or from a search of the children when there is none or its list is empty.
void AttachSkinObject::OnCreate() {
    if (!bones.empty()) {
        return;
    }
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> renderers;
    const Engine::Ref<ActorRender> actor = GetGameObject().GetComponent<ActorRender>();
    if (actor) {
        renderers = actor->GetSkinnedMeshRenderers();
    }
    if (renderers.empty()) {
        renderers = GetGameObject().GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
        if (!actor) {
            Corvane::LogSystem::GetLogger("AttachSkinObject")
                .LogError("[AttachSkinObject]没有找到ActorRender，影响效率， {0}", GetGameObject().Name());
        }
    }
    bones.reserve(renderers.size());
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : renderers) {
        // The bone array is copied, so a later swap on the renderer does not alter the record.
        bones.push_back({renderer, renderer->Bones()});
    }
}

// The record is only read, so a skin can be attached and reset repeatedly. Meshes that are gone
// are skipped, and root bones are not changed.
void AttachSkinObject::ResetBone() {
    for (const Bone& bone : bones) {
        if (bone.mesh) {
            bone.mesh->SetBones(bone.bones);
        }
    }
}

}  // namespace Game
