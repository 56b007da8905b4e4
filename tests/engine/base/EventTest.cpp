/*
 * Exercises how events call, add and remove handlers, above all when a handler changes the event
 * that is calling it. The fixture's handlers append their names to a shared list, so the order and
 * number of calls can be compared after each raise. Raise works from the handlers present at its
 * start, while RaiseGuarded follows the list as it changes and logs exceptions. A last test covers
 * the insertion order and stable addresses of OrderedMap.
 */
#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;

struct EventTest : Testing::EngineTest {
    Event<int> event;
    std::vector<std::string> calls;

    // Records the name before running the follow-up, so the list shows call order even if the
    // follow-up edits the event. Dropping the returned handle leaves the handler registered.
    EventHandle Note(const std::string& name, std::function<void()> then = {}) {
        return event.Add([this, name, then](int) {
            calls.push_back(name);
            if (then) {
                then();
            }
        });
    }
};

TEST_F(EventTest, ARaiseCoversTheHandlersThatItBeganWith) {
    EventHandle b;
    // The handle is captured by reference because it is only assigned after this handler has been
    // added.
    Note("a", [&] {
        b.Remove();
        Note("late");
    });
    b = Note("b");

    event.Raise(0);
    EXPECT_THAT(calls, ElementsAre("a", "b"));

    calls.clear();
    event.Raise(0);
    // The first raise added one "late", which runs now. This raise adds another, which has to wait
    // for the next.
    EXPECT_THAT(calls, ElementsAre("a", "late"));
}

TEST_F(EventTest, AGuardedRaiseWalksTheLiveList) {
    EventHandle b;
    Note("a", [&] {
        b.Remove();
        Note("late");
    });
    b = Note("b");

    event.RaiseGuarded(0);

    EXPECT_THAT(calls, ElementsAre("a", "late"));
}

TEST_F(EventTest, AGuardedRaiseLogsAFailureAndGoesOn) {
    event.Add([](int) { throw std::runtime_error("handler broke"); });
    Note("after");

    event.RaiseGuarded(0);

    EXPECT_THAT(calls, ElementsAre("after"));
    EXPECT_EQ(TakeLogs("handler broke"), 1);
}

TEST_F(EventTest, ClearingDuringAWalkKeepsTheRunningHandlerAlive) {
    auto shared = std::make_shared<int>(7);
    int seen = 0;
    event.Add([&, shared](int) {
        event.Clear();
        seen = *shared;  // The lambda, and what it captured, must outlive the Clear.
    });
    Note("b");
    // With the local pointer reset, the handler's capture is the sole owner, so the weak pointer
    // shows when the handler itself is destroyed.
    std::weak_ptr<int> watch = shared;
    shared.reset();

    event.RaiseGuarded(0);

    EXPECT_EQ(seen, 7);
    EXPECT_THAT(calls, ElementsAre());
    EXPECT_TRUE(event.IsEmpty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(EventTest, AHandlerMayDestroyItsEvent) {
    auto owned = std::make_unique<Event<>>();
    int calls = 0;
    owned->Add([&] {
        // Destroys the event while Raise is still on the stack. The running lambda and the second
        // handler must both survive this for the count to reach 2.
        owned.reset();
        ++calls;
    });
    owned->Add([&] { ++calls; });

    owned->Raise();

    EXPECT_EQ(calls, 2);
}

TEST_F(EventTest, StaleAndForeignHandlesDoNothing) {
    EventHandle a = Note("a");
    Note("b");
    Event<int> other;
    EventHandle foreign = other.Add([](int) {});

    a.Remove();
    a.Remove();
    event.Remove(foreign);
    event.Remove(a);

    EXPECT_FALSE(a);
    EXPECT_TRUE(foreign);
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(0);
    EXPECT_THAT(calls, ElementsAre("b"));
}

TEST_F(EventTest, KeysRemoveTheLastHandlerAddedWithThem) {
    // The key is the variable's address, not its value.
    const int key = 0;
    event.Add([&](int) { calls.push_back("first"); }, &key);
    event.Add([&](int) { calls.push_back("second"); }, &key);

    EXPECT_TRUE(event.RemoveByKey(&key));
    event.Raise(0);

    EXPECT_THAT(calls, ElementsAre("first"));
    EXPECT_TRUE(event.RemoveByKey(&key));
    EXPECT_FALSE(event.RemoveByKey(&key));
}

TEST_F(EventTest, ASubscriptionRemovesItsHandler) {
    {
        Subscription subscription = Note("a");
        event.Raise(0);
    }
    event.Raise(0);
    EXPECT_THAT(calls, ElementsAre("a"));
}

TEST(OrderedMapTest, WalksInInsertionOrderAndKeepsEntriesInPlace) {
    OrderedMap<std::string, int> map;
    map.TryAdd("c", 1);
    int& b = map.TryAdd("b", 2).first;
    map.TryAdd("a", 3);
    EXPECT_FALSE(map.TryAdd("c", 9).second);
    // Removing and adding again moves "c" to the end, whereas the refused TryAdd above changed
    // neither its place nor its value.
    map.Remove("c");
    map.TryAdd("c", 4);

    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }

    EXPECT_THAT(keys, ElementsAre("b", "a", "c"));
    EXPECT_EQ(&b, map.Find("b"));
    EXPECT_EQ(*map.Find("c"), 4);
}

}  // namespace
}  // namespace Engine
