/*
 * Checks where a translated text puts its string and which font its label ends up with. The
 * component writes to the label, or to a format target on the same object when there is one, and
 * asks the font pool for the font that its table lists for the current language. The tests cover
 * the string's two destinations, fonts that are missing or fail to load, and a font that arrives
 * after the language has changed.
 */
#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "assets/text/TextI18N.h"
#include "assets/text/TranslatedTextModule.h"
#include "engine/device/Settings.h"
#include "engine/ui/UiModule.h"

namespace Corvane {
namespace {

/// Stands for a UI binding that fills values into the format it is given.
class FormatProbe final : public Engine::Component, public TextFormatTarget {
public:
    static void Describe(Engine::TypeBuilder<FormatProbe>& type) {
        type.Named("FormatProbe").Base<Engine::Component>();
    }

    // Only stores the value, so a test can see what was handed over while the label stays
    // untouched.
    void SetFormat(const std::string& value) override { format = value; }

    std::string format;
};

/// "units" holds a font and a text that is none.
class TextI18NTest : public BundleTestBase {
protected:
    TextI18NTest() {
        // Pins the language, so the results do not depend on the machine's own.
        Engine::Settings::Set(std::string(I18N::kSystemLanguageSetting), "English");
        RegisterAssetPoolTypes(types);
        // "note.txt" is stored as a text asset and "title.asset" as a font document, so the first
        // can be found but not used as a font.
        bundles.Add("units", {{"note.txt", "not a font"}, {"title.asset", R"({"type": "Engine.Font"})"}});
        Package({"shared", "fx", "ui/main", "units"});
        Start();
        Engine::RegisterUiTypes(types);
        RegisterI18NTypes(types);
        RegisterTranslatedTextTypes(types);
        types.Add<FormatProbe>();
    }

    /// A text object with the translated text added last, as a template would have it.
    Engine::Ref<TextI18N> Translated(bool withProbe, Engine::Ref<I18NFont> font = nullptr) {
        const Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create("Label");
        text = object->AddComponent<Engine::TextGraphic>();
        text->SetText("untranslated");
        if (withProbe) {
            // Added ahead of the translated text, which looks for its target while it is being
            // added.
            probe = object->AddComponent<FormatProbe>();
        }
        // The callback fills the fields before the component first uses them: the tests read the
        // label right after this call, without stepping a frame.
        return object->AddComponent<TextI18N>([&](TextI18N& added) {
            added.text = "Hello {0}";
            added.font = font;
        });
    }

    // Each call of Translated replaces the label; the probe is replaced only when one is asked
    // for.
    Engine::Ref<Engine::TextGraphic> text;
    Engine::Ref<FormatProbe> probe;
};

TEST_F(TextI18NTest, PutsTheTextOnTheLabelOrIntoTheBindingsFormat) {
    Translated(false);
    EXPECT_EQ(text->GetText(), "Hello {0}");

    Translated(true);
    EXPECT_EQ(probe->format, "Hello {0}");
    // With a format target present the string goes there alone, since the binding is to fill in
    // "{0}" before anything is shown.
    EXPECT_EQ(text->GetText(), "untranslated");
}

TEST_F(TextI18NTest, AMissingOrFailedFontKeepsAUsableFont) {
    const Engine::Ref<I18NFont> table = Engine::Create<I18NFont>();
    // Listed for the language in force, so the lookup succeeds and it is the load that fails.
    table->entries.push_back({I18N::Language(), AssetID("units", "note.txt")});
    const Engine::Ref<Engine::Font> before = Engine::Create<Engine::Font>();

    const Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create("Label");
    text = object->AddComponent<Engine::TextGraphic>();
    // A font of its own, distinct from the default, shows whether the failed load changed
    // anything.
    text->SetFont(before);
    text->SetText("untranslated");
    object->AddComponent<TextI18N>([&](TextI18N& added) {
        added.text = "Hello {0}";
        added.font = table;
    });
    runtime.StepFrames(3);
    EXPECT_EQ(text->GetFont(), before.Get()) << "a load that fails leaves the font as it was";
    EXPECT_EQ(text->GetText(), "Hello {0}") << "and the text is translated all the same";
    EXPECT_EQ(TakeLogs("is not a Font"), 1);

    // An empty table is the other case: with no font to load, the label gets the default at once,
    // without a frame being stepped.
    const Engine::Ref<I18NFont> none = Engine::Create<I18NFont>();
    Translated(false, none);
    EXPECT_EQ(text->GetFont(), Engine::Font::Default());
    EXPECT_EQ(TakeLogs("The text Label can not find font for language: "), 1);
}

TEST_F(TextI18NTest, AFontThatArrivesAfterTheLanguageChangedIsGivenBack) {
    const Engine::Ref<I18NFont> table = Engine::Create<I18NFont>();
    // Only English has a font, so switching to French leaves the label without an entry.
    table->entries.push_back({SystemLanguage::English, AssetID("units", "title.asset")});
    const auto label = [&] {
        const Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create("Label");
        const Engine::Ref<Engine::TextGraphic> shown = object->AddComponent<Engine::TextGraphic>();
        object->AddComponent<TextI18N>([&](TextI18N& added) { added.font = table; });
        return shown;
    };

    const auto late = label();
    // No frame has been stepped since the label was made, so its English font is still on the way
    // when the language changes.
    I18N::SetLanguage(SystemLanguage::French);
    const AssetID title("units", "title.asset");
    ASSERT_TRUE(StepUntil([&] {
        const auto entry = FontPool::Instance().FindEntry(title);
        return entry && entry->HasLoaded();
    }));
    // One more frame after the load lets the component receive the font and return it.
    runtime.StepFrame();
    // The entry is still there with a count of 0: the use was taken for the label and handed back,
    // not leaked.
    EXPECT_EQ(FontPool::Instance().FindEntry(title)->ReferenceCount(), 0) << "the late font went back at once";
    EXPECT_EQ(late->GetFont(), Engine::Font::Default()) << "the French text keeps the fallback it took";
    TakeLogs("can not find font for language: French");
    TakeLogs("Can not find i18n catalog.");

    I18N::SetLanguage(SystemLanguage::English);
    // Made after the switch back to English, this label must get the font the normal way, which
    // shows that the returned entry is still usable.
    const auto settled = label();
    ASSERT_TRUE(StepUntil([&] { return settled->GetFont() != Engine::Font::Default(); }));
    // The font takes its name from the file, "title.asset" without the extension.
    EXPECT_EQ(settled->GetFont()->Name(), "title");
    TakeLogs("Can not find i18n catalog.");
}

}  // namespace
}  // namespace Corvane
