/*
 * Tests a text that counts towards a number and an input limit that weighs wide characters more
 * than narrow ones. The counting tests start a tween on the fixture's text, then read the text
 * partway and after the duration has run out. The limit test builds a new field for every input
 * and trims it by a direct call, so no frames are needed there.
 */
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/text/TextExtensions.h"
#include "ui/widgets/text/TextInputLimitChar.h"

namespace Game {
namespace {

class TextUtilitiesTest : public Testing::EngineTest {
protected:
    TextUtilitiesTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        text = Engine::GameObject::Create("gold")->AddComponent<Engine::TextGraphic>();
    }

    /// What the limit keeps of a typed text.
    std::string Kept(const std::string& typed) {
        const auto object = Engine::GameObject::Create("name");
        const auto field = object->AddComponent<Engine::InputField>();
        const auto limit = object->AddComponent<TextInputLimitChar>();
        EXPECT_EQ(field->characterLimit, 12);
        field->SetTextWithoutNotify(typed);
        limit->TrimContent();
        return field->GetText();
    }

    Engine::Ref<Engine::TextGraphic> text;
};

TEST_F(TextUtilitiesTest, ANumberCountsUpAndEndsOnItsTarget) {
    int completed = 0;
    TextExtensions::DoNumberTo(text, 0, 100, 1.0f, [&] { ++completed; });
    runtime.StepFrames(10);
    // Ten frames of 0.02 s are 0.2 s into a count of one second. Only the open range is checked,
    // so the test does not depend on the curve the count follows.
    const long partway = std::stol(text->GetText());
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 100);
    // This brings the run to 1.4 s, past the end, so a callback that fired again on later frames
    // would show in the count.
    runtime.StepFrames(60);
    EXPECT_EQ(text->GetText(), "100");
    EXPECT_EQ(completed, 1);
    // Scripts call it on the text.
    EXPECT_EQ(RunLua("local t = Engine.GameObject('coins'):AddComponent(Engine.Text)\n"
                     "local done = false\n"
                     "t:DoNumberTo(1, 20, 0, function() done = true end)\n"
                     "return t.text .. tostring(done)"),
              "20true");
}

TEST_F(TextUtilitiesTest, CountsAcrossTheWhole64BitRangeAndWithoutTimeEndAtOnce) {
    // The distance is 2^64 - 1, more than a signed 64-bit integer holds, so a plain subtraction of
    // the ends would overflow. The end value is demanding too: as a double, INT64_MAX rounds up to
    // 2^63, which is out of range.
    TextExtensions::DoNumberTo(text, INT64_MIN, INT64_MAX, 1.0f, nullptr);
    runtime.StepFrames(10);
    const std::string partway = text->GetText();
    EXPECT_NE(partway, std::to_string(INT64_MIN));
    runtime.StepFrames(60);
    EXPECT_EQ(text->GetText(), std::to_string(INT64_MAX));

    // NaN is in the list because every ordered comparison with it is false, so a check such as
    // duration <= 0 alone would let it through. The target lies below the start, which covers
    // counting down as well.
    for (const float duration : {0.0f, -1.0f, NAN, INFINITY}) {
        int completed = 0;
        const auto tween = TextExtensions::DoNumberTo(text, 5, -7, duration, [&] { ++completed; });
        EXPECT_EQ(text->GetText(), "-7");
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween->IsActive());
    }

    // A text that goes first is no longer written.
    TextExtensions::DoNumberTo(text, 0, 9, 0.1f, nullptr);
    // The object goes before the first frame of a 0.1 s count, and the ten frames run past the
    // count's end at 0.2 s. There is no value to compare: the test holds if the steps run through.
    Engine::DestroyImmediate(&text->GetGameObject());
    runtime.StepFrames(10);
}

TEST_F(TextUtilitiesTest, AFieldHoldsSixWideOrNineNarrowCharacters) {
    // The cases agree with a budget of 18 where a wide character costs 3 and a narrow one 2. Four
    // wide and three narrow cost 12 + 6 = 18 and fit, and a fourth narrow one makes 20 and is cut.
    // A surrogate pair costs 6: after four wide characters it reaches 18 and stays, after five it
    // would reach 21 and goes.
    for (const auto& [typed, kept] : std::vector<std::pair<std::string, std::string>>{
             {"abcdefghi", "abcdefghi"},
             {"abcdefghij", "abcdefghi"},
             {"一二三四五六", "一二三四五六"},
             {"一二三四五六七", "一二三四五六"},
             {"一二三四abc", "一二三四abc"},
             {"一二三四abcd", "一二三四abc"},
             // A pair of surrogates counts two and goes whole: the fifth and sixth units do not fit.
             {"一二三四五\xF0\x9F\x98\x80", "一二三四五"},
             {"一二三四\xF0\x9F\x98\x80", "一二三四\xF0\x9F\x98\x80"},
         }) {
        EXPECT_EQ(Kept(typed), kept) << typed;
    }
}

}  // namespace
}  // namespace Game
