/*
 * Keeps the current language and its loaded translations in one shared state, and answers text
 * lookups from it. SetLanguage starts the chain: OnLanguageChanged finds the language's asset in
 * the catalogue table, the loader fetches it, LoadMO parses it, and NotifyChanged tells the
 * listeners, among them enabled Translatable components. The table and the loader must be set
 * before that, because setting them starts no load. A lookup without loaded translations falls
 * back on source text, and arguments are filled in last.
 */
#include "core/i18n/I18N.h"

#include <array>
#include <cmath>

#include "core/logging/LogSystem.h"
#include "core/signals/HandlerChain.h"
#include "engine/base/Format.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Service.h"
#include "engine/device/Settings.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

using namespace Engine;

namespace {

// A name's position is cast to and from SystemLanguage, so the order must be that of the enum's
// values: a name inserted in the middle would shift the languages after it.
constexpr std::array<std::string_view, 43> kLanguageNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

struct I18NState {
    // The parsed translations; Catalog below is the table that tells which asset holds them for a
    // language.
    std::optional<GettextCatalog> catalog;
    // Unknown also means not asked for yet: Language() then looks up the device's language.
    SystemLanguage language = SystemLanguage::Unknown;
    HandlerChain<I18N::Task> onLanguageChanged;
    Ref<I18NCatalog> Catalog;
    I18N::CatalogLoader loader;
};

I18NState& State() {
    return Service<I18NState>();
}

Logger& I18NLogger() {
    return LogSystem::GetLogger("I18N");
}

SystemLanguage DeviceLanguage() {
    const std::string name = Settings::GetText(I18N::kSystemLanguageSetting, "ChineseSimplified");
    for (size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (kLanguageNames[i] == name) {
            return static_cast<SystemLanguage>(i);
        }
    }
    return SystemLanguage::Unknown;
}

FormatArgument ToArgument(const ScriptValue& value) {
    if (const auto* number = value.Get<double>()) {
        // Whole numbers are passed on as integers. 9e15 lies just below 2^53, up to which a double
        // holds every integer exactly. Larger numbers and infinities fail the bound, NaN fails the
        // comparison with itself, and they stay doubles.
        if (std::nearbyint(*number) == *number && std::abs(*number) < 9e15) {
            return static_cast<int64_t>(*number);
        }
        return *number;
    }
    if (const auto* text = value.Get<std::string>()) {
        return *text;
    }
    if (const auto* flag = value.Get<bool>()) {
        return *flag;
    }
    return std::monostate{};
}

std::string Formatted(std::string text, const I18N::Arguments& args) {
    // Without arguments the text skips FormatPattern, so any pattern marks in it stay as written.
    if (args.empty()) {
        return text;
    }
    std::vector<FormatArgument> arguments;
    arguments.reserve(args.size());
    for (const ScriptValue& value : args) {
        arguments.push_back(ToArgument(value));
    }
    return FormatPattern(text, arguments);
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A value outside the table, a negative one included since the cast makes it huge, is answered
    // with "Unknown" and not used as an index.
    return index < kLanguageNames.size() ? kLanguageNames[index] : "Unknown";
}

void I18NCatalog::CatalogEntry::Describe(TypeBuilder<CatalogEntry>& type) {
    type.Named("Corvane.I18NCatalog.CatalogEntry");
    type.Stored<&CatalogEntry::Language>("Language");
    type.Stored<&CatalogEntry::Asset>("Asset");
}

void I18NCatalog::Describe(TypeBuilder<I18NCatalog>& type) {
    type.Named("Corvane.I18NCatalog").Base<SettingsAsset>();
    type.Stored<&I18NCatalog::entries>("entries");
}

// The first entry for a language wins. No entry and an entry with an empty asset are different
// answers: OnLanguageChanged logs the one as an error and takes the other to mean the source
// texts.
std::optional<AssetID> I18NCatalog::FindCatalog(SystemLanguage language) const {
    for (const CatalogEntry& entry : entries) {
        if (entry.Language == language) {
            return entry.Asset;
        }
    }
    return std::nullopt;
}

void I18NFont::FontEntry::Describe(TypeBuilder<FontEntry>& type) {
    type.Named("Corvane.I18NFont.FontEntry");
    type.Stored<&FontEntry::Language>("Language");
    type.Stored<&FontEntry::Asset>("Asset");
}

void I18NFont::Describe(TypeBuilder<I18NFont>& type) {
    type.Named("Corvane.I18NFont").Base<SettingsAsset>();
    type.Stored<&I18NFont::entries>("entries");
}

AssetID I18NFont::FindFont(SystemLanguage language) const {
    for (const FontEntry& entry : entries) {
        if (entry.Language == language) {
            return entry.Asset;
        }
    }
    return {};
}

void I18N::Describe(TypeBuilder<I18N>& type) {
    type.Named("Corvane.I18N");
    type.StaticProperty(
        "Language", [] { return static_cast<int32_t>(Language()); },
        [](int32_t language) { SetLanguage(static_cast<SystemLanguage>(language)); });
    type.StaticProperty<&I18N::Catalog, &I18N::SetCatalog>("Catalog");
    type.Static<&I18N::ListenLanguageChanged>("ListenLanguageChanged");
    type.Static<&I18N::UnlistenLanguageChanged>("UnlistenLanguageChanged");
    type.Static<&I18N::LoadMO>("LoadMO");
    // A function pointer carries no default arguments, so the form without args is registered as a
    // lambda of its own under the same name; the other three lookups do the same.
    type.Static("GetString", [](std::string_view text) { return GetString(text); });
    type.Static<&I18N::GetString>("GetString");
    type.Static("GetPluralString", [](std::string_view text, std::string_view plural, int64_t n) {
        return GetPluralString(text, plural, n);
    });
    type.Static<&I18N::GetPluralString>("GetPluralString");
    type.Static("GetParticularString",
                [](std::string_view context, std::string_view text) { return GetParticularString(context, text); });
    type.Static<&I18N::GetParticularString>("GetParticularString");
    type.Static("GetParticularPluralString",
                [](std::string_view context, std::string_view text, std::string_view plural, int64_t n) {
                    return GetParticularPluralString(context, text, plural, n);
                });
    type.Static<&I18N::GetParticularPluralString>("GetParticularPluralString");
}

SystemLanguage I18N::Language() {
    I18NState& state = State();
    if (state.language == SystemLanguage::Unknown) {
        state.language = DeviceLanguage();
    }
    return state.language;
}

void I18N::SetLanguage(SystemLanguage language) {
    I18NState& state = State();
    // Setting the present language again neither loads nor notifies.
    if (state.language == language) {
        return;
    }
    state.language = language;
    OnLanguageChanged();
}

Ref<I18NCatalog> I18N::Catalog() {
    return State().Catalog;
}

void I18N::SetCatalog(Ref<I18NCatalog> catalog) {
    State().Catalog = std::move(catalog);
}

void I18N::SetCatalogLoader(CatalogLoader loader) {
    State().loader = std::move(loader);
}

void I18N::OnLanguageChanged() {
    I18NState& state = State();
    // Listeners are told on failure too, as the language itself has changed; translations loaded
    // before stay in place here and when the table has no entry.
    if (!state.Catalog) {
        I18NLogger().Log(LogSeverity::Error, "Can not find i18n catalog.");
        NotifyChanged();
        return;
    }
    const std::optional<AssetID> asset = state.Catalog->FindCatalog(state.language);
    if (!asset) {
        I18NLogger().Log(LogSeverity::Error,
                         fmt::format("Can not find the language {} in catalog table.", LanguageName(state.language)));
        NotifyChanged();
        return;
    }
    // With nothing to load, the translations are dropped and lookups give the source texts.
    if (asset->IsEmpty() || !state.loader) {
        state.catalog.reset();
        NotifyChanged();
        return;
    }
    // A load may end after the language has changed again. With English asked for and then German,
    // the English result no longer matches state.language and is dropped without a notice. The id
    // is copied because asset may be gone by then.
    const SystemLanguage wanted = state.language;
    state.loader(*asset, [wanted, id = *asset](const Ref<TextAsset>& text) {
        if (State().language != wanted) {
            return;
        }
        if (text) {
            LoadMO(text->bytes);
        } else {
            I18NLogger().Log(LogSeverity::Error, fmt::format("Load catalog table {} failed.", id.ToString()));
        }
        NotifyChanged();
    });
}

int64_t I18N::ListenLanguageChanged(Task task) {
    return static_cast<int64_t>(State().onLanguageChanged.Append(std::move(task)));
}

void I18N::UnlistenLanguageChanged(int64_t handle) {
    // Handles at or below 0 are ignored, since the cast would turn a negative one into a huge
    // number.
    if (handle > 0) {
        State().onLanguageChanged.Remove(static_cast<uint64_t>(handle));
    }
}

void I18N::LoadMO(const Bytes& bytes) {
    // The new catalogue is complete before emplace destroys the old one, so broken bytes throw and
    // leave the present translations untouched.
    State().catalog.emplace(GettextCatalog(bytes));
}

void I18N::NotifyChanged() {
    // A listener may add or remove others: the walk takes each successor before the call, as the scheduler does.
    State().onLanguageChanged.Walk([](const Task& task) {
        // An exception ends that listener alone; it is logged and the walk goes on.
        try {
            task();
        } catch (const std::exception& error) {
            I18NLogger().Log(LogSeverity::Error, error);
        }
    });
}

std::string I18N::GetString(std::string_view text, const Arguments& args) {
    const auto& catalog = State().catalog;
    return Formatted(catalog ? catalog->GetString(text) : std::string(text), args);
}

// n only chooses the form. A text that shows the number needs it in args as well.
std::string I18N::GetPluralString(std::string_view text, std::string_view pluralText, int64_t n,
                                  const Arguments& args) {
    const auto& catalog = State().catalog;
    return Formatted(catalog ? catalog->GetPluralString(text, pluralText, n) : std::string(text), args);
}

std::string I18N::GetParticularString(std::string_view context, std::string_view text, const Arguments& args) {
    const auto& catalog = State().catalog;
    return Formatted(catalog ? catalog->GetParticularString(context, text) : std::string(text), args);
}

std::string I18N::GetParticularPluralString(std::string_view context, std::string_view text,
                                            std::string_view pluralText, int64_t n, const Arguments& args) {
    const auto& catalog = State().catalog;
    return Formatted(catalog ? catalog->GetParticularPluralString(context, text, pluralText, n) : std::string(text),
                     args);
}

void Translatable::Describe(TypeBuilder<Translatable>& type) {
    type.Named("Corvane.Translatable").Base<Component>();
    type.Stored<&Translatable::context>("context");
    type.Stored<&Translatable::text>("text");
    type.Stored<&Translatable::pluralText>("pluralText");
    type.Field<&Translatable::Number>("Number");
}

// Number picks the plural form, but no arguments are passed, so a placeholder for it is still in
// the result.
std::string Translatable::GetText() const {
    if (PluralText().empty()) {
        return I18N::GetParticularString(Context(), Text());
    }
    return I18N::GetParticularPluralString(Context(), Text(), PluralText(), Number);
}

void Translatable::OnCreate() {
    TranslateText();
}

void Translatable::OnEnable() {
    // The handle is kept because OnDisable needs it to take the listener off again.
    listenHandle = I18N::ListenLanguageChanged([self = Ref<Translatable>(this)] {
        if (self) {
            self->TranslateText();
        }
    });
}

void Translatable::OnDisable() {
    // The reset below makes a second call do nothing.
    if (listenHandle) {
        I18N::UnlistenLanguageChanged(*listenHandle);
        listenHandle.reset();
    }
}

void RegisterI18NTypes(TypeRegistry& types) {
    types.Add<I18N, I18NCatalog, I18NFont, I18NCatalog::CatalogEntry, I18NFont::FontEntry>();
    // Only these five values get names here; the others can still be set, as the Language property
    // takes the plain number.
    types.AddEnum<SystemLanguage>("Corvane.SystemLanguage", {{"Chinese", SystemLanguage::Chinese},
                                                             {"English", SystemLanguage::English},
                                                             {"ChineseSimplified", SystemLanguage::ChineseSimplified},
                                                             {"ChineseTraditional", SystemLanguage::ChineseTraditional},
                                                             {"Unknown", SystemLanguage::Unknown}});
}

}  // namespace Corvane
