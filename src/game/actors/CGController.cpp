/*
 * Runs a cut-scene timeline with live actors in place of its placeholders. AddActor ties an actor
 * to a track and copies the placeholder's follower, Play starts the timeline, and OnUpdate notices
 * when it has stopped. A natural end and Skip both lead to OnPlayEnd, which undoes the borrowing
 * through Clear and then calls the end callback; Stop and OnDestroy clear without calling it. The
 * lists of actors, added followers and cloth objects tell Clear what to undo. CGNext works apart
 * from this and hands over from one timeline to another.
 */
#include "game/actors/CGController.h"

#include <algorithm>
#include <cmath>

#include "core/logging/LogSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BoneCloth.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/controls/Button.h"
#include "game/actors/TransformFollowers.h"
#include "game/presentation/actor/ActorRender.h"

namespace Game {
namespace {

/// Takes a one-shot callback out before calling it, so that it may set a new one.
void CallOnce(CGController::Callback& slot) {
    if (CGController::Callback callback = std::exchange(slot, {})) {
        callback();
    }
}

/// The last node at or below `root`, depth first, named `name`.
Engine::Transform* LastNamed(Engine::Transform& root, const std::string& name) {
    Engine::Transform* found = root.Name() == name ? &root : nullptr;
    for (Engine::Transform* child : root.Children()) {
        // A later match replaces an earlier one: if two children both hold a node of that name,
        // the one under the second child is returned. The root counts only if nothing below it
        // matches.
        if (Engine::Transform* below = LastNamed(*child, name)) {
            found = below;
        }
    }
    return found;
}

void MuteNamed(Engine::TimelineTrack& track, const std::string& name, bool mute) {
    if (track.name == name) {
        track.muted = mute;
    }
    for (Engine::TimelineTrack& child : track.children) {
        MuteNamed(child, name, mute);
    }
}

}  // namespace

void CGController::Describe(Engine::TypeBuilder<CGController>& type) {
    type.Named("CGController").Base<Engine::Component>();
    type.Stored<&CGController::skinBtn>("skinBtn");
    type.Stored<&CGController::roleEffcts>("roleEffcts");
    type.Stored<&CGController::operaBtns>("operaBtns");
    type.Stored<&CGController::toggleCloth>("toggleCloth");
    type.Method<&CGController::SetOperaBtnCallback>("SetOperaBtnCallback");
    type.Method<&CGController::AddActor>("AddActor");
    type.Method<&CGController::SetTrackMute>("SetTrackMute");
    type.Method<&CGController::SetPlayEndCallback>("SetPlayEndCallback");
    type.Method<&CGController::SetReciveCallback>("SetReciveCallback");
    type.Method<&CGController::SetArriveCallback>("SetArriveCallback");
    type.Method<&CGController::Play>("Play");
    type.Method<&CGController::Stop>("Stop");
    type.Method<&CGController::Skip>("Skip");
    type.Method<&CGController::OnRecive>("OnRecive");
    type.Method<&CGController::OnArrive>("OnArrive");
    type.Method<&CGController::GetPlayableDirector>("GetPlayableDirector");
}

void CGController::OnCreate() {
    director = GetGameObject().GetComponentInChildren<Engine::TimelinePlayer>();
    if (skinBtn) {
        skip = skinBtn->onClick.Add([self = Engine::Ref<CGController>(this)] {
            if (self) {
                self->Skip();
            }
        });
    }
    CheckBoneCloth(GetGameObject());
}

// An index out of range, an empty button slot or an empty callback is ignored. The callback
// receives the button's own index, so one function can serve several buttons.
void CGController::SetOperaBtnCallback(int btn_index, std::function<void(int)> cb) {
    if (btn_index < 0 || static_cast<size_t>(btn_index) >= operaBtns.size() || !cb) {
        return;
    }
    if (const Engine::Ref<Engine::Button>& button = operaBtns[static_cast<size_t>(btn_index)]) {
        button->onClick.Add([cb = std::move(cb), btn_index] { cb(btn_index); });
    }
}

bool CGController::AddActor(const Engine::Ref<Engine::GameObject>& actor, const std::string& track_name,
                            bool is_check_effect) {
    if (!actor || !director || !director->PlayableAsset()) {
        return false;
    }
    // This comes before the track lookup, so the actor keeps the Animator even when an unknown
    // track makes the call return false.
    actor->GetOrAddComponent<Engine::Animator>();
    const int output = director->OutputIndex(track_name);
    if (output < 0) {
        return false;
    }
    const Engine::TimelineTrack& track = *director->Outputs()[static_cast<size_t>(output)].track;
    const Engine::Ref<Engine::Object> bound = director->GetBinding(static_cast<size_t>(output));
    Engine::Ref<Engine::GameObject> placeholder = bound.As<Engine::GameObject>();
    if (const auto component = bound.As<Engine::Component>()) {
        placeholder = &component->GetGameObject();
    }
    if (placeholder) {
        const Engine::Ref<AttachTransform> follower = placeholder->GetComponent<AttachTransform>();
        // An actor with a follower of its own keeps it. Only copies made here go into
        // addedFollowers, which is how Clear knows what it may destroy.
        if (follower && !actor->GetComponent<AttachTransform>()) {
            const Engine::Ref<AttachTransform> copy = actor->AddComponent<AttachTransform>([&](AttachTransform& added) {
                added.target = follower->target;
                added.offset = follower->offset;
                added.rotation = follower->rotation;
            });
            addedFollowers.push_back(copy);
        }
        // The actor is switched on last, so it stays active when it is itself the bound object, as
        // on a second call for the same animation track.
        placeholder->SetActive(false);
        actor->SetActive(true);
    }
    if (track.kind == Engine::TimelineTrackKind::Animation) {
        director->SetBinding(static_cast<size_t>(output), actor);
    }
    if (is_check_effect) {
        for (const Engine::Ref<AttachTransform>& effect : roleEffcts) {
            if (!effect || !effect->target) {
                continue;
            }
            // The actor's node is found by the name of the effect's present target; without a
            // match the effect keeps that target. Clear does not turn this back.
            if (Engine::Transform* match = LastNamed(actor->GetTransform(), effect->target->Name())) {
                effect->target = match;
            }
        }
    }
    newActorList.push_back(actor);
    CheckBoneCloth(*actor);
    return true;
}

void CGController::SetTrackMute(const std::string& track_name, bool is_mute) {
    if (!director) {
        return;
    }
    for (const Engine::TimelinePlayer::Output& output : director->Outputs()) {
        MuteNamed(*output.track, track_name, is_mute);
    }
}

void CGController::Play() {
    if (!director) {
        return;
    }
    director->Play();
    for (const Engine::Ref<ActorRender>& render :
         GetGameObject().GetComponentsInChildren<ActorRender>(Engine::Inactive::Include)) {
        render->SetIsHdTexture(true);
    }
}

void CGController::Stop() {
    if (!director) {
        return;
    }
    director->Stop();
    Clear();
    // lasIsPlaying may still be set here, so the next OnUpdate can run OnPlayEnd; with the
    // callback gone, that call stays silent.
    endCallback = {};
}

void CGController::Skip() {
    if (!director || !director->IsPlaying()) {
        return;
    }
    director->Stop();
    // Reset here so that OnUpdate does not report the same end a second time.
    lasIsPlaying = false;
    OnPlayEnd();
}

void CGController::OnRecive() {
    CallOnce(reciveCallback);
}

void CGController::OnArrive() {
    CallOnce(arriveCallback);
}

void CGController::OnUpdate() {
    if (!director) {
        return;
    }
    const bool playing = director->IsPlaying();
    // The end is a change from playing to stopped between two updates: for true, true, false,
    // OnPlayEnd runs once, on the third.
    if (lasIsPlaying && !playing) {
        lasIsPlaying = false;
        OnPlayEnd();
        return;
    }
    if (playing) {
        lasIsPlaying = true;
    }
}

void CGController::OnDestroy() {
    // Torn down mid-play, the actors it borrowed get their cloth and looks back; nobody hears an end.
    endCallback = {};
    Clear();
}

void CGController::CheckBoneCloth(Engine::GameObject& object) {
    boneCloth = object.GetComponentInChildren<Engine::BoneCloth>(Engine::Inactive::Include);
    if (!toggleCloth || !boneCloth) {
        return;
    }
    // Only cloth that was enabled is listed, so Clear does not switch on cloth that was off
    // before. A second check of the same object finds it disabled and adds nothing.
    if (boneCloth->Enabled()) {
        clothObjList.emplace_back(&object);
    }
    boneCloth->SetEnabled(false);
}

void CGController::OnPlayEnd() {
    // Clearing first lets the callback add actors for another play; the other way round, they
    // would be dropped at once.
    Clear();
    CallOnce(endCallback);
}

void CGController::Clear() {
    // Loops over a copy, because activating an actor can run code that changes the member list.
    for (const Engine::Ref<Engine::GameObject>& actor : std::vector(newActorList)) {
        if (!actor) {
            continue;
        }
        actor->SetActive(true);
        const Engine::Ref<AttachTransform> follower = actor->GetComponent<AttachTransform>();
        if (follower && std::ranges::find(addedFollowers, follower) != addedFollowers.end()) {
            Engine::Destroy(follower);
        }
        operaBtns.clear();
        operaBtnCallbackList.clear();
    }
    newActorList.clear();
    addedFollowers.clear();
    for (const Engine::Ref<Engine::GameObject>& object : std::vector(clothObjList)) {
        if (!object) {
            continue;
        }
        // Looked up again from the object, since boneCloth holds only the result of the latest
        // check.
        if (const auto cloth = object->GetComponentInChildren<Engine::BoneCloth>(Engine::Inactive::Include)) {
            cloth->SetEnabled(true);
        }
    }
    clothObjList.clear();
}

void CGNext::Describe(Engine::TypeBuilder<CGNext>& type) {
    type.Named("CGNext").Base<Engine::Component>();
    type.Stored<&CGNext::current>("current");
    type.Stored<&CGNext::next>("next");
}

void CGNext::OnCreate() {
    duration = current ? current->Duration() : 0.0;
}

void CGNext::OnUpdate() {
    // The switch needs current to be still playing within 0.0001 of its length: for a length of 5,
    // a time of 4.99995 switches and 4.99 does not.
    if (!current || !next || !current->IsPlaying() || std::abs(current->Time() - duration) > 1e-4) {
        return;
    }
    current->GetGameObject().SetActive(false);
    next->GetGameObject().SetActive(true);
    // Stopping current makes the IsPlaying test above fail, so the next update does not switch
    // again.
    current->Stop();
    next->Play();
    Corvane::LogSystem::GetLogger("CGNext").LogInfo("Play: " + next->GetGameObject().Name());
}

}  // namespace Game
