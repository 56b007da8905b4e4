#include <string>
#include <vector>

#include "render/core/quality/QualityBudget.h"
#include "render/core/quality/QualityModule.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class QualityBudgetTest : public Testing::EngineTest {
protected:
    QualityBudgetTest() { RegisterQualityTypes(types); }

    /// Adds a payload whose callbacks note "+name" and "-name".
    std::shared_ptr<PayloadHandle> Add(int priority, int cost, const std::string& name) {
        return budget.AddPayload(
            priority, cost, [this, name] { calls.push_back("+" + name); },
            [this, name] { calls.push_back("-" + name); });
    }

    std::vector<std::string> Taken() { return std::exchange(calls, {}); }

    QualityBudget budget{10};
    std::vector<std::string> calls;
};

TEST_F(QualityBudgetTest, LowerPrioritiesGiveWayOldestFirst) {
    Add(1, 4, "a");
    const auto b = Add(1, 4, "b");
    EXPECT_THAT(Taken(), ElementsAre("+a", "+b"));
    EXPECT_EQ(budget.Payload(), 8);

    const auto c = Add(2, 4, "c");
    EXPECT_THAT(Taken(), ElementsAre("-a", "+c"));
    EXPECT_EQ(budget.Payload(), 8);
    EXPECT_TRUE(b->EnableTable());

    Add(1, 1, "d");
    EXPECT_THAT(Taken(), ElementsAre("+d"));
    EXPECT_EQ(budget.Payload(), 9);

    // Equal priorities never displace each other, and a cost equal to the room is refused.
    Add(2, 3, "e");
    EXPECT_THAT(Taken(), ElementsAre("-b", "+e"));
    QualityBudget tight(10);
    bool enabled = false;
    tight.AddPayload(1, 6, nullptr, nullptr);
    const auto refused = tight.AddPayload(
        2, 10, [&] { enabled = true; }, nullptr);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(refused->EnableTable());
    EXPECT_EQ(tight.Payload(), 6);
}

TEST_F(QualityBudgetTest, GrowingTheBudgetStopsAtTheFirstHighestPriorityThatDoesNotFit) {
    budget.SetBudget(0);
    Add(3, 8, "big");
    Add(1, 1, "small");
    EXPECT_THAT(Taken(), ElementsAre("-big", "-small"));

    budget.SetBudget(5);
    EXPECT_THAT(Taken(), IsEmpty());  // "small" would fit, but "big" comes first and does not.
    budget.SetBudget(9);
    EXPECT_THAT(Taken(), ElementsAre("+big", "+small"));
    EXPECT_EQ(budget.Payload(), 9);
    budget.SetBudget(8);
    EXPECT_THAT(Taken(), ElementsAre("-small"));
    EXPECT_EQ(budget.Payload(), 8);
}

TEST_F(QualityBudgetTest, RemovingFreesBudgetWithoutCallingAnythingAndOnlyOnce) {
    const auto a = Add(1, 6, "a");
    Add(1, 6, "b");
    EXPECT_THAT(Taken(), ElementsAre("+a", "-b"));
    budget.RemovePayload(a);
    EXPECT_EQ(budget.Payload(), 0);
    EXPECT_THAT(Taken(), IsEmpty());
    budget.RemovePayload(a);
    QualityBudget other(10);
    other.RemovePayload(Add(1, 1, "c"));
    EXPECT_EQ(budget.Payload(), 1);
    budget.SetBudget(10);
    EXPECT_THAT(Taken(), ElementsAre("+c", "+b"));
    EXPECT_EQ(budget.Payload(), 7);
}

TEST_F(QualityBudgetTest, CallbacksThatRemoveOrRebudgetInMidMoveKeepTheTotalsRight) {
    std::shared_ptr<PayloadHandle> victim;
    budget.AddPayload(1, 3, nullptr, [&] { budget.RemovePayload(victim); });
    victim = budget.AddPayload(1, 3, nullptr, nullptr);
    budget.AddPayload(1, 2, nullptr, [&] { budget.SetBudget(0); });
    budget.SetBudget(5);
    // Switching off the first removes the second; nothing else needs to go.
    EXPECT_EQ(budget.Payload(), 2);
    budget.SetBudget(1);
    // The last one's callback drops the budget to 0 from inside the move.
    EXPECT_EQ(budget.Budget(), 0);
    EXPECT_EQ(budget.Payload(), 0);
    budget.SetBudget(10);
    EXPECT_EQ(budget.Payload(), 5);
}

TEST_F(QualityBudgetTest, AFailingCallbackIsLoggedAndTheItemStaysWhereItWent) {
    const auto handle = budget.AddPayload(1, 20, nullptr, [] { throw std::runtime_error("boom"); });
    EXPECT_FALSE(handle->EnableTable());
    EXPECT_EQ(TakeLogs("boom"), 1);
    budget.SetBudget(20);
    EXPECT_TRUE(handle->EnableTable());
    EXPECT_EQ(budget.Payload(), 20);
}

TEST_F(QualityBudgetTest, ScriptsDriveItAsAGlobal) {
    EXPECT_EQ(RunLua(R"(
        local log = {}
        local budget = QualityBudget(10)
        local h = budget:AddPayload(1, 8, function() log[#log + 1] = "on" end, function() log[#log + 1] = "off" end)
        budget:SetBudget(4)
        budget:SetBudget(8)
        return table.concat(log, ",") .. " " .. budget.Payload .. " " .. tostring(h.EnableTable)
    )"),
              "on,off,on 8 true");
}

}  // namespace
}  // namespace SrpEngine
