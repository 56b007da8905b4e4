/*
 * Drives a component's life from two inputs, its enabled flag and its object's active state.
 * SyncLifecycle compares them with what has already run and makes the callbacks that are owed, and
 * destruction goes through it too.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/UpdateLists.h"

namespace Engine {

void Component::Describe(TypeBuilder<Component>& type) {
    type.Named("Engine.Component").Base<Object>();
    type.Stored<&Component::enabled>("enabled");
    type.Property<&Component::Enabled, &Component::SetEnabled>("enabled");
    type.Property<&Component::IsActiveAndEnabled>("isActiveAndEnabled");
    type.Property<&Component::GetGameObject>("gameObject");
    type.Property<&Component::GetTransform>("transform");
    GameObject::DescribeSearches(type);
}

const std::string& Component::Name() const {
    return gameObject->Name();
}

void Component::SetName(std::string newName) {
    gameObject->SetName(std::move(newName));
}

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

void Component::SetEnabled(bool value) {
    if (std::exchange(enabled, value) != value) {
        SyncLifecycle();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject->ActiveInHierarchy() || IsBeingDestroyed()) {
        Log::Error("A routine cannot start on \"{}\", which is inactive", Name());
        return {};
    }
    // Set before Start, because the first step runs inside it and may already call
    // StopAllRoutines.
    hasRoutines = true;
    return Service<RoutineRunner>().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (std::exchange(hasRoutines, false)) {
        Service<RoutineRunner>().StopAll(*this);
    }
}

void Component::WatchTransform() {
    watchesTransform = true;
    GetTransform().watched = true;
    // Reading the matrix makes it fresh, without which the next change would bring no notice.
    GetTransform().LocalToWorld();
}

void Component::SyncLifecycle() {
    // Evaluated anew at each use, since OnCreate may itself deactivate or destroy the object.
    const auto isActive = [this] { return gameObject->ActiveInHierarchy() && !IsBeingDestroyed(); };
    if (!created && isActive()) {
        created = true;
        Guarded([this] { OnCreate(); });
    }
    if (!isActive()) {
        StopAllRoutines();
    }
    if (running == (enabled && isActive())) {
        return;
    }
    // Flipped, and the update lists changed, before the callback: if OnEnable disables the
    // component, the nested call sees it running, removes it and runs OnDisable.
    running = !running;
    if (running) {
        Service<UpdateLists>().Add(*this);
        Guarded([this] { OnEnable(); });
    } else {
        Service<UpdateLists>().Remove(*this);
        Guarded([this] { OnDisable(); });
    }
}

void Component::RunDestroyCallback() {
    // Lets a running component get its OnDisable before OnDestroy.
    SyncLifecycle();
    if (!std::exchange(destroyCallbackRun, true) && created) {
        Guarded([this] { OnDestroy(); });
    }
}

void Component::TearDown() {
    RunDestroyCallback();
    std::erase(gameObject->components, this);
    ++gameObject->componentsVersion;
}

}  // namespace Engine
