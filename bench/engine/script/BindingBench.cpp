// Script calls into bound classes, against a binding written by hand in the usual way and against the peer engine
// LÖVE, which binds its classes by hand. Every row runs with the JIT on and with it off.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <lua.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/script/LuaState.h"
#include "support/Goal.h"

namespace Engine {
namespace {

/// Calls in one timed round. Large enough that the LÖVE side's round trip through a pipe (a few microseconds) is
/// well under one percent of it.
constexpr int kCallsPerRound = 100'000;

/// The loops, the same in every state. `t` is a transform whose parent is `p`, `go` its object, and `placed` the same
/// transform where its position is read (the hand-written state binds it apart, since its methods need none of the
/// work that properties cost there).
constexpr const char* kLoops = R"(
    local t, p, go, placed = ...
    return {
        method = function(n) local s = 0 for i = 1, n do s = s + t:GetSiblingIndex() end return s end,
        number = function(n) for i = 1, n do t:SetSiblingIndex(0) end return 0 end,
        object = function(n) local s = 0 for i = 1, n do if t:IsChildOf(p) then s = s + 1 end end return s end,
        read = function(n) local s = 0 for i = 1, n do s = s + go.layer end return s end,
        write = function(n) for i = 1, n do go.layer = 0 end return 0 end,
        position = function(n) local s = 0 for i = 1, n do s = s + placed.position.x end return s end,
    }
)";

/// The same rounds in LÖVE, on its own classes: a body's mass, force, damping, and a transform applied to another.
constexpr const char* kLoveMain = R"(
    local world = love.physics.newWorld(0, 0)
    local body = love.physics.newBody(world, 0, 0, "dynamic")
    local t, t2 = love.math.newTransform(), love.math.newTransform()
    local loops = {
        method = function(n) local s = 0 for i = 1, n do s = s + body:getMass() end return s end,
        number = function(n) for i = 1, n do body:applyForce(i, 2) end return 0 end,
        object = function(n) for i = 1, n do t:apply(t2) end return 0 end,
        read = function(n) local s = 0 for i = 1, n do s = s + body:getLinearDamping() end return s end,
        write = function(n) for i = 1, n do body:setLinearDamping(1) end return 0 end,
    }
    io.stdout:setvbuf("no")
    print("ready")
    for line in io.lines() do
        local loop, mode, count = line:match("^(%w+) (%w+) (%d+)$")
        jit[mode]()
        print(loops[loop](tonumber(count)))
    end
    os.exit(0)
)";

constexpr const char* kLoveConf = R"(
    function love.conf(t)
        t.window = false
        for _, name in ipairs({"audio", "data", "font", "graphics", "image", "joystick", "keyboard", "mouse", "sound",
                               "system", "thread", "touch", "video", "window"}) do
            t.modules[name] = false
        end
    end
)";

void SetJit(lua_State* lua, bool on) {
    lua_getglobal(lua, "jit");
    lua_getfield(lua, -1, on ? "on" : "off");
    lua_call(lua, 0, 0);
    lua_pop(lua, 1);
}

/// Our binding, on real scene objects.
class Bound {
public:
    explicit Bound(bool jit) {
        Service<Console>().enabled = false;
        RegisterSceneTypes(Service<TypeRegistry>());
        lua.BindTypes(Service<TypeRegistry>());
        lua.Start();
        const Ref<GameObject> parent = GameObject::Create("parent");
        const Ref<GameObject> object = GameObject::Create("object");
        object->GetTransform().SetParent(parent->GetTransform());
        object->GetTransform().SetPosition({1, 2, 3});
        lua.SetGlobal("t", ScriptValue(Ref<Object>(object->GetTransform())));
        lua.SetGlobal("p", ScriptValue(Ref<Object>(parent->GetTransform())));
        lua.SetGlobal("go", ScriptValue(Ref<Object>(object)));
        lua.DoString(jit ? "jit.on()" : "jit.off()", "jit");
        loops = lua.DoString(fmt::format("return (function(...) {} end)(t, p, go, t)", kLoops), "loops");
    }

    ScriptFunction Loop(std::string_view name) const {
        return ScriptFunction(*loops.Field(name).Get<ScriptValue::Reference>());
    }

private:
    Runtime runtime{{.frameStep = 0.02}};
    LuaState lua;
    ScriptValue loops;
};

/// What one writes by hand: userdata holding a Ref (so that a destroyed object is refused, as ours does), checked
/// with luaL_checkudata, methods in the table that is the metatable's __index. A class with properties gets a C
/// __index and __newindex that compare the interned key by address.
class HandWritten {
public:
    explicit HandWritten(bool jit) : lua(luaL_newstate()) {
        luaL_openlibs(lua);
        SetJit(lua, jit);
        parent = GameObject::Create("parent");
        object = GameObject::Create("object");
        object->GetTransform().SetParent(parent->GetTransform());
        object->GetTransform().SetPosition({1, 2, 3});

        // A Vector3 as scripts have it: a table of x, y and z with its class as metatable.
        lua_newtable(lua);
        const int vector3 = lua_gettop(lua);

        luaL_newmetatable(lua, kTransform);
        lua_newtable(lua);
        lua_pushcfunction(lua, &GetSiblingIndex);
        lua_setfield(lua, -2, "GetSiblingIndex");
        lua_setfield(lua, -2, "__index");
        lua_pushcfunction(lua, &Collect<Transform>);
        lua_setfield(lua, -2, "__gc");
        lua_pop(lua, 1);

        // The same transform where it has a property, for the position round.
        luaL_newmetatable(lua, kPositioned);
        lua_pushliteral(lua, "position");
        lua_pushvalue(lua, vector3);
        lua_pushcclosure(lua, &IndexPositioned, 2);
        lua_setfield(lua, -2, "__index");
        lua_pushcfunction(lua, &Collect<Transform>);
        lua_setfield(lua, -2, "__gc");
        lua_pop(lua, 1);

        luaL_newmetatable(lua, kGameObject);
        lua_pushliteral(lua, "layer");
        lua_pushcclosure(lua, &IndexGameObject, 1);
        lua_setfield(lua, -2, "__index");
        lua_pushliteral(lua, "layer");
        lua_pushcclosure(lua, &NewIndexGameObject, 1);
        lua_setfield(lua, -2, "__newindex");
        lua_pushcfunction(lua, &Collect<GameObject>);
        lua_setfield(lua, -2, "__gc");
        lua_pop(lua, 2);

        luaL_loadstring(lua, kLoops);
        Push(lua, object->GetTransform(), kTransform);
        Push(lua, parent->GetTransform(), kTransform);
        Push(lua, *object, kGameObject);
        Push(lua, object->GetTransform(), kPositioned);
        lua_call(lua, 4, 1);
        loops = luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    HandWritten(const HandWritten&) = delete;
    ~HandWritten() {
        lua_close(lua);
        DestroyImmediate(object);
        DestroyImmediate(parent);
    }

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
    static constexpr const char* kTransform = "Transform";
    static constexpr const char* kGameObject = "GameObject";
    static constexpr const char* kPositioned = "PositionedTransform";

    template <class T>
    static void Push(lua_State* state, T& value, const char* metatable) {
        new (lua_newuserdata(state, sizeof(Ref<T>))) Ref<T>(value);
        luaL_getmetatable(state, metatable);
        lua_setmetatable(state, -2);
    }

    template <class T>
    static int Collect(lua_State* state) {
        static_cast<Ref<T>*>(lua_touserdata(state, 1))->~Ref<T>();
        return 0;
    }

    template <class T>
    static T& Check(lua_State* state, const char* metatable) {
        T* value = static_cast<Ref<T>*>(luaL_checkudata(state, 1, metatable))->Get();
        if (!value) {
            luaL_error(state, "%s is destroyed", metatable);
        }
        return *value;
    }

    static int GetSiblingIndex(lua_State* state) {
        lua_pushnumber(state, Check<Transform>(state, kTransform).SiblingIndex());
        return 1;
    }

    // Its upvalues are the interned key "position" and the Vector3 metatable.
    static int IndexPositioned(lua_State* state) {
        const Transform& transform = Check<Transform>(state, kPositioned);
        if (lua_tostring(state, 2) != lua_tostring(state, lua_upvalueindex(1))) {
            return luaL_error(state, "Transform.%s does not exist", lua_tostring(state, 2));
        }
        const Vector3 position = transform.Position();
        lua_createtable(state, 0, 3);
        lua_pushnumber(state, position.x);
        lua_setfield(state, -2, "x");
        lua_pushnumber(state, position.y);
        lua_setfield(state, -2, "y");
        lua_pushnumber(state, position.z);
        lua_setfield(state, -2, "z");
        lua_pushvalue(state, lua_upvalueindex(2));
        lua_setmetatable(state, -2);
        return 1;
    }

    // The upvalue is the interned key "layer".
    static int IndexGameObject(lua_State* state) {
        const GameObject& object = Check<GameObject>(state, kGameObject);
        if (lua_tostring(state, 2) != lua_tostring(state, lua_upvalueindex(1))) {
            return luaL_error(state, "GameObject.%s does not exist", lua_tostring(state, 2));
        }
        lua_pushnumber(state, object.Layer());
        return 1;
    }

    static int NewIndexGameObject(lua_State* state) {
        GameObject& object = Check<GameObject>(state, kGameObject);
        if (lua_tostring(state, 2) != lua_tostring(state, lua_upvalueindex(1))) {
            return luaL_error(state, "GameObject.%s does not exist", lua_tostring(state, 2));
        }
        object.SetLayer(static_cast<int>(luaL_checknumber(state, 3)));
        return 0;
    }

    Runtime runtime{{.frameStep = 0.02}};
    lua_State* lua;
    Ref<GameObject> parent;
    Ref<GameObject> object;
    int loops = LUA_NOREF;
};

/// One LÖVE process for the whole run, told over a pipe which round to run. Without `love` on the path its rows
/// are skipped.
class Love {
public:
    static Love& Instance() {
        static Love love;
        return love;
    }

    bool Running() const { return input != nullptr; }

    void Run(const char* loop, bool jit, int count) const {
        std::fprintf(input, "%s %s %d\n", loop, jit ? "on" : "off", count);
        std::fflush(input);
        std::array<char, 64> reply{};
        if (!std::fgets(reply.data(), reply.size(), output)) {
            std::fprintf(stderr, "love stopped answering\n");
            std::abort();
        }
    }

private:
    Love() {
        folder = std::filesystem::temp_directory_path() / fmt::format("corvane-love-{}", getpid());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "main.lua") << kLoveMain;
        std::ofstream(folder / "conf.lua") << kLoveConf;
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execlp("love", "love", folder.c_str(), nullptr);
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        input = fdopen(toChild[1], "w");
        output = fdopen(fromChild[0], "r");
        std::array<char, 64> ready{};
        if (!std::fgets(ready.data(), ready.size(), output) || std::string_view(ready.data()) != "ready\n") {
            std::fclose(input);
            std::fclose(output);
            input = output = nullptr;
        }
    }

    ~Love() {
        if (input) {
            std::fclose(input);
            std::fclose(output);
        }
        if (child > 0) {
            waitpid(child, nullptr, 0);
        }
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    pid_t child = -1;
    FILE* input = nullptr;
    FILE* output = nullptr;
};

enum Loop { kMethod, kNumber, kObject, kRead, kWrite, kPosition };
constexpr std::array kLoopNames{"method", "number", "object", "read", "write", "position"};

template <bool kJit, Loop kLoop>
void Ours(benchmark::State& state) {
    const Bound bound(kJit);
    const ScriptFunction function = bound.Loop(kLoopNames[kLoop]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(function.Call<double>(kCallsPerRound));
    }
}

template <bool kJit, Loop kLoop>
void ByHand(benchmark::State& state) {
    HandWritten handWritten(kJit);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handWritten.Run(kLoopNames[kLoop], kCallsPerRound));
    }
}

template <bool kJit, Loop kLoop>
void InLove(benchmark::State& state) {
    const Love& love = Love::Instance();
    if (!love.Running()) {
        state.SkipWithError("love is not installed");
        return;
    }
    love.Run(kLoopNames[kLoop], kJit, kCallsPerRound);  // As the other sides, it runs each loop once unmeasured.
    for (auto _ : state) {
        love.Run(kLoopNames[kLoop], kJit, kCallsPerRound);
    }
}

template <bool kJit>
struct Rows {
    static std::string Title(const char* what) { return fmt::format("100,000 {}{}", what, kJit ? "" : ", JIT off"); }

    const Bench::Goal method{Title("no-argument method calls, beside LOVE").c_str(), &Ours<kJit, kMethod>,
                             &InLove<kJit, kMethod>, 1.0};
    const Bench::Goal number{Title("calls with a number argument, beside LOVE").c_str(), &Ours<kJit, kNumber>,
                             &InLove<kJit, kNumber>, 1.0};
    const Bench::Goal object{Title("calls with an object argument, beside LOVE").c_str(), &Ours<kJit, kObject>,
                             &InLove<kJit, kObject>, 1.0};
    const Bench::Goal read{Title("number reads, beside LOVE").c_str(), &Ours<kJit, kRead>, &InLove<kJit, kRead>, 1.0};
    const Bench::Goal write{Title("number writes, beside LOVE").c_str(), &Ours<kJit, kWrite>, &InLove<kJit, kWrite>,
                            1.0};
    const Bench::Goal boundMethod{Title("bound method calls").c_str(), &Ours<kJit, kMethod>, &ByHand<kJit, kMethod>,
                                  1.2};
    const Bench::Goal boundRead{Title("number property reads").c_str(), &Ours<kJit, kRead>, &ByHand<kJit, kRead>, 1.5};
    const Bench::Goal boundWrite{Title("number property writes").c_str(), &Ours<kJit, kWrite>, &ByHand<kJit, kWrite>,
                                 1.5};
    const Bench::Goal position{Title("reads of transform.position.x").c_str(), &Ours<kJit, kPosition>,
                               &ByHand<kJit, kPosition>, kJit ? 0.5 : 1.0};
};

const Rows<true> kJitOn;
const Rows<false> kJitOff;

}  // namespace
}  // namespace Engine
