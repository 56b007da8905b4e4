#pragma once

#include <filesystem>

#include "core/i18n/I18N.h"
#include "engine/ui/text/TextGraphic.h"

namespace Corvane {

/// A component beside a UI text that fills bound values into a format: when one is there, a translated text becomes
/// its format rather than the text's content. The UI bindings implement it.
class TextFormatTarget {
public:
    virtual ~TextFormatTarget() = default;

    virtual void SetFormat(const std::string& format) = 0;
};

/// Puts the translated text on the UI text of its object and, with a font table, switches the text to the current
/// language's font, loaded through FontPool.
class TextI18N final : public Translatable {
public:
    static void Describe(Engine::TypeBuilder<TextI18N>& type);

    /// The built-in font that a text takes when its font table has none for the language; a resource by its stem.
    static constexpr std::string_view kBuiltinFont = "Arial.ttf";
    static std::string BuiltinFontName() { return std::filesystem::path(kBuiltinFont).stem().string(); }

    void TranslateText() override;

    Engine::Ref<I18NFont> font;  ///< Per language; empty keeps the text's font.

private:
    void LoadFontRuntime(const Engine::Ref<Engine::TextGraphic>& text, const AssetID& fontAsset,
                         SystemLanguage language);
    void UpdateText(Engine::TextGraphic& text) const;
};

}  // namespace Corvane
