/*
 * Exercises the helpers for lists, arrays, dictionaries and bracketed text on small inputs whose
 * results can be worked out by hand. Random helpers are checked by what must hold for any outcome:
 * the same elements, and nothing moved outside the range. Invalid input shows up as an exception,
 * as -1 or as an empty string with a logged message, depending on the helper.
 */
#include <map>
#include <numeric>

#include "core/collections/ArrayExtensions.h"
#include "core/collections/DictionaryExtensions.h"
#include "core/collections/MiscUtilities.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Game::MiscUtilities;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// Gives 0, 1, ... count - 1, so each value equals its index and a moved element is easy to see.
std::vector<int> Numbers(int count) {
    std::vector<int> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

class CollectionHelpersTest : public Testing::EngineTest {};

TEST_F(CollectionHelpersTest, ShufflesKeepTheElementsAndPartialOnesStayInTheirRange) {
    std::vector<int> array = Numbers(20);
    ArrayExtensions::Shuffle(std::span<int>(array));
    EXPECT_THAT(array, UnorderedElementsAreArray(Numbers(20)));
    EXPECT_NE(array, Numbers(20));
    std::vector<int> list = Numbers(20);
    MiscUtilities::Shuffle(list);
    EXPECT_THAT(list, UnorderedElementsAreArray(Numbers(20)));
    EXPECT_NE(list, Numbers(20));

    // Four elements have only 24 orders, so a single shuffle may well leave them as they were.
    // Across 20 rounds at least one has to differ.
    bool moved = false;
    for (int round = 0; round < 20; ++round) {
        std::vector<int> partial = Numbers(10);
        // Both ends belong to the range: indices 2 to 5 may move, four elements in all.
        MiscUtilities::PartialShuffle(partial, 2, 5);
        EXPECT_THAT(std::vector(partial.begin(), partial.begin() + 2), ElementsAre(0, 1));
        EXPECT_THAT(std::vector(partial.begin() + 2, partial.begin() + 6), UnorderedElementsAreArray({2, 3, 4, 5}));
        EXPECT_THAT(std::vector(partial.begin() + 6, partial.end()), ElementsAre(6, 7, 8, 9));
        moved |= partial != Numbers(10);
    }
    EXPECT_TRUE(moved);
    std::vector<int> untouched = Numbers(10);
    // A range of one element has nothing to exchange.
    MiscUtilities::PartialShuffle(untouched, 3, 3);
    EXPECT_EQ(untouched, Numbers(10));
}

TEST_F(CollectionHelpersTest, ListHelpersSortFindSwapAndDropDuplicates) {
    std::vector<int> list = {5, 4, 3, 2, 1};
    // The end index is included here too: 4, 3, 2 at indices 1 to 3 become 2, 3, 4, and the outer
    // 5 and 1 stay.
    MiscUtilities::PartialSort(list, 1, 3);
    EXPECT_THAT(list, ElementsAre(5, 2, 3, 4, 1));
    MiscUtilities::Swap(list, 0, 4);
    EXPECT_THAT(list, ElementsAre(1, 2, 3, 4, 5));
    // Five elements end at index 4, so index 5 is refused with an exception.
    EXPECT_THROW(MiscUtilities::Swap(list, 0, 5), Engine::Error);

    const std::vector<std::string> names = {"a", "b", "a"};
    EXPECT_EQ(MiscUtilities::FindIndex(names, std::string("a")), 0);
    EXPECT_EQ(MiscUtilities::FindIndex(names, std::string("z")), -1);

    // The first occurrence of a value stays and the order is kept: 3, 1, 3, 2, 1 becomes 3, 1, 2.
    // The array form returns a new list, the list form changes its argument.
    const std::vector<int> repeated = {3, 1, 3, 2, 1};
    EXPECT_THAT(ArrayExtensions::RemoveDuplicate(std::span(repeated)), ElementsAre(3, 1, 2));
    std::vector<int> inPlace = repeated;
    ListExtensions::RemoveDuplicate(inPlace);
    EXPECT_THAT(inPlace, ElementsAre(3, 1, 2));
}

TEST_F(CollectionHelpersTest, CastKeepsOnlyElementsOfTheTargetType) {
    const auto object = Engine::GameObject::Create("holder");
    const std::vector<Engine::Ref<Engine::Component>> components = {&object->GetTransform(), nullptr};
    const auto transforms = ArrayExtensions::Cast<Engine::Transform>(std::span(components));
    // The result has one slot for each input element: a null stays null, and below, an element of
    // another type becomes null instead of being left out.
    EXPECT_THAT(transforms,
                ElementsAre(Engine::Ref<Engine::Transform>(&object->GetTransform()), Engine::Ref<Engine::Transform>()));
    const auto none = ArrayExtensions::Cast<Engine::GameObject>(std::span(components));
    EXPECT_FALSE(none[0]);
}

TEST_F(CollectionHelpersTest, RemoveAllSweepsAnyDictionaryAlsoFromInsideAFilter) {
    std::map<std::string, int> costs = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    Engine::OrderedMap<std::string, int> inner;
    inner["x"] = 1;
    inner["y"] = 2;
    // The filter itself sweeps a second dictionary, which must not disturb the outer sweep. "x"
    // goes at the first call and later calls find nothing more, while the outer sweep drops the
    // even costs of "b" and "d".
    DictionaryExtensions::RemoveAll(costs, [&](const std::string&, int cost) {
        DictionaryExtensions::RemoveAll(inner, [](const std::string& key, int) { return key == "x"; });
        return cost % 2 == 0;
    });

    EXPECT_THAT(costs,
                ElementsAre(std::pair<const std::string, int>("a", 1), std::pair<const std::string, int>("c", 3)));
    EXPECT_EQ(inner.size(), 1u);
    EXPECT_TRUE(inner.Contains("y"));
}

TEST_F(CollectionHelpersTest, BracketsAreMatchedAcrossNesting) {
    // The depth goes 1, 2, 1, 0 and the text ends at the bracket that brings it back to 0. Both
    // outer brackets are part of the result, the trailing "d" is not.
    EXPECT_EQ(MiscUtilities::GetContentInBracket("k={a{b}c}d", "k=", '{', '}'), "{a{b}c}");
    EXPECT_EQ(MiscUtilities::GetContentInBracket("x={1} k=(f(a)(b)) y", "k=", '(', ')'), "(f(a)(b))");

    const std::vector<std::tuple<std::string, std::string, std::string>> failures = {
        {"k={a{b}c", "k=", "Broken pair found for { and }!"},
        {"a={b}", "k=", "Unable to find header in content!"},
        {"k=abc", "k=", "Unable to find begin char after header!"},
    };
    for (const auto& [content, header, error] : failures) {
        EXPECT_EQ(MiscUtilities::GetContentInBracket(content, header, '{', '}'), "");
        EXPECT_EQ(TakeLogs("[MiscUtilities.GetContentInBracket] " + error), 1) << content;
    }
    // With one character for both ends, the second "|" does not close the first, and the search
    // ends as a broken pair.
    EXPECT_EQ(MiscUtilities::GetContentInBracket("k=|a|", "k=", '|', '|'), "");
    EXPECT_EQ(TakeLogs("Broken pair found for | and |!"), 1);
}

}  // namespace
}  // namespace Corvane
