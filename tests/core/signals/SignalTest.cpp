/*
 * Adds handlers to a Signal, invokes it and compares the order of the calls noted in `calls`. Most
 * handlers come from Note(), which can also run an action in the middle of a walk, such as
 * disposing a handle, adding a handler or destroying the signal. The handle returned by Add
 * removes just its own addition, and must stay harmless once the signal has been cleared or
 * destroyed.
 */
#include "core/signals/Signal.h"
#include "core/signals/SignalsModule.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SignalTest : public Testing::EngineTest {
protected:
    SignalTest() { RegisterSignalTypes(types); }

    /// A handler that notes its name and the first argument, then runs `then`.
    SignalDelegate Note(std::string name, std::function<void()> then = nullptr) {
        return [this, name = std::move(name), then = std::move(then)](const Engine::ScriptArguments& arguments) {
            // Without arguments, or when the first is not a string, the name is noted alone.
            const auto* first = arguments.empty() ? nullptr : arguments[0].Get<std::string>();
            // The call is noted before `then` runs, so it is on record even if the action removes
            // this handler or destroys the signal.
            calls.push_back(first ? name + ":" + *first : name);
            if (then) {
                then();
            }
        };
    }

    Signal signal;
    std::vector<std::string> calls;
};

TEST_F(SignalTest, HandlersRunInOrderWithTheSameArgumentsAndEachAdditionCounts) {
    // With no handlers yet, invoking does nothing and the arguments are not kept for later.
    signal.Invoke({"ignored"});
    const SignalDelegate twice = Note("twice");
    // The returned handle is dropped here, and the handler stays: letting go of a handle does not
    // dispose it.
    signal.Add(Note("first"));
    SignalHandle one = signal.Add(twice);
    signal.Add(twice);

    signal.Invoke({"go", 2.0});
    // The same delegate was added twice and ran twice. Disposing one handle leaves the other
    // addition in place, so "twice" still appears once.
    one.Dispose();
    signal.Invoke({"again"});

    EXPECT_THAT(calls, ElementsAre("first:go", "twice:go", "twice:go", "first:again", "twice:again"));
}

TEST_F(SignalTest, HandlersMayChangeTheListWhileItIsWalked) {
    SignalHandle self;
    SignalHandle victim;
    bool added = false;
    self = signal.Add(Note("self", [&] { self.Dispose(); }));
    signal.Add(Note("remover", [&] { victim.Dispose(); }));
    victim = signal.Add(Note("victim"));
    // The `added ||` guard makes this handler add just once; otherwise each walk would lengthen
    // the list.
    signal.Add(Note("adder", [&] { added || (signal.Add(Note("added")), added = true); }));
    signal.Add(Note("last"));

    signal.Invoke({});
    signal.Invoke({});

    // Removing itself does not make the walk skip the next handler, and victim is removed before
    // its turn and does not run. A handler added while another is still to come is reached in the
    // same walk, after "last".
    EXPECT_THAT(calls, ElementsAre("self", "remover", "adder", "last", "added", "remover", "adder", "last", "added"));
}

TEST_F(SignalTest, AHandlerAddedByTheLastOneWaitsForTheNextWalk) {
    bool added = false;
    signal.Add(Note("first"));
    signal.Add(Note("last", [&] { added || (signal.Add(Note("late")), added = true); }));

    signal.Invoke({});
    // Here nothing followed the handler that did the adding, so the walk ends and "late" first
    // runs in the next one.
    EXPECT_THAT(calls, ElementsAre("first", "last"));
    signal.Invoke({});
    EXPECT_THAT(calls, ElementsAre("first", "last", "first", "last", "late"));
}

TEST_F(SignalTest, ClearingVoidsOldHandlesAndKeepsNewHandlers) {
    SignalHandle old = signal.Add(Note("old"));
    signal.Clear();
    signal.Add(Note("new"));

    // The handle belongs to a handler that Clear already removed. Disposing it, even twice, must
    // not hit the one added since.
    old.Dispose();
    old.Dispose();
    signal.Invoke({});

    EXPECT_THAT(calls, ElementsAre("new"));
}

TEST_F(SignalTest, AFailingHandlerStopsTheWalkAndReachesTheCaller) {
    signal.Add(Note("before"));
    signal.Add([](const Engine::ScriptArguments&) { throw Engine::Error("handler failed"); });
    signal.Add(Note("after"));

    EXPECT_THROW(signal.Invoke({}), Engine::Error);
    // The exception leaves Invoke, so "after" is not reached, while the call made before it
    // stands.
    EXPECT_THAT(calls, ElementsAre("before"));
}

TEST_F(SignalTest, AHandleOutlivingItsSignalDoesNothing) {
    auto doomed = std::make_unique<Signal>();
    SignalHandle handle = doomed->Add(Note("gone"));
    // The signal is destroyed from within its own Invoke, so the walk must end without using it
    // again.
    doomed->Add(Note("drops the signal", [&] { doomed.reset(); }));
    doomed->Invoke({});
    handle.Dispose();

    EXPECT_THAT(calls, ElementsAre("gone", "drops the signal"));
}

TEST_F(SignalTest, ScriptsDisposeAHandle) {
    SignalHandle handle = signal.Add(Note("disposed by a script"));
    const Engine::ScriptValue dispose = Lua().DoString("return function(handle) handle:Dispose() end", "test");
    ASSERT_EQ(dispose.Kind(), Engine::ScriptKind::Function);

    // The script disposes the handle it was passed, and that removes the handler which the C++
    // side added.
    Engine::ScriptFunction(*dispose.Get<Engine::ScriptValue::Reference>()).Call(handle);
    signal.Invoke({});

    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace Corvane
