/*
 * Checks that pooled lists and objects are reused without ever being handed out twice, and that
 * singletons and components are made once. Objects travel from Get to Release and back, and the
 * counters and log lines show what the pool did with them.
 */
#include "engine/graphics/Light.h"
#include "render/core/util/EngineObjectUtility.h"
#include "render/core/util/ListPool.h"
#include "render/core/util/ObjectPool.h"
#include "render/core/util/Singleton.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

class PoolTest : public Testing::EngineTest {};

TEST_F(PoolTest, ListsComeBackEmptyWithTheirCapacityOnePoolPerType) {
    auto list = ListPool<int>::Get();
    list->assign(100, 5);
    const int* memory = list->data();
    ListPool<int>::Release(list);
    // Releasing a list of int leaves the pool for float empty.
    EXPECT_EQ(ListPool<float>::Pool().FreeCount(), 0);

    auto again = ListPool<int>::Get();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);
    // The same address shows that the old memory is reused and not allocated anew.
    EXPECT_EQ(again->data(), memory);
    EXPECT_EQ(ListPool<int>::Pool().NewCount(), 1);
}

TEST_F(PoolTest, ADoubleReleaseIsLoggedAndDoesNotHandTheObjectOutTwice) {
    int released = 0;
    ObjectPool<std::string> pool([&](std::string&) { ++released; });
    auto text = pool.Get();
    pool.Release(text);
    pool.Release(text);
    EXPECT_EQ(TakeLogs("Internal error. Trying to destroy object that is already released to pool."), 1);
    EXPECT_EQ(released, 1);
    // NewCount goes down on release: the only object made is back in the pool.
    EXPECT_EQ(pool.NewCount(), 0);
    const auto first = pool.Get();
    // Had the second release been accepted, both calls would give the same object.
    const auto second = pool.Get();
    EXPECT_NE(first, second);

    // Caught below the top of the free stack too.
    pool.Release(first);
    pool.Release(second);
    pool.Release(first);
    EXPECT_EQ(TakeLogs("Internal error. Trying to destroy object that is already released to pool."), 1);
    EXPECT_EQ(pool.FreeCount(), 2);
    EXPECT_NE(pool.Get(), pool.Get());
}

TEST_F(PoolTest, SingletonsAndComponentsAreMadeOnce) {
    struct Counter {
        int value = 0;
    };
    Singleton<Counter>::Instance().value = 3;
    EXPECT_EQ(Singleton<Counter>::Instance().value, 3);

    const auto object = Engine::GameObject::Create("host");
    const auto added = EngineObjectUtility::GetOrAddComponent<Engine::Light>(*object);
    ASSERT_TRUE(added);
    // The second call finds the component that the first one added.
    EXPECT_EQ(EngineObjectUtility::GetOrAddComponent<Engine::Light>(*object), added);
    EXPECT_EQ(object->GetComponents<Engine::Light>().size(), 1u);
}

}  // namespace
}  // namespace SrpEngine
