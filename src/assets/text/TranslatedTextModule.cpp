#include "assets/text/TranslatedTextModule.h"

#include "assets/text/TextI18N.h"
#include "engine/content/Resources.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterTranslatedTextTypes(Engine::TypeRegistry& types) {
    types.Add<TextI18N>();
    // The font that a text without one for its language falls back to.
    Engine::Resources::Provide(TextI18N::BuiltinFontName(),
                               [] { return Engine::Ref<Engine::Object>(Engine::Font::Default()); });
}

}  // namespace Corvane
