#include <string>

#include "core/collections/ListPool.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

constexpr const char* kDoubleRelease = "Internal error. Trying to destroy object that is already released to pool.";

class PoolsTest : public Testing::EngineTest {};

TEST_F(PoolsTest, AListComesBackEmptyKeepingItsMemory) {
    auto list = ListPool<int>::Get();
    list->assign(100, 5);
    const int* memory = list->data();
    ListPool<int>::Release(list);

    const auto again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->data(), memory);
}

TEST_F(PoolsTest, ListsTakenOneAfterAnotherAreDistinct) {
    const auto first = ListPool<std::string>::Get();
    const auto second = ListPool<std::string>::Get();
    EXPECT_NE(first, second);
    first->push_back("kept apart");
    EXPECT_TRUE(second->empty());
}

TEST_F(PoolsTest, ReleasingAFreeObjectTwiceIsAnErrorAndItIsHandedOutOnce) {
    // Released twice in a row (on top of the stack), and released again under two others.
    for (const int othersBetween : {0, 2}) {
        SCOPED_TRACE(othersBetween);
        int released = 0;
        ObjectPool<std::string> pool([&](std::string& text) {
            ++released;
            text.clear();
        });
        const auto twice = pool.Get();
        std::vector<std::shared_ptr<std::string>> others;
        for (int i = 0; i < othersBetween; ++i) {
            others.push_back(pool.Get());
        }
        pool.Release(twice);
        for (const auto& other : others) {
            pool.Release(other);
        }
        pool.Release(twice);

        EXPECT_EQ(TakeLogs(kDoubleRelease), 1);
        EXPECT_EQ(released, othersBetween + 1);
        int handedOut = 0;
        for (int i = 0; i < othersBetween + 2; ++i) {
            handedOut += pool.Get() == twice;
        }
        EXPECT_EQ(handedOut, 1);
    }
}

TEST_F(PoolsTest, AnObjectTakenAgainCanBeReleasedAgain) {
    ObjectPool<std::string> pool;
    const auto text = pool.Get();
    for (int round = 0; round < 3; ++round) {
        pool.Release(text);
        EXPECT_EQ(pool.Get(), text);
    }
    pool.Release(nullptr);
    EXPECT_EQ(TakeLogs(kDoubleRelease), 0);
}

TEST_F(PoolsTest, AListPoolIsEmptiedOnRelease) {
    auto list = ListPool<int>::Get();
    list->push_back(1);
    ListPool<int>::Release(list);
    EXPECT_TRUE(list->empty());
    ListPool<int>::Release(list);
    EXPECT_EQ(TakeLogs(kDoubleRelease), 1);
}

}  // namespace
}  // namespace Game
