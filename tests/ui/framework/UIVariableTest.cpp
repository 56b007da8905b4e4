/*
 * Checks variables from a single write up to whole screens: which event a write raises, how values
 * convert to the declared type, which table binds which component, and who keeps whom alive. The
 * first tests use variables without a table. The later ones spawn JSON trees in which a table
 * binds the components below it, and CountingBind records how often it was bound and notified. The
 * last test writes through Lua and sees the same conversions.
 */
#include <cmath>

#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/variables/UIVariableBind.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

/// A bind that counts what its variable tells it.
class CountingBind final : public UIVariableBind {
public:
    // Gives the type the name that the JSON below uses and lets variableName be filled from it.
    // The other fields are not described and keep their starting values.
    static void Describe(Engine::TypeBuilder<CountingBind>& type) {
        type.Named("Testing.CountingBind").Base<UIVariableBind>();
        type.Stored<&CountingBind::variableName>("variableName");
    }

    std::string variableName;
    // A strong reference, unlike what the binds hold by themselves, so a test that waits for the
    // variable to expire has to reset this first.
    std::shared_ptr<UIVariable> variable;
    // Counts the calls of BindVariables, so a value above 1 would mean that the component was
    // bound twice.
    int binds = 0;
    int notices = 0;

private:
    void BindVariables() override {
        ++binds;
        // The handler gets the bind as an argument and captures nothing, so it holds no pointer of
        // its own that could outlive the component. The cast is right because the handler is
        // registered for this very object.
        variable = Bind(variableName, [](UIVariableBind& self) { ++static_cast<CountingBind&>(self).notices; });
    }
};

class UIVariableTest : public Testing::EngineTest {
protected:
    UIVariableTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        types.Add<CountingBind>();
    }

    // Makes a variable that belongs to no table. The type is set directly, which raises no event
    // and leaves the values at their defaults.
    static std::shared_ptr<UIVariable> Variable(UIVariableType type) {
        auto variable = std::make_shared<UIVariable>();
        variable->type = type;
        return variable;
    }

    // The path may go through several children, as in "panel/inner". The child must exist, since
    // the result of Find is used unchecked.
    static Ref<CountingBind> BindAt(const Ref<GameObject>& root, const std::string& path) {
        return root->GetTransform().Find(path)->GetGameObject().GetComponent<CountingBind>();
    }
};

TEST_F(UIVariableTest, WritesRaiseOnlyForChangesAndTheirOwnEvent) {
    const auto variable = Variable(UIVariableType::Float);
    int changed = 0;
    int initialized = 0;
    variable->OnValueChanged.Add([&] { ++changed; });
    variable->OnValueInitialized.Add([&] { ++initialized; });

    variable->SetFloat(2.5f);
    // The same value again raises nothing, and InitFloat on the next line raises only its own
    // event, so each counter ends at 1.
    variable->SetFloat(2.5f);
    variable->InitFloat(3.0f);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(initialized, 1);
    // Raises the change event although the value is the same.
    variable->TriggerValueChanged();
    EXPECT_EQ(changed, 2);
    // NaN is not equal even to itself, so both writes count as changes and the counter goes from 2
    // to 4.
    variable->SetFloat(NAN);
    variable->SetFloat(NAN);
    EXPECT_EQ(changed, 4);

    // Assets compare by names only, and are written whatever the type.
    variable->SetAsset(AssetID("ui", "icon"));
    AssetID sameNames("ui", "icon");
    sameNames.assetGUID = "another";
    variable->SetAsset(sameNames);
    // Only the first of the two writes counted. The second was dropped whole, so the stored GUID
    // is still the empty one and not "another".
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(variable->GetAsset().assetGUID, "");
    variable->ResetAsset();
    EXPECT_TRUE(variable->GetAsset().IsEmpty());

    // GetInteger returns the low 32 bits, so 2^32 + 5 reads as 5.
    variable->SetInteger((int64_t{1} << 32) + 5);
    EXPECT_EQ(variable->GetInteger(), 5);
}

TEST_F(UIVariableTest, SetValueConvertsToTheDeclaredType) {
    struct Case {
        UIVariableType type;
        std::function<void(UIVariable&)> write;
        // Looks at the stored field itself, so a conversion in a getter can not hide a wrong
        // write.
        std::function<bool(const UIVariable&)> holds;
    };
    // The edges of each conversion: 0.4 is true although it would truncate to 0, while 1e-45, a
    // float just above zero, counts as zero. Fractions are cut towards zero, so 2.9 gives 2 and
    // -2.9 gives -2. Text is read as a boolean without regard to case or outer spaces, and an
    // Asset variable takes no integer at all.
    const Case cases[] = {
        {UIVariableType::Integer, [](UIVariable& v) { v.SetValue(true); }, [](auto& v) { return v.integerValue == 1; }},
        {UIVariableType::Boolean, [](UIVariable& v) { v.SetValue(0.4f); }, [](auto& v) { return v.booleanValue; }},
        {UIVariableType::Boolean, [](UIVariable& v) { v.SetValue(1e-45f); }, [](auto& v) { return !v.booleanValue; }},
        {UIVariableType::Integer, [](UIVariable& v) { v.SetValue(2.9f); }, [](auto& v) { return v.integerValue == 2; }},
        {UIVariableType::Integer, [](UIVariable& v) { v.SetValue(-2.9f); },
         [](auto& v) { return v.integerValue == -2; }},
        {UIVariableType::String, [](UIVariable& v) { v.SetValue(false); },
         [](auto& v) { return v.stringValue == "False"; }},
        {UIVariableType::String, [](UIVariable& v) { v.SetValue(int64_t{-12}); },
         [](auto& v) { return v.stringValue == "-12"; }},
        {UIVariableType::String, [](UIVariable& v) { v.SetValue(0.1f); },
         [](auto& v) { return v.stringValue == "0.1"; }},
        {UIVariableType::Boolean, [](UIVariable& v) { v.SetValue(std::string(" TRUE ")); },
         [](auto& v) { return v.booleanValue; }},
        {UIVariableType::Float, [](UIVariable& v) { v.SetValue(std::string("1.5")); },
         [](auto& v) { return v.floatValue == 1.5f; }},
        {UIVariableType::Asset, [](UIVariable& v) { v.SetValue(int64_t{7}); },
         [](auto& v) { return v.integerValue == 0; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto variable = Variable(cases[i].type);
        cases[i].write(*variable);
        // The cases have no names, so the index tells which of them failed.
        EXPECT_TRUE(cases[i].holds(*variable)) << "case " << i;
    }

    // Text that does not read as the type reaches the caller, and the value stays.
    const auto number = Variable(UIVariableType::Integer);
    // A value other than the default, so that a reset to 0 would be told from a value left alone.
    number->integerValue = 4;
    EXPECT_THROW(number->SetValue(std::string("four")), std::exception);
    EXPECT_EQ(number->integerValue, 4);
}

TEST_F(UIVariableTest, ATableBindsItsSubtreeOnceAndNestedTablesTheirOwn) {
    // One tree for all the binding rules: a name used twice, a bind on an inactive object, a bind
    // whose variable does not exist, and a second table inside the first with a bind of its own.
    const auto root = Spawn(R"({
        "name": "screen",
        "components": [{"type": "Corvane.UIVariableTable", "variables": [
            {"name": "hp", "type": 1, "integerValue": 5}, {"name": "hp", "type": 1}, {"name": "title", "type": 3}]}],
        "children": [
            {"name": "hidden", "active": false, "components": [{"type": "Testing.CountingBind", "variableName": "hp"}]},
            {"name": "missing", "components": [{"type": "Testing.CountingBind", "variableName": "mana"}]},
            {"name": "panel", "components": [{"type": "Corvane.UIVariableTable", "variables": [
                {"name": "level", "type": 1}]}],
             "children": [{"name": "inner", "components": [{"type": "Testing.CountingBind", "variableName": "level"}]}]}
        ]
    })");
    EXPECT_EQ(TakeLogs("two variables named hp"), 1);
    EXPECT_EQ(TakeLogs("missing can not find a variable mana"), 1);

    const auto hidden = BindAt(root, "hidden");
    // Bound although its object has never been active: the table reaches inactive children as
    // well.
    EXPECT_EQ(hidden->binds, 1);
    ASSERT_TRUE(hidden->variable);
    EXPECT_EQ(hidden->variable->integerValue, 5);  // The first of the two.
    hidden->variable->SetInteger(6);
    EXPECT_EQ(hidden->notices, 1);
    // Activating it later does not bind it again.
    hidden->GetGameObject().SetActive(true);
    EXPECT_EQ(hidden->binds, 1);

    const auto inner = BindAt(root, "panel/inner");
    // The inner bind lies below both tables, yet it is bound once, by the nearer one. The outer
    // table stops where another begins.
    EXPECT_EQ(inner->binds, 1);
    EXPECT_EQ(inner->VariableTable(),
              root->GetTransform().Find("panel")->GetGameObject().GetComponent<UIVariableTable>().Get());
    // "level" is declared only in the panel's table, so finding it also shows which table was
    // asked.
    EXPECT_TRUE(inner->variable);
}

TEST_F(UIVariableTest, BindsAndTablesHoldEachOtherWeakly) {
    const auto root = Spawn(R"({
        "name": "screen",
        "components": [{"type": "Corvane.UIVariableTable", "variables": [{"name": "hp", "type": 1}]}],
        "children": [{"name": "never", "active": false,
                      "components": [{"type": "Testing.CountingBind", "variableName": "hp"}]}]
    })");
    const auto table = root->GetComponent<UIVariableTable>();
    // Holding the variable here keeps it alive, so its handlers can be counted after the bind has
    // gone.
    const std::shared_ptr<UIVariable> hp = table->FindVariable("hp");
    EXPECT_EQ(hp->OnValueChanged.Count(), 1u);

    // A bind that never became active has no destroy callback, and still leaves no handler behind.
    Engine::Destroy(root->GetTransform().Find("never")->GetGameObject());
    // Destroy takes effect with the frame, so the handler count is read only after this step.
    runtime.StepFrame();
    EXPECT_EQ(hp->OnValueChanged.Count(), 0u);
    // A handler left behind would now run on a destroyed bind.
    hp->SetInteger(3);

    // The other way round: the table and its variables go first, and the bind lets go safely.
    const auto second = Spawn(R"({
        "components": [{"type": "Corvane.UIVariableTable", "variables": [{"name": "hp", "type": 1}]},
                       {"type": "Testing.CountingBind", "variableName": "hp"}]
    })");
    const auto bind = second->GetComponent<CountingBind>();
    std::weak_ptr<UIVariable> held = bind->variable;
    // Drops the test class's own strong reference; with it in place the variable would outlive its
    // table and never expire.
    bind->variable.reset();
    // Only the table component goes. The object and the bind on it stay, which gives the order
    // that is wanted: table first, bind second.
    Engine::DestroyImmediate(second->GetComponent<UIVariableTable>());
    runtime.StepFrame();
    EXPECT_TRUE(held.expired());
    // The bind is now taken down with its table already gone, and must manage without it.
    Engine::Destroy(second);
    runtime.StepFrame();
}

TEST_F(UIVariableTest, ScriptsWriteWholeNumbersAsIntegersAndOthersAsFloats) {
    const auto root = Spawn(R"({
        "name": "screen",
        "components": [{"type": "Corvane.UIVariableTable", "variables": [
            {"name": "count", "type": 1}, {"name": "ratio", "type": 2}, {"name": "flag", "type": 0}]}]
    })");
    root->SetName("screen");
    Lua();
    // The script's writes, traced: 7 is stored and seen once, 2.9 is cut to 2 and seen again, the
    // whole number 3 becomes the ratio's float, and the text "true" sets the flag. Joined by
    // spaces, with the name and type of count at the end, this gives the line expected below.
    EXPECT_EQ(RunLua(R"(
        local screen = Engine.GameObject.Find("screen"):GetComponent(Corvane.UIVariableTable)
        local count, ratio, flag = screen:FindVariable("count"), screen:FindVariable("ratio"), screen:FindVariable("flag")
        local seen = 0
        count.OnValueChanged:Add(function() seen = seen + 1 end)
        count:SetValue(7)
        count:SetValue(2.9)
        ratio:SetValue(3)
        flag:SetValue("true")
        return table.concat({count:GetInteger(), seen, ratio:GetFloat(), tostring(flag:GetBoolean()),
                             count.Name, count.Type}, " ")
    )"),
              "2 2 3 true count 1");
}

}  // namespace
}  // namespace Corvane
