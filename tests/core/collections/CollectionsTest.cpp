#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/collections/ListComparer.h"
#include "core/collections/PriorityQueue.h"
#include "core/collections/SerializableDictionary.h"
#include "core/collections/WeakDictionary.h"
#include "engine/object/Asset.h"
#include "engine/object/TypeBuilder.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Job {
    std::string name;
    int priority = 0;
};

PriorityQueue<Job> ByPriority() {
    return PriorityQueue<Job>([](const Job& a, const Job& b) { return a.priority - b.priority; });
}

std::string PopAll(PriorityQueue<Job>& queue) {
    std::string order;
    while (queue.Count() > 0) {
        order += queue.Pop().name;
    }
    return order;
}

/// A settings asset with a dictionary field, as documents store it.
class Table final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<Table>& type) {
        type.Named("Tests.Table").Base<Engine::SettingsAsset>();
        type.Stored<&Table::costs>("costs");
    }

    SerializableDictionary<std::string, int> costs;
};

class CollectionsTest : public Testing::EngineTest {};

TEST_F(CollectionsTest, TheQueuePopsByPriorityWithItsOwnTieOrder) {
    auto queue = ByPriority();
    for (const auto& [name, priority] :
         std::vector<std::pair<const char*, int>>{{"A", 1}, {"B", 3}, {"C", 2}, {"D", 3}, {"E", 1}}) {
        queue.Push({name, priority});
    }
    EXPECT_EQ(queue.Top().name, "B");
    EXPECT_EQ(PopAll(queue), "BDCAE");

    for (const char* name : {"A", "B", "C", "D"}) {
        queue.Push({name, 7});
    }
    EXPECT_EQ(PopAll(queue), "ADCB");

    PriorityQueue<int> numbers;
    for (int value : {5, 1, 9, 3, 9, 0, 4}) {
        numbers.Push(value);
    }
    std::vector<int> popped;
    while (numbers.Count() > 0) {
        popped.push_back(numbers.Pop());
    }
    EXPECT_THAT(popped, ElementsAre(9, 9, 5, 4, 3, 1, 0));
}

TEST_F(CollectionsTest, TheQueueGrowsByDoublingAndKeepsItsStorageWhenCleared) {
    PriorityQueue<int> queue;
    for (int value = 0; value < 16; ++value) {
        queue.Push(value);
    }
    EXPECT_EQ(queue.Capacity(), 16);
    queue.Push(16);
    EXPECT_EQ(queue.Capacity(), 32);
    EXPECT_EQ(queue[0], 16);

    queue.Clear();
    queue.Push(4);
    queue.Push(8);
    EXPECT_EQ(queue.Capacity(), 32);
    EXPECT_THAT(std::vector<int>(queue.begin(), queue.end()), ElementsAre(8, 4));
    EXPECT_THROW(queue[2], Engine::Error);
    EXPECT_THROW(PriorityQueue<int>(0), Engine::Error);
}

TEST_F(CollectionsTest, AnEmptyQueueRefusesTopAndPop) {
    PriorityQueue<int> queue(1);
    queue.Push(1);
    queue.Pop();
    for (const auto& read :
         {std::function<void()>([&] { queue.Top(); }), std::function<void()>([&] { queue.Pop(); })}) {
        try {
            read();
            ADD_FAILURE() << "an empty queue answered";
        } catch (const Engine::Error& error) {
            EXPECT_STREQ(error.what(), "The PriorityQueue is empty.");
        }
    }
}

TEST_F(CollectionsTest, WeakEntriesDieWithTheirObjectsAndStayUntilSwept) {
    WeakDictionary<std::string, Engine::GameObject> objects;
    const auto hero = Engine::GameObject::Create("hero");
    const auto villain = Engine::GameObject::Create("villain");
    objects.Add("hero", hero);
    objects.Add("villain", villain);
    EXPECT_THROW(objects.Add("hero", villain), Engine::Error);

    Engine::DestroyImmediate(hero);
    Engine::Ref<Engine::GameObject> found = villain;
    EXPECT_TRUE(objects.ContainsKey("hero"));
    EXPECT_FALSE(objects.TryGetValue("hero", found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(objects["hero"]);
    EXPECT_THROW(objects["nobody"], Engine::Error);
    EXPECT_THAT(objects.Values(), ElementsAre(Engine::Ref<Engine::GameObject>(), villain));

    objects.GC();
    EXPECT_THAT(objects.Keys(), ElementsAre("villain"));
    EXPECT_THROW(objects.Add("villain", hero), Engine::Error);
    EXPECT_EQ(objects["villain"], villain);

    auto shared = std::make_shared<int>(3);
    WeakDictionary<int, int> numbers;
    numbers.Add(1, shared);
    shared.reset();
    const auto four = std::make_shared<int>(4);
    numbers.Set(1, four);
    EXPECT_EQ(numbers[1], four);
}

TEST_F(CollectionsTest, ListsCompareByContentAndHashWithoutOrder) {
    const ListComparer<int>& lists = ListComparer<int>::Default();
    EXPECT_TRUE(lists.Equals(std::vector{1, 2, 3}, std::vector{1, 2, 3}));
    EXPECT_FALSE(lists.Equals(std::vector{1, 2, 3}, std::vector{3, 2, 1}));
    EXPECT_EQ(lists.GetHashCode(std::vector{1, 2, 3}), lists.GetHashCode(std::vector{3, 1, 2}));
    EXPECT_EQ(lists.GetHashCode(std::vector<int>{}), 0u);

    std::unordered_map<std::vector<int>, int, ListComparer<int>, ListComparer<int>> byList;
    byList[{1, 2}] = 1;
    byList[{2, 1}] = 2;
    EXPECT_EQ(byList.size(), 2u);

    std::unordered_set<String_Int_Key, String_Int_Comparer, String_Int_Comparer> keys;
    keys.insert({"ui", 1});
    keys.insert({"ui", 1});
    keys.insert({"UI", 1});
    keys.insert({"ui", 2});
    EXPECT_EQ(keys.size(), 3u);
}

TEST_F(CollectionsTest, ADictionaryRoundTripsThroughItsPairsAndDocuments) {
    SerializableDictionary<std::string, int> stored;
    stored["b"] = 2;
    stored["a"] = 1;
    stored.OnBeforeSerialize();
    SerializableDictionary<std::string, int> loaded;
    loaded["stale"] = 0;
    loaded.data = stored.data;
    loaded.OnAfterDeserialize();
    EXPECT_THAT(loaded.data, IsEmpty());
    EXPECT_THAT(std::vector(loaded.begin(), loaded.end()),
                ElementsAre(std::pair<const std::string, int>("b", 2), std::pair<const std::string, int>("a", 1)));

    types.Add<Table>();
    const auto bundle = MakeBundle(
        "tables", {{"costs.asset", R"({"type": "Tests.Table", "costs": {"data": [{"Key": "sword", "Value": 30},
                                                                               {"Key": "bow", "Value": 12}]}})"},
                   {"twice.asset", R"({"type": "Tests.Table", "costs": {"data": [{"Key": "x", "Value": 1},
                                                                               {"Key": "x", "Value": 2}]}})"}});
    const auto table = bundle->LoadAsset<Table>("costs.asset");
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->costs.Find("sword"), 30);
    EXPECT_EQ(table->costs.begin()->first, "sword");
    EXPECT_THAT(table->costs.data, IsEmpty());
    EXPECT_FALSE(bundle->LoadAsset<Table>("twice.asset"));
    EXPECT_EQ(TakeLogs("same key"), 1);
}

}  // namespace
}  // namespace Corvane
