#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/widgets/emoji/EmojiTextButtonBuilder.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {

/// Where an underline sits against the tallest glyph of its span.
enum class LineMode { Top = 0, Middle = 1, Under = 2 };

/// The chat text: draws emoji pictures in place of bracketed names, long emoji over several cells, clickable button
/// spans that call the scripts, underlined and flashing spans, and sizes itself to its content between a smallest
/// and a largest width. `text` holds the markup; what is measured and drawn is the parsed string. Its material's
/// shader draws the atlas cell at the second texture coordinate for emoji, the glyph where that is (0, 0), and a
/// flash where it is (-1, -1).
class EmojiText : public Engine::TextGraphic,
                  public Engine::PointerClickHandler,
                  public Engine::PointerDownHandler,
                  public Engine::PointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<EmojiText>& type);

    using ClickCallback = std::function<void(float x, float y)>;

    /// Builds the emoji table that every emoji text draws from.
    static void BuildEmojiLookUp(const std::string& emojiContent) { EmojiTextUtil::BuildEmojiLookUp(emojiContent); }

    /// An empty text parses and asks for a mesh every time; the same text again does nothing.
    void SetText(std::string value) override;
    /// Empties the text, the drawn string, the button areas, the callbacks and the plain-glyph set, without parsing
    /// or asking for a rebuild.
    void Clear();
    /// Stores, or replaces, the callback of a button number; it gets the press position in screen pixels.
    void AddClickListener(ClickCallback callback, int32_t index);
    void RemoveClickListener(int32_t index);
    Engine::Vector2 GetRectSize() const { return GetRectTransform().GetRect().Size(); }
    float GetFirstLineHeight() const { return 0.0f; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    float WorkingRowWidth() const { return _workingRowWidth; }
    float MinRowWidth() const { return _minRowWidth; }
    LineMode LineModeValue() const { return _lineMode; }
    void SetLineMode(LineMode value);
    float LineScale() const { return _lineScale; }
    void SetLineScale(float value);
    float LineOffset() const { return _lineOffset; }
    void SetLineOffset(float value);
    /// The scales are held at 0 or above and reach the size tags at the next parse.
    float IconScale() const { return _iconScale; }
    void SetIconScale(float value);
    float BigIconScale() const { return _bigIconScale; }
    void SetBigIconScale(float value);
    float LongIconScale() const { return _longIconScale; }
    void SetLongIconScale(float value);
    float TextOffect() const { return _textOffect; }
    void SetTextOffect(float value);
    float TextOffect_line() const { return _textOffect_line; }
    void SetTextOffect_line(float value);
    Engine::Vector2 ButtonScale() const { return _buttonScale; }
    void SetButtonScale(Engine::Vector2 value) { _buttonScale = value; }
    Engine::Vector2 Padding() const { return _padding; }
    void SetPadding(Engine::Vector2 value);
    bool AutoPadding() const { return _autoPadding; }
    void SetAutoPadding(bool value);
    bool NotChangeHeight() const { return _notChangeHeight; }
    void SetNotChangeHeight(bool value);
    bool Is_textOffect() const { return is_textOffect; }
    void SetIs_textOffect(bool value) { is_textOffect = value; }
    static bool DrawRect();
    static void SetDrawRect(bool value);

    /// The string drawn, as the last parse made it.
    const std::string& EmojiTextContent() const { return emojiText; }
    int32_t EmojiHandleID() const { return emojiHandleID; }
    void ParseText();
    /// Sizes the rectangle to the content, between the two widths, with the padding.
    void CalculateRect();
    /// The visible index of each emoji placeholder of the last parse.
    std::span<const int32_t> GetEmojiIndex() const { return EmojiTextUtil::GetEmojiIndex(emojiHandleID); }
    /// Quad numbers of the plain glyphs of the last mesh (no emoji, button or underline), ascending.
    const std::vector<int32_t>& GetEmojiButtonAndLineIndex() const { return gradientMap; }
    /// The button under a screen point; none without a canvas camera.
    bool IsClickButton(Engine::Vector2 screenPoint, int32_t& index) const;
    void ButtonClick(int32_t index, float x, float y);
    /// The pixel size that the generator draws this text's glyphs at.
    int GlyphPixelSize() const;

    bool Raycast(const Engine::Ray& ray) const override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData&) override {}
    void OnPointerUp(Engine::PointerEventData&) override {}

    /// The second texture coordinate of flashing glyphs.
    static constexpr Engine::Vector2 flashUV{-1.0f, -1.0f};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;

private:
    void ChangeRebuilding(float& field, float value);
    void AddEmojiQuad(std::span<const Engine::UIVertex> verts, size_t i, const EmojiInfo& info, float unit,
                      Engine::VertexHelper& mesh);
    void AddLongEmoji(const Engine::Vector3& topLeft, const Engine::Vector3& bottomRight, const EmojiInfo& info,
                      float unit, Engine::VertexHelper& mesh);
    bool LocalPointInButton(Engine::Vector2 local, int32_t& index) const;

    int32_t emojiHandleID = -1;  ///< The parser's handle, from creation on; none before.
    float _workingRowWidth = 200.0f;
    float _minRowWidth = 20.0f;
    LineMode _lineMode = LineMode::Under;
    float _lineScale = 0.5f;   ///< Underline thickness, as a share of the height of "_".
    float _lineOffset = 0.0f;  ///< Generator pixels.
    float _iconScale = 1.0f;
    float _bigIconScale = 1.0f;
    Engine::Vector2 _buttonScale{1.0f, 1.0f};  ///< Growth of the button areas, per axis.
    Engine::Vector2 _padding{0.0f, 0.0f};
    bool _autoPadding = false;
    float _longIconScale = 1.0f;
    bool _notChangeHeight = false;  ///< Measure the height without the emoji's size tags.
    float _textOffect = 0.0f;
    float _textOffect_line = 0.0f;
    bool is_textOffect = false;

    std::string emojiText;
    std::array<Engine::UIVertex, 4> m_TempVerts{};
    std::unordered_map<int32_t, ClickCallback> callBackDir;
    EmojiTextButtonBuilder buttonBuilder;
    std::vector<int32_t> gradientMap;
    std::string measured;  ///< The drawn string without size tags, for the height that ignores them.
};

}  // namespace EmojiTextSpace
