#pragma once

#include <memory>
#include <string_view>

#include "engine/object/Marshal.h"
#include "engine/scene/Component.h"
#include "engine/script/LuaState.h"

namespace Corvane {

/// Drives the scripts every frame: the update, late and fixed beats, the garbage collector's steps, and the script
/// functions `GameUpdate` and `GameLateUpdate`. The application root adds it and owns the state.
class LuaLooper final : public Engine::Component {
public:
    /// Wraps the global table `name`, or throws "Lua table {name} not exists".
    Engine::ScriptFunction GetEvent(std::string_view name) const;

    /// Lets go of the beats and of the state.
    void Destroy();

    Engine::ScriptFunction luaUpdate;
    Engine::ScriptFunction luaLateUpdate;
    Engine::ScriptFunction UpdateEvent;
    Engine::ScriptFunction LateUpdateEvent;
    Engine::ScriptFunction FixedUpdateEvent;
    std::weak_ptr<Engine::LuaState> luaState;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    std::shared_ptr<Engine::LuaState> State() const { return luaState.lock(); }
};

}  // namespace Corvane
