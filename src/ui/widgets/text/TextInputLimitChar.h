#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class InputField;
}

namespace Game {

/// Limits the input field beside it by a weighted length: ASCII characters count 0.65, all others 1, so that a
/// name holds 6 Chinese characters or 9 Latin ones. A surrogate pair is kept or cut whole.
class TextInputLimitChar : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TextInputLimitChar>& type);

    void OnValueChange(const std::string& /*str*/) { TrimContent(); }
    void OnEditEnd() { TrimContent(); }
    /// Cuts the field's text where the weighted length passes `maxCharacters`.
    void TrimContent();

    int32_t maxCharacters = 6;

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::InputField> textInput;
    Engine::Subscription editEnded;
};

}  // namespace Game
