/*
 * Turns the glyph quads of underlined characters into bar quads while a text builds its mesh.
 * AddUnderLine takes the glyphs in text order and gathers their rectangles in one shared service
 * state; a wrap or the end of the span passes them to CreateLine, which draws a single bar across
 * them and finds the owning text in that same state. One text must therefore be finished, and
 * Clear called, before the next one starts.
 */
#include "ui/widgets/emoji/EmojiTextUnderLineBuilder.h"

#include <array>

#include "engine/base/Service.h"
#include "engine/ui/text/Font.h"
#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {
namespace {

struct UnderLineState {
    float height = 0.0f;  ///< Tallest glyph of the segment.
    Engine::Color32 curLineColor{255, 255, 255, 255};
    bool lineColorDirty = true;
    std::vector<Engine::Rect> lineRectDir;
    int32_t curEmojiHandleID = 0;
    EmojiText* curText = nullptr;
    std::array<Engine::UIVertex, 4> m_TempVerts{};
};

UnderLineState& State() {
    return Engine::Service<UnderLineState>();
}

void EmitSegment(UnderLineState& state, Engine::VertexHelper& toFill) {
    EmojiTextUnderLineBuilder::CreateLine(state.lineRectDir, toFill, state.curLineColor);
    state.lineRectDir.clear();
}

}  // namespace

bool EmojiTextUnderLineBuilder::AddUnderLine(int32_t emojiHandleID, EmojiText& text, int32_t verIndex,
                                             std::span<const Engine::UIVertex> verts, Engine::VertexHelper& toFill) {
    UnderLineState& state = State();
    state.curEmojiHandleID = emojiHandleID;
    state.curText = &text;
    // Four vertices make a quad, so verIndex 7 is the last vertex of character 1, whose corners
    // are vertices 4 to 7.
    const int32_t character = verIndex / 4;
    int32_t number = -1;
    if (verIndex < 3 || static_cast<size_t>(verIndex) >= verts.size() ||
        !EmojiTextUtil::TryGetUnderLineIndex(emojiHandleID, character, number)) {
        return false;
    }
    const auto vertex = [&](int32_t at) -> const Engine::UIVertex& { return verts[static_cast<size_t>(at)]; };
    // The colour is read once per run, so the pieces of a wrapped span share the first glyph's
    // colour.
    if (state.lineColorDirty) {
        state.curLineColor = vertex(verIndex - 3).color;
        state.lineColorDirty = false;
    }
    const float glyphHeight = vertex(verIndex - 2).position.y - vertex(verIndex - 1).position.y;
    const float left = vertex(verIndex - 3).position.x;
    const float right = vertex(verIndex - 2).position.x;
    if (state.lineRectDir.empty()) {
        state.height = glyphHeight;
    } else if (EmojiTextUtil::IsSameLine(emojiHandleID, character, character - 1)) {
        state.height = std::max(state.height, glyphHeight);
    } else {
        EmitSegment(state, toFill);  // The span wrapped.
        state.height = glyphHeight;
    }
    state.lineRectDir.push_back({left, vertex(verIndex - 3).position.y, right - left, glyphHeight});
    int32_t next = -1;
    // Looking one character ahead ends the last segment without a finishing call: past the end of
    // the text the lookup fails, just as it does after the span.
    if (EmojiTextUtil::TryGetUnderLineIndex(emojiHandleID, character + 1, next) && next == number) {
        return true;
    }
    EmitSegment(state, toFill);
    state.lineColorDirty = true;
    return true;
}

void EmojiTextUnderLineBuilder::CreateLine(std::span<const Engine::Rect> list, Engine::VertexHelper& toFill,
                                           Engine::Color32 color) {
    UnderLineState& state = State();
    EmojiText* text = state.curText;
    if (list.empty() || !text) {
        return;
    }
    const float x0 = list.front().x;
    float y = list.front().y;
    float tallest = list.front().height;
    float width = list.front().width;
    for (const Engine::Rect& area : list.subspan(1)) {
        if (area.height > tallest) {
            tallest = area.height;
            y = area.y;
        }
    }
    // From the first glyph's left edge to the last one's right edge, gaps included: x0 of 10 and a
    // last glyph at 40 with width 12 give 42.
    if (list.size() > 1) {
        width = list.back().x + list.back().width - x0;
    }
    Engine::Font* font = text->GetFont();
    if (!font) {
        return;
    }
    // The font's own underscore, at the text's size and style, sets the thickness; without that
    // glyph no line is drawn.
    const Engine::Font::Glyph& bar = font->GetGlyph(U'_', text->GlyphPixelSize(), text->GetFontStyle());
    if (!bar.present) {
        return;
    }
    float modeOffset = 0.0f;
    // With y growing upward and a tallest glyph of 20, Middle puts the bar's top 10 below the
    // glyph's top and Under 20 below; other modes leave it level with the top.
    switch (text->LineModeValue()) {
        case LineMode::Middle:
            modeOffset = -tallest / 2;
            break;
        case LineMode::Under:
            modeOffset = -tallest;
            break;
        default:
            break;
    }
    const float top = text->LineOffset() + y + modeOffset + (text->Is_textOffect() ? text->TextOffect_line() : 0.0f);
    const float thickness = text->LineScale() * static_cast<float>(bar.size.y);
    const float unit = 1.0f / text->PixelsPerUnit();
    const Engine::Vector3 corners[4] = {
        {x0, top, 0.0f}, {x0 + width, top, 0.0f}, {x0 + width, top - thickness, 0.0f}, {x0, top - thickness, 0.0f}};
    for (size_t k = 0; k < 4; ++k) {
        Engine::UIVertex& vertex = state.m_TempVerts[k];
        vertex.position = corners[k] * unit;
        vertex.color = color;
        vertex.uv0 = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    toFill.AddUIVertexQuad(state.m_TempVerts);
}

void EmojiTextUnderLineBuilder::Clear() {
    UnderLineState& state = State();
    state.lineRectDir.clear();
    state.height = 0.0f;
    // Without an owner CreateLine draws nothing until AddUnderLine sets one again.
    state.curText = nullptr;
    state.curEmojiHandleID = 0;
    state.lineColorDirty = true;
}

}  // namespace EmojiTextSpace
