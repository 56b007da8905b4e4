#include "assets/text/TranslatedTextModule.h"

#include "assets/text/TextI18N.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterTranslatedTextTypes(Engine::TypeRegistry& types) {
    types.Add<TextI18N>();
}

}  // namespace Corvane
