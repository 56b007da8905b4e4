#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "ui/widgets/emoji/EmojiSingleImageUtil.h"

namespace Engine {
class RawImage;
class RectTransform;
}  // namespace Engine

namespace EmojiTextSpace {

/// One animated emoji outside any text: the raw image beside it steps through the emoji's frames of the atlas,
/// one every 0.08 s of game time, and takes the emoji's size.
class EmojiSingleImage : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<EmojiSingleImage>& type);

    static constexpr float kFrameSeconds = 0.08f;

    static void BuildEmojiSingleImageLookUp(const std::string& emojiContent) {
        EmojiSingleImageUtil::BuildEmojiSingleImageLookUp(emojiContent);
    }

    /// Shows the emoji of that name; the same name again changes nothing, and an empty one stops the animation.
    void SetEmojiSingleString(const std::string& emoji_str);
    Engine::Vector2 GetRectSize() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void ShowFrame(size_t frame);

    Engine::Ref<Engine::RawImage> rawImage;
    std::string _emojiStr;
    bool shown = false;  ///< A name has been set, so the same name again changes nothing.
    Engine::Ref<Engine::RectTransform> rectTransform;
    EmojiSingleImageUtil::EmojiSingleInfo emojiSingleInfo;
    int32_t index = -1;
    float timer = 0.0f;
};

}  // namespace EmojiTextSpace
