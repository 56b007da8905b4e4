#pragma once

#include "engine/base/Json.h"

namespace Pack {

/// Checks the JSON of a glTF 2.0 model against the format's schema before anything reads it: every known property of
/// the right type, every index naming an element that exists, and every buffer view within its buffer. The model loader
/// passes over a property of the wrong type as if it were absent, so without this a model whose author meant something
/// else would pack quietly. Throws naming the property, such as "materials[0].normalTexture.scale must be a number".
void CheckModelSchema(const Engine::Json& root);

/// The JSON text of a model in either form: the file itself, or the first chunk of a binary one. Throws when a binary
/// model's header is damaged.
std::string_view ModelJsonText(std::string_view file);

}  // namespace Pack
