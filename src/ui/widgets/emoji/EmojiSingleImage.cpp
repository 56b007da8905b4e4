/*
 * Plays an emoji's frames by moving the UV rectangle of a raw image over the atlas.
 * SetEmojiSingleString looks up the frames, sizes the rectangle and shows the first one; OnUpdate
 * then advances index on a timer. An index of -1 means stopped.
 */
#include "ui/widgets/emoji/EmojiSingleImage.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/rect/RectTransform.h"

namespace EmojiTextSpace {

void EmojiSingleImage::Describe(Engine::TypeBuilder<EmojiSingleImage>& type) {
    type.Named("EmojiTextSpace.EmojiSingleImage").Base<Engine::Component>();
    type.Method<&EmojiSingleImage::SetEmojiSingleString>("SetEmojiSingleString");
    type.Method<&EmojiSingleImage::GetRectSize>("GetRectSize");
    type.Static<&EmojiSingleImage::BuildEmojiSingleImageLookUp>("BuildEmojiSingleImageLookUp");
}

void EmojiSingleImage::OnCreate() {
    rawImage = GetGameObject().GetComponent<Engine::RawImage>();
    rectTransform = GetGameObject().GetComponent<Engine::RectTransform>();
}

// Gives a zero size when the object has no RectTransform.
Engine::Vector2 EmojiSingleImage::GetRectSize() const {
    return rectTransform ? rectTransform->SizeDelta() : Engine::Vector2(0.0f, 0.0f);
}

void EmojiSingleImage::SetEmojiSingleString(const std::string& emoji_str) {
    if (emoji_str.empty() || !rectTransform) {
        index = -1;
        return;
    }
    if (shown && emoji_str == _emojiStr) {
        return;
    }
    _emojiStr = emoji_str;
    shown = true;
    index = 0;
    timer = 0.0f;
    emojiSingleInfo = EmojiSingleImageUtil::GetEmojiSingleImage(emoji_str);
    // An emoji without frames leaves the previous picture and size in place, and OnUpdate then
    // does nothing.
    if (!emojiSingleInfo.rect.empty()) {
        rectTransform->SetSizeDelta({emojiSingleInfo.size_w, emojiSingleInfo.size_h});
        ShowFrame(0);
    }
}

void EmojiSingleImage::ShowFrame(size_t frame) {
    if (rawImage && frame < emojiSingleInfo.rect.size()) {
        rawImage->SetUvRect(emojiSingleInfo.rect[frame]);
    }
}

// index names the frame to show at the next step. With three frames the steps show 0, 1, 2, then
// hold 2 while index wraps, so a loop takes four steps.
void EmojiSingleImage::OnUpdate() {
    if (!rawImage || index < 0 || emojiSingleInfo.rect.empty()) {
        return;
    }
    timer += Engine::Time::DeltaTime();
    if (timer < kFrameSeconds) {
        return;
    }
    // The overshoot is dropped: at 0.03 s per update a step comes after 0.09 s, not 0.08 s.
    timer = 0.0f;
    if (static_cast<size_t>(index) >= emojiSingleInfo.rect.size()) {
        index = 0;  // The last frame stays for this step too.
        return;
    }
    ShowFrame(static_cast<size_t>(index));
    ++index;
}

}  // namespace EmojiTextSpace
