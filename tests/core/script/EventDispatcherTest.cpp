#include "core/script/EventDispatcher.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

class EventDispatcherTest : public Testing::EngineTest {
protected:
    // EnableImage is defined but left unbound, so that the first test can watch a list wait for
    // its function. The dispatcher holds function values, not global names: a test that redefines
    // one of these globals has to bind it again.
    EventDispatcherTest() {
        dispatcher = Engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
        RunLua(R"(
            trace = {}
            local function note(kind) return function(list) trace[#trace + 1] = kind .. ":" .. #list end end
            DisableAttach, EnableAttach, EnableImage = note("disable"), note("enable"), note("image")
            function DestroyAttach(ids) trace[#trace + 1] = "destroy:" .. table.concat(ids, ",") end
        )");
        dispatcher->DisableGameObjAttachFunc = Lua().GetFunction("DisableAttach");
        dispatcher->EnableGameObjAttachFunc = Lua().GetFunction("EnableAttach");
        dispatcher->DestroyGameObjAttachFunc = Lua().GetFunction("DestroyAttach");
    }

    static Engine::Ref<Engine::Component> Made(const std::string& name) {
        return &Engine::GameObject::Create(name)->GetTransform();
    }

    // Joining and resetting happen in one script call, so a second reading without new events
    // gives an empty string.
    std::string Trace() { return RunLua("local t = table.concat(trace, ' ') trace = {} return t"); }

    Engine::Ref<EventDispatcher> dispatcher;
};

TEST_F(EventDispatcherTest, DisablesGoBeforeEnablesAndDestroysByIdOncePerFrame) {
    const auto a = Made("a");
    const auto gone = Made("gone");
    dispatcher->OnGameObjAttachEnable(a);
    dispatcher->OnGameObjAttachEnable(Made("b"));
    dispatcher->OnGameObjAttachDisable(Made("c"));
    dispatcher->OnGameObjAttachDestroyed(*gone);
    for (int i = 0; i < 300; ++i) {
        dispatcher->OnLoadRawImageEnable(a);
    }

    runtime.StepFrame();
    // The disable was raised after both enables and still arrives first. The 300 image notices
    // leave no mark because no function is bound for them.
    EXPECT_EQ(Trace(), fmt::format("disable:1 enable:2 destroy:{}", gone->InstanceId()));
    EXPECT_EQ(EventDispatcher::Instance(), dispatcher);

    // Until a function is bound, its list waits and grows.
    dispatcher->OnLoadRawImageEnable(a);
    dispatcher->EnableLoadRawImageFunc = Lua().GetFunction("EnableImage");
    // Repeats of one component are not merged: 300 + 1 gives 301. The second frame adds no further
    // entry, so the list was emptied by its delivery and an empty list makes no call.
    runtime.StepFrames(2);
    EXPECT_EQ(Trace(), "image:301");
}

TEST_F(EventDispatcherTest, ANoticeThatComesDuringDeliveryGoesOutNextFrame) {
    Lua().SetGlobalFunction("NoticeAgain",
                            [this](Engine::CallFrame&) { dispatcher->OnGameObjAttachEnable(Made("late")); });
    // `note` keeps the earlier function before the global is replaced; without it the new
    // EnableAttach would call itself.
    RunLua("local note = EnableAttach function EnableAttach(list) note(list) NoticeAgain() end");
    dispatcher->EnableGameObjAttachFunc = Lua().GetFunction("EnableAttach");
    dispatcher->OnGameObjAttachEnable(Made("a"));
    dispatcher->OnGameObjAttachEnable(Made("b"));

    runtime.StepFrame();
    // The handler raises "late" while a and b are being delivered. It joins neither this list,
    // which stays at 2, nor a second call in the same frame.
    EXPECT_EQ(Trace(), "enable:2");
    runtime.StepFrame();
    EXPECT_EQ(Trace(), "enable:1");
}

TEST_F(EventDispatcherTest, AScriptErrorDeliversTheListAgainNextFrame) {
    // The list is noted before the error is raised, so a failed delivery still shows in the trace.
    // `failing` is cleared first, which limits the failure to one call.
    RunLua(
        "local note = DisableAttach failing = true function DisableAttach(list) note(list) if failing then failing = "
        "false error('disable broke') end end");
    dispatcher->DisableGameObjAttachFunc = Lua().GetFunction("DisableAttach");
    dispatcher->OnGameObjAttachDisable(Made("a"));
    dispatcher->OnGameObjAttachEnable(Made("b"));

    runtime.StepFrame();
    EXPECT_EQ(Trace(), "disable:1");
    EXPECT_EQ(TakeLogs("disable broke"), 1);

    dispatcher->OnGameObjAttachDisable(Made("c"));
    runtime.StepFrame();
    // The failed list is kept and a joins c, giving 2. The enable of b was held back by the error
    // as well and goes out now, still after the disables.
    EXPECT_EQ(Trace(), "disable:2 enable:1");
}

TEST_F(EventDispatcherTest, HitsAndClicksGoToTheScriptsAtOnce) {
    RunLua(R"(
        function Hit(effect, position, rotation, withRotation, scale, layer)
            trace[#trace + 1] = string.format("hit %s %g %s %g %d", effect.gameObject.name, position.y,
                tostring(withRotation), scale.z, layer)
        end
        function Click(instance, effects, canvas, at)
            trace[#trace + 1] = string.format("click %s %d %s", instance.name, #effects, at.gameObject.name)
        end
    )");
    const auto effect = Made("spark");

    // No function is bound yet, so this hit is dropped and not stored: after the binding below,
    // the trace shows one hit, not two.
    dispatcher->OnProjectileSingleEffect(effect, {1, 2, 3}, {}, true, {1, 1, 4}, 9);
    EXPECT_EQ(Trace(), "");

    dispatcher->ProjectileSingleEffectFunc = Lua().GetFunction("Hit");
    dispatcher->UIMouseClickEffectFunc = Lua().GetFunction("Click");
    dispatcher->OnProjectileSingleEffect(effect, {1, 2, 3}, {}, true, {1, 1, 4}, 9);
    dispatcher->OnUIMouseClickEffect(
        Engine::GameObject::Create("burst"), {effect, effect}, nullptr,
        Engine::Ref<Engine::Transform>(&Engine::GameObject::Create("button")->GetTransform()));
    // The values are position.y = 2 of {1, 2, 3}, scale.z = 4 of {1, 1, 4} and layer 9. The click
    // counts the same effect twice and accepts a null canvas.
    EXPECT_EQ(Trace(), "hit spark 2 true 4 9 click burst 2 button");
}

}  // namespace
}  // namespace Corvane
