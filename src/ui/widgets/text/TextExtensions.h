#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object/Ref.h"

namespace Engine {
class TextGraphic;
class Tween;
template <class T>
class TypeBuilder;
}  // namespace Engine

namespace Game {

/// Script-facing helpers on texts.
class TextExtensions {
public:
    static void Describe(Engine::TypeBuilder<TextExtensions>& type);

    /// Counts the number shown in the text from `from` to `to` over `duration` seconds, ending on `to` and then
    /// calling `complete`. A duration that is not above 0 (or not finite) ends at once.
    static std::shared_ptr<Engine::Tween> DoNumberTo(const Engine::Ref<Engine::TextGraphic>& text, int64_t from,
                                                     int64_t to, float duration, std::function<void()> complete);
};

}  // namespace Game
