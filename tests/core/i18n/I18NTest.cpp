/*
 * Tests the I18N front end: choosing a language, loading its catalogue, notifying listeners and
 * updating captions. The fixture installs a loader that loads nothing and stores the request with
 * its callback in pending. A test then plays the loader's part by calling the callback with a
 * compiled catalogue, or with null for a failed load. This lets it decide when loads finish and in
 * which order.
 */
#include "core/i18n/I18N.h"
#include "engine/device/Settings.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"
#include "support/Process.h"

namespace Corvane {
namespace {

/// Shows its translation in `shown`.
class Caption final : public Translatable {
public:
    void TranslateText() override { shown = GetText(); }
    std::string shown;
};

class I18NTest : public Testing::EngineTest {
protected:
    I18NTest() {
        RegisterI18NTypes(types);
        I18N::SetCatalogLoader([this](const AssetID& asset, std::function<void(Engine::Ref<Engine::TextAsset>)> done) {
            pending.emplace_back(asset, std::move(done));
        });
    }

    /// A catalogue that translates "Hello" as `hello`, compiled by msgfmt.
    Engine::Ref<Engine::TextAsset> Catalogue(std::string_view hello) {
        // The same file names are used on each call, so the bytes are read into the asset before
        // another call overwrites them.
        folder.Write("m.po", fmt::format("msgid \"Hello\"\nmsgstr \"{}\"\n", hello));
        const auto result = Testing::Process::Run({"msgfmt", "-o", folder / "m.mo", folder / "m.po"});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        auto asset = Engine::Create<Engine::TextAsset>();
        asset->bytes = Engine::Files::ReadBytes(folder / "m.mo");
        return asset;
    }

    void UseTable(std::vector<I18NCatalog::CatalogEntry> entries) {
        auto table = Engine::Create<I18NCatalog>();
        table->entries = std::move(entries);
        I18N::SetCatalog(table);
    }

    std::vector<std::pair<AssetID, std::function<void(Engine::Ref<Engine::TextAsset>)>>> pending;
};

TEST_F(I18NTest, WithoutACatalogueSourceTextsComeBackFilledIn) {
    EXPECT_EQ(I18N::GetString("Hello"), "Hello");
    // With no catalogue the singular source comes back whatever the number is: "3 coin" here, and
    // 'a' for 2 in the script below. The number 3.0 prints without decimals and true prints as
    // "True".
    EXPECT_EQ(I18N::GetPluralString("{0} coin", "{0} coins", 3, {3.0}), "3 coin");
    EXPECT_EQ(I18N::GetParticularString("menu", "{0} and {1}", {std::string("a"), true}), "a and True");
    EXPECT_EQ(
        RunLua("return Corvane.I18N.GetString('{0}/{1}', {1.5, 'x'}) .. Corvane.I18N.GetPluralString('a', 'b', 2)"),
        "1.5/xa");
}

TEST_F(I18NTest, TheLanguageIsTheDevicesUntilSetAndAnEqualValueChangesNothing) {
    Engine::Settings::Set(std::string(I18N::kSystemLanguageSetting), "German");
    int changes = 0;
    I18N::ListenLanguageChanged([&] { ++changes; });

    EXPECT_EQ(I18N::Language(), SystemLanguage::German);
    // The language already equals the device setting, so no listener is called.
    I18N::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(RunLua("return Corvane.I18N.Language"), "15");
}

TEST_F(I18NTest, OnlyTheLastLanguagesCatalogueBecomesActive) {
    UseTable({{SystemLanguage::French, AssetID("lang", "fr.mo")}, {SystemLanguage::German, AssetID("lang", "de.mo")}});
    std::vector<std::string> heard;
    // The listener translates inside the notice, which shows that the new catalogue is already
    // active when listeners are called.
    I18N::ListenLanguageChanged([&] { heard.push_back(I18N::GetString("Hello")); });

    I18N::SetLanguage(SystemLanguage::French);
    I18N::SetLanguage(SystemLanguage::German);
    ASSERT_EQ(pending.size(), 2u);
    // German was asked for last but finishes first. The French result that arrives afterwards is
    // dropped and causes no notice.
    pending[1].second(Catalogue("Hallo"));
    pending[0].second(Catalogue("Bonjour"));

    EXPECT_EQ(heard, std::vector<std::string>{"Hallo"});
    EXPECT_EQ(I18N::GetString("Hello"), "Hallo");
}

TEST_F(I18NTest, ProblemsWithTheTableAreLoggedAndListenersStillHear) {
    int changes = 0;
    I18N::ListenLanguageChanged([&] { ++changes; });
    // Placed between the two counting listeners, so the later one is heard only if the exception
    // does not end the walk.
    const int64_t failing = I18N::ListenLanguageChanged([] { throw Engine::Error("listener broke"); });
    I18N::ListenLanguageChanged([&] { ++changes; });

    I18N::SetLanguage(SystemLanguage::French);
    EXPECT_EQ(TakeLogs("Can not find i18n catalog."), 1);
    EXPECT_EQ(TakeLogs("listener broke"), 1);

    // English is in the table with an empty asset, while Japanese is missing from it altogether.
    UseTable({{SystemLanguage::English, AssetID()}, {SystemLanguage::Korean, AssetID("lang", "ko.mo")}});
    I18N::LoadMO(Catalogue("Hi")->bytes);
    I18N::UnlistenLanguageChanged(failing);
    I18N::SetLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(TakeLogs("Can not find the language Japanese in catalog table."), 1);
    // A language missing from the table leaves the loaded catalogue in use.
    EXPECT_EQ(I18N::GetString("Hello"), "Hi");

    I18N::SetLanguage(SystemLanguage::English);
    // The entry with the empty asset drops the catalogue, so source texts return at once, with no
    // load to finish.
    EXPECT_EQ(I18N::GetString("Hello"), "Hello");

    I18N::SetLanguage(SystemLanguage::Korean);
    pending.back().second(nullptr);
    EXPECT_EQ(TakeLogs("Load catalog table lang: ko.mo failed."), 1);
    // Four language changes reach two counting listeners each, also when the table or the load
    // fails. LoadMO adds nothing to the count.
    EXPECT_EQ(changes, 8);
    // Called directly, LoadMO throws on bad data instead of logging it.
    EXPECT_THROW(I18N::LoadMO(Engine::ToBytes("garbage")), Engine::Error);
}

TEST_F(I18NTest, ListenersAddedOrRemovedDuringANoticeFollowTheSchedulersWalk) {
    std::vector<std::string> heard;
    int64_t second = 0;
    bool added = false;
    I18N::ListenLanguageChanged([&] {
        heard.emplace_back("first");
        // Runs in both notices; the second time the listener is already gone, which is accepted.
        I18N::UnlistenLanguageChanged(second);
        // exchange returns the old value, so the extra listener is added in the first notice only.
        if (!std::exchange(added, true)) {
            I18N::ListenLanguageChanged([&] {
                heard.emplace_back("added by first");
                // Added by the one that is last now: heard from the next notice on.
                I18N::ListenLanguageChanged([&] { heard.emplace_back("added by the last"); });
            });
        }
    });
    second = I18N::ListenLanguageChanged([&] { heard.emplace_back("second"); });
    I18N::ListenLanguageChanged([&] { heard.emplace_back("third"); });

    I18N::SetLanguage(SystemLanguage::French);
    // "second" is removed before its turn. "added by first" was added while others still followed,
    // so it is reached in the same walk.
    EXPECT_THAT(heard, testing::ElementsAre("first", "third", "added by first"));

    heard.clear();
    I18N::SetLanguage(SystemLanguage::German);
    // Now "added by first" is not last when it adds: that one is heard at once.
    EXPECT_THAT(heard,
                testing::ElementsAre("first", "third", "added by first", "added by the last", "added by the last"));
    EXPECT_EQ(TakeLogs("Can not find i18n catalog."), 2);
}

TEST_F(I18NTest, ADisabledCaptionKeepsItsTextUntilTheNextChange) {
    UseTable({{SystemLanguage::French, AssetID("lang", "fr.mo")}, {SystemLanguage::German, AssetID("lang", "de.mo")}});
    const auto caption = Engine::GameObject::Create("caption")->AddComponent<Caption>();
    caption->text = "Hello";
    caption->TranslateText();
    I18N::SetLanguage(SystemLanguage::French);
    pending.back().second(Catalogue("Bonjour"));
    // The enabled caption translated itself again when the French catalogue became active, without
    // a call from the test.
    ASSERT_EQ(caption->shown, "Bonjour");

    caption->SetEnabled(false);
    I18N::SetLanguage(SystemLanguage::German);
    pending.back().second(Catalogue("Hallo"));
    caption->SetEnabled(true);

    // German became active while the caption was disabled, and enabling it does not translate by
    // itself, so the French text remains.
    EXPECT_EQ(caption->shown, "Bonjour");
}

}  // namespace
}  // namespace Corvane
