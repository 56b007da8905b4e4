#include <cstring>

#include <lua.hpp>

#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/script/LuaState.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kCallsPerRun = 1000;

/// What both sides work on.
struct Gear {
    float Add(float a, float b) const { return a + b + speed; }

    float speed = 1.5f;
};

class Gadget final : public Component {
public:
    static void Describe(TypeBuilder<Gadget>& type) {
        type.Named("Bench.Gadget").Base<Component>();
        type.Stored<&Gadget::speed>("speed").Scripted();
        type.Method<&Gadget::Add>("Add");
    }

    float Add(float a, float b) const { return Gear{speed}.Add(a, b); }

    float speed = 1.5f;
};

/// The same loops run in either state; `g` is the object, `t` a transform.
constexpr const char* kLoops = R"(
    local g, t = ...
    return {
        call = function(n) local s = 0 for i = 1, n do s = s + g:Add(i, 2) end return s end,
        read = function(n) local s = 0 for i = 1, n do s = s + g.speed end return s end,
        position = function(n) local s = 0 for i = 1, n do s = s + t.position.x end return s end,
    }
)";

/// Our binding, with a real component.
class Bound {
public:
    Bound() {
        Service<Console>().enabled = false;
        RegisterSceneTypes(Service<TypeRegistry>());
        Service<TypeRegistry>().Add<Gadget>();
        lua.BindTypes(Service<TypeRegistry>());
        lua.Start();
        const Ref<GameObject> object = GameObject::Create();
        object->GetTransform().SetPosition({1, 2, 3});
        lua.SetGlobal("g", ScriptValue(Ref<Object>(object->AddComponent<Gadget>())));
        lua.SetGlobal("t", ScriptValue(Ref<Object>(object->GetTransform())));
        loops = lua.DoString(fmt::format("return (function(...) {} end)(g, t)", kLoops), "loops");
    }

    ScriptFunction Loop(std::string_view name) const {
        return ScriptFunction(*loops.Field(name).Get<ScriptValue::Reference>());
    }

private:
    Runtime runtime{{.frameStep = 0.02}};
    LuaState lua;
    ScriptValue loops;
};

/// What one would write by hand: a userdata holding a pointer, checked with luaL_checkudata.
class HandWritten {
public:
    HandWritten() : lua(luaL_newstate()) {
        luaL_openlibs(lua);
        luaL_newmetatable(lua, "Gadget");
        lua_pushcfunction(lua, &Index);
        lua_setfield(lua, -2, "__index");
        lua_pop(lua, 1);
        *static_cast<Gear**>(lua_newuserdata(lua, sizeof(Gear*))) = &gear;
        luaL_getmetatable(lua, "Gadget");
        lua_setmetatable(lua, -2);
        luaL_loadstring(lua, kLoops);
        lua_insert(lua, -2);
        lua_pushnil(lua);
        lua_call(lua, 2, 1);
        loops = luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    HandWritten(const HandWritten&) = delete;
    ~HandWritten() { lua_close(lua); }

    double Run(const char* loop, int count) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loops);
        lua_getfield(lua, -1, loop);
        lua_pushinteger(lua, count);
        lua_call(lua, 1, 1);
        const double result = lua_tonumber(lua, -1);
        lua_pop(lua, 2);
        return result;
    }

private:
    static Gear& Check(lua_State* state) { return **static_cast<Gear**>(luaL_checkudata(state, 1, "Gadget")); }

    static int Add(lua_State* state) {
        const Gear& self = Check(state);
        lua_pushnumber(state, self.Add(static_cast<float>(luaL_checknumber(state, 2)),
                                       static_cast<float>(luaL_checknumber(state, 3))));
        return 1;
    }

    static int Index(lua_State* state) {
        const Gear& self = Check(state);
        const char* key = luaL_checkstring(state, 2);
        if (std::strcmp(key, "speed") == 0) {
            lua_pushnumber(state, self.speed);
        } else if (std::strcmp(key, "Add") == 0) {
            lua_pushcfunction(state, &Add);
        } else {
            lua_pushnil(state);
        }
        return 1;
    }

    Gear gear;
    lua_State* lua;
    int loops = LUA_NOREF;
};

void RunBound(benchmark::State& state, std::string_view loop) {
    const Bound bound;
    const ScriptFunction function = bound.Loop(loop);
    for (auto _ : state) {
        benchmark::DoNotOptimize(function.Call<double>(kCallsPerRun));
    }
}

void RunHandWritten(benchmark::State& state, const char* loop) {
    HandWritten handWritten;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handWritten.Run(loop, kCallsPerRun));
    }
}

const Bench::Goal kCall(
    "1,000 bound method calls", [](benchmark::State& state) { RunBound(state, "call"); },
    [](benchmark::State& state) { RunHandWritten(state, "call"); }, 1.2);
const Bench::Goal kRead(
    "1,000 number property reads", [](benchmark::State& state) { RunBound(state, "read"); },
    [](benchmark::State& state) { RunHandWritten(state, "read"); }, 1.2);
const Bench::Goal kPosition(
    "1,000 reads of transform.position.x", [](benchmark::State& state) { RunBound(state, "position"); },
    [](benchmark::State& state) { RunHandWritten(state, "read"); }, 4.0);

}  // namespace
}  // namespace Engine
