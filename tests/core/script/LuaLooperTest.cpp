/*
 * Attaches a LuaLooper to a Lua state and steps frames to see which beats and global game
 * functions it calls. The scripts note each call in a `trace` table, and the tests define them
 * before the looper runs its first frame. The state is created by this fixture and shared with the
 * looper, which lets one test drop it midway.
 */
#include "core/script/LuaLooper.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class LuaLooperTest : public Testing::EngineTest {
protected:
    LuaLooperTest() {
        // The engine types are bound before the state starts.
        state->BindTypes(types);
        state->Start();
    }

    Engine::Ref<LuaLooper> AddLooper() {
        auto added = Engine::GameObject::Create("GameRoot")->AddComponent<LuaLooper>();
        // The state is set after AddComponent has returned, so the looper cannot count on it while
        // it is being added, only by the first frame.
        added->luaState = state;
        return added;
    }

    // Reading does not empty the table, so the text covers everything since the script set it up.
    // A result that is not a string gives an empty text.
    std::string Trace() {
        const Engine::ScriptValue trace = state->DoString("return table.concat(trace, ' ')", "test");
        const auto* text = trace.Get<std::string>();
        return text ? *text : "";
    }

    std::shared_ptr<Engine::LuaState> state = std::make_shared<Engine::LuaState>();
};

TEST_F(LuaLooperTest, EachFrameRunsTheBeatsAndTheGameFunctions) {
    state->DoString(R"(
        trace = {}
        UpdateBeat:Add(function(dt, unscaled) trace[#trace + 1] = 'beat' .. dt .. '/' .. unscaled end)
        LateUpdateBeat:Add(function() trace[#trace + 1] = 'late' end)
        FixedUpdateBeat:Add(function(step) trace[#trace + 1] = 'fixed' .. step end)
        function GameUpdate() trace[#trace + 1] = 'update' end
        function GameLateUpdate() trace[#trace + 1] = 'lateupdate' end
    )",
                    "test");
    AddLooper();

    runtime.StepFrame();

    // Each beat runs before the game function of its phase, and the fixed step comes first. The
    // long number is 0.02 held in single precision and printed by Lua with 14 digits.
    EXPECT_EQ(Trace(), "fixed0.019999999552965 beat0.019999999552965/0.019999999552965 update late lateupdate");
}

TEST_F(LuaLooperTest, AScriptErrorEndsOnlyThatFrame) {
    state->DoString(R"(
        trace = {}
        function GameUpdate() trace[#trace + 1] = 'u'; if #trace == 1 then error('first frame fails') end end
    )",
                    "test");
    AddLooper();

    runtime.StepFrames(3);

    // The entry is made before the error, so the failing frame also leaves its "u". With one entry
    // in the table the first call fails; the next two find more and pass.
    EXPECT_EQ(Trace(), "u u u");
    EXPECT_EQ(TakeLogs("first frame fails"), 1);
    TakeLogs("GameLateUpdate");
}

TEST_F(LuaLooperTest, WithoutItsBeatTablesTheLooperRemovesItself) {
    state->DoString("trace = {} UpdateBeat = nil function GameUpdate() trace[#trace + 1] = 'u' end", "test");
    const auto looper = AddLooper();

    runtime.StepFrames(2);

    // The reference turns false because the component is gone. GameUpdate exists but was not
    // called even once, and the single message shows that the second frame did not try again.
    EXPECT_FALSE(looper);
    EXPECT_EQ(TakeLogs("Lua table UpdateBeat not exists"), 1);
    EXPECT_EQ(Trace(), "");
}

TEST_F(LuaLooperTest, AClosedStateIsNoLongerDriven) {
    state->DoString("function GameUpdate() end", "test");
    const auto looper = AddLooper();
    // One frame with a live state comes first, so that the looper has something to let go of.
    runtime.StepFrame();

    state.reset();
    runtime.StepFrames(2);
    EXPECT_TRUE(looper);
    // Unlike a missing beat table, a closed state leaves the component in place and just clears
    // its function.
    EXPECT_FALSE(looper->luaUpdate);
    TakeLogs("GameLateUpdate");
}

}  // namespace
}  // namespace Corvane
