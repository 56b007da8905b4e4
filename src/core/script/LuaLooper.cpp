/*
 * Ties the engine's frame callbacks to script functions. OnStart looks up the three beats and the
 * two optional functions, and the update callbacks then call them with the frame times. The state
 * is held weakly and locked for each use, so update and late update do nothing once its owner has
 * let it go.
 */
#include "core/script/LuaLooper.h"

#include "core/logging/CpuSpans.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/ObjectStore.h"

namespace Corvane {

using namespace Engine;

namespace {

// A missing function costs a warning and gives an empty handle, whereas a missing beat in GetEvent
// throws.
ScriptFunction FetchFunction(LuaState& state, std::string_view name) {
    ScriptFunction function = state.GetFunction(name);
    if (!function) {
        Log::Warning("Lua function {} not exists", name);
    }
    return function;
}

}  // namespace

ScriptFunction LuaLooper::GetEvent(std::string_view name) const {
    const auto state = State();
    if (!state) {
        Throw("Lua table {} not exists", name);
    }
    const ScriptValue table = state->GetGlobal(name);
    const auto* reference = table.Get<ScriptValue::Reference>();
    if (!reference || table.Kind() != ScriptKind::Table) {
        Throw("Lua table {} not exists", name);
    }
    // The table itself is wrapped as the function, so calling a beat relies on the table's __call
    // metamethod.
    return ScriptFunction(*reference);
}

void LuaLooper::OnStart() {
    try {
        UpdateEvent = GetEvent("UpdateBeat");
        LateUpdateEvent = GetEvent("LateUpdateBeat");
        FixedUpdateEvent = GetEvent("FixedUpdateBeat");
        if (const auto state = State()) {
            luaUpdate = FetchFunction(*state, "GameUpdate");
            luaLateUpdate = FetchFunction(*state, "GameLateUpdate");
        }
    } catch (...) {
        // Without its beats the looper has nothing to drive until the next game start.
        Destroy();
        // The call above is the looper's own and releases script handles; this one destroys the
        // component.
        Engine::Destroy(Ref<Object>(this));
        throw;
    }
}

void LuaLooper::OnUpdate() {
    // The local shared pointer keeps the state alive until the calls below return, even if a
    // script makes its owner drop it.
    const auto state = State();
    if (!state) {
        return;
    }
    const CpuSpan span("LuaLooper_Update");
    UpdateEvent.Call(Time::DeltaTime(), Time::UnscaledDeltaTime());
    state->CollectReleased();
    luaUpdate.Call();
}

void LuaLooper::OnLateUpdate() {
    const auto state = State();
    if (!state) {
        return;
    }
    LateUpdateEvent.Call();
    state->StepGarbageCollector();
    luaLateUpdate.Call();
}

void LuaLooper::OnFixedUpdate() {
    FixedUpdateEvent.Call(Time::FixedDeltaTime());
}

void LuaLooper::OnDestroy() {
    if (State()) {
        Destroy();
    }
}

void LuaLooper::Destroy() {
    // After one pass the weak pointer is empty, so a second call returns here.
    if (!State()) {
        return;
    }
    UpdateEvent = {};
    LateUpdateEvent = {};
    FixedUpdateEvent = {};
    luaUpdate = {};
    luaLateUpdate = {};
    luaState.reset();
}

}  // namespace Corvane
