/*
 * Brings the translation from GetText to the UI text of the same object. Without a font table the
 * words change at once; with one, LoadFontRuntime asks FontPool for the language's font and the
 * words change in its callback. The language may change before that callback comes, so it is
 * checked again there.
 */
#include "assets/text/TextI18N.h"

#include "assets/pools/PrefabPool.h"
#include "core/logging/LogSystem.h"
#include "engine/content/Resources.h"

namespace Corvane {

void TextI18N::Describe(Engine::TypeBuilder<TextI18N>& type) {
    type.Named("Corvane.TextI18N").Base<Translatable>();
    type.Stored<&TextI18N::font>("font");
}

void TextI18N::TranslateText() {
    const Engine::Ref<Engine::TextGraphic> text = GetGameObject().GetComponent<Engine::TextGraphic>();
    if (!text) {
        return;
    }
    if (!font) {
        UpdateText(*text);
        return;
    }
    const SystemLanguage language = I18N::Language();
    const AssetID fontAsset = font->FindFont(language);
    if (fontAsset.IsEmpty()) {
        LogSystem::GetLogger("TextI18N")
            .LogError("The text {0} can not find font for language: {1}", GetGameObject().Name(),
                      std::string(LanguageName(language)));
        const Engine::Ref<Engine::Font> builtin = Engine::Resources::Load<Engine::Font>(BuiltinFontName());
        text->SetFont(builtin ? builtin.Get() : Engine::Font::Default());
        return;
    }
    LoadFontRuntime(text, fontAsset, language);
}

void TextI18N::LoadFontRuntime(const Engine::Ref<Engine::TextGraphic>& text, const AssetID& fontAsset,
                               SystemLanguage language) {
    // The callback holds Refs instead of a bare this, so it can test whether the component and the
    // text are still there.
    const Engine::Ref<TextI18N> self(this);
    FontPool::Instance().Load(fontAsset, [self, text, language](Engine::Ref<Engine::Font> loaded) {
        // If the language goes from A to B while A's font loads, A's callback gives its font back
        // and changes nothing, leaving the text to B's request.
        if (I18N::Language() != language || !self || !text) {
            if (loaded) {
                FontPool::Instance().Free(loaded, false);
            }
            return;
        }
        // A font that failed to load (the pool has logged why) leaves the text its font, but the words still change.
        if (loaded) {
            text->SetFont(loaded);
        }
        self->UpdateText(*text);
    });
}

void TextI18N::UpdateText(Engine::TextGraphic& text) const {
    std::string translated = GetText();
    // Only the first format target in component order receives the translation, and the text's own
    // content is then left alone.
    for (Engine::Component* component : GetGameObject().Components()) {
        if (auto* target = dynamic_cast<TextFormatTarget*>(component)) {
            target->SetFormat(translated);
            return;
        }
    }
    text.SetText(std::move(translated));
}

}  // namespace Corvane
