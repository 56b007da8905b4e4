/*
 * Registers the text asset type, whose text property is a view of its stored bytes.
 */
#include "engine/content/TextAsset.h"

namespace Engine {

void TextAsset::Describe(TypeBuilder<TextAsset>& type) {
    type.Named("Engine.TextAsset").Base<Asset>();
    type.Stored<&TextAsset::bytes>("bytes").ScriptedReadOnly();
    type.Property<&TextAsset::Text>("text");
}

}  // namespace Engine
