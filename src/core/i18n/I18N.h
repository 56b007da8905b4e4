#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "core/i18n/GettextCatalog.h"
#include "engine/content/TextAsset.h"
#include "engine/object/Asset.h"
#include "engine/object/ScriptValue.h"
#include "engine/scene/Component.h"

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The engine's system languages, by their numbers.
enum class SystemLanguage : int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

std::string_view LanguageName(SystemLanguage language);

/// Maps each language to the text asset that holds its compiled catalogue.
class I18NCatalog final : public Engine::SettingsAsset {
public:
    struct CatalogEntry {
        static void Describe(Engine::TypeBuilder<CatalogEntry>& type);
        SystemLanguage Language = SystemLanguage::Unknown;
        AssetID Asset;
    };

    static void Describe(Engine::TypeBuilder<I18NCatalog>& type);

    /// The first entry's asset for the language, or nothing.
    std::optional<AssetID> FindCatalog(SystemLanguage language) const;

    std::vector<CatalogEntry> entries;
};

/// Maps each language to a font asset.
class I18NFont final : public Engine::SettingsAsset {
public:
    struct FontEntry {
        static void Describe(Engine::TypeBuilder<FontEntry>& type);
        SystemLanguage Language = SystemLanguage::Unknown;
        AssetID Asset;
    };

    static void Describe(Engine::TypeBuilder<I18NFont>& type);

    /// The first entry's asset for the language, or the empty one.
    AssetID FindFont(SystemLanguage language) const;

    std::vector<FontEntry> entries;
};

/// The translation service: the current language, one active catalogue, and the listeners of a change.
class I18N {
public:
    static void Describe(Engine::TypeBuilder<I18N>& type);

    using Task = std::function<void()>;
    using Arguments = std::vector<Engine::ScriptValue>;
    /// Loads a catalogue's text asset and calls back on the main thread, with nothing when it failed. The asset
    /// system above this layer provides it.
    using CatalogLoader =
        std::function<void(const AssetID& asset, std::function<void(Engine::Ref<Engine::TextAsset>)>)>;

    /// The device's language is the setting "app.systemLanguage", by name.
    static constexpr std::string_view kSystemLanguageSetting = "app.systemLanguage";

    /// Resolved to the device's language on first reading.
    static SystemLanguage Language();
    /// A new language loads its catalogue and then tells the listeners.
    static void SetLanguage(SystemLanguage language);

    static Engine::Ref<I18NCatalog> Catalog();
    static void SetCatalog(Engine::Ref<I18NCatalog> catalog);
    static void SetCatalogLoader(CatalogLoader loader);

    static int64_t ListenLanguageChanged(Task task);
    static void UnlistenLanguageChanged(int64_t handle);
    /// Throws when the bytes are no catalogue; the active one then stays.
    static void LoadMO(const Engine::Bytes& bytes);
    static void NotifyChanged();

    static std::string GetString(std::string_view text, const Arguments& args = {});
    static std::string GetPluralString(std::string_view text, std::string_view pluralText, int64_t n,
                                       const Arguments& args = {});
    static std::string GetParticularString(std::string_view context, std::string_view text, const Arguments& args = {});
    static std::string GetParticularPluralString(std::string_view context, std::string_view text,
                                                 std::string_view pluralText, int64_t n, const Arguments& args = {});

private:
    static void OnLanguageChanged();
};

/// The base of components that show a translated text; the concrete one puts it on screen.
class Translatable : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Translatable>& type);

    virtual const std::string& Context() const { return context; }
    virtual const std::string& Text() const { return text; }
    virtual const std::string& PluralText() const { return pluralText; }
    virtual void TranslateText() = 0;

    std::string GetText() const;

    std::string context;
    std::string text;
    std::string pluralText;
    int32_t Number = 0;  ///< The count for plural texts.

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<int64_t> listenHandle;
};

void RegisterI18NTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
