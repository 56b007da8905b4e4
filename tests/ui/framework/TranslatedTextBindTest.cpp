/*
 * Puts a text, a variable bind and a translated text on one object and checks that the translated
 * string ends up as the bind's format, so the label shows the string with the variable filled in.
 */
#include "assets/text/TranslatedTextModule.h"
#include "core/i18n/I18N.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/BindTest.h"
#include "ui/framework/variables/UIVariableBindText.h"

namespace Corvane {
namespace {

class TranslatedTextBindTest : public Testing::BindTest {
protected:
    TranslatedTextBindTest() {
        RegisterI18NTypes(types);
        RegisterTranslatedTextTypes(types);
    }
};

TEST_F(TranslatedTextBindTest, ATranslatedTextBecomesTheFormatOfItsBinding) {
    const auto root = Screen(R"({"name": "coins", "type": 1, "integerValue": 3})",
                             R"({"name": "purse", "components": [{"type": "Engine.Text"},
                                 {"type": "Corvane.UIVariableBindText", "paramBinds": ["coins"]},
                                 {"type": "Corvane.TextI18N", "text": "{0} coins"}]})");

    EXPECT_EQ(On<UIVariableBindText>(root, "purse")->Format(), "{0} coins");
    EXPECT_EQ(On<Engine::TextGraphic>(root, "purse")->GetText(), "3 coins");
    // No frame is stepped before the next check, so the new value has to reach the label within
    // this call.
    table->FindVariable("coins")->SetInteger(4);
    EXPECT_EQ(On<Engine::TextGraphic>(root, "purse")->GetText(), "4 coins");
}

}  // namespace
}  // namespace Corvane
