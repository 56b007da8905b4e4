/*
 * Cuts marked-up text into row-sized pieces by adding up glyph advances, and hands the pieces,
 * embedded objects and line breaks to the flow layout as children. AddText measures and splits,
 * EmitPiece makes or reuses the text item, and Adopt parents it and records it for Clear. The
 * group's `lastRowWidth` estimates how full the current row is, and carries over from one AddText
 * or AddObject call to the next. Clear fills the shared caches, which TakeFromPool empties again,
 * but only while SetPool has supplied a transform.
 */
#include "ui/framework/layout/RichTextGroup.h"

#include "core/helpers/ObjectHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/layout/FlowLayoutGroup.h"
#include "ui/framework/variables/UIVariable.h"

namespace Corvane {
namespace {

// These object names are also how Clear tells pooled kinds from embedded objects, so an item must
// keep its name while it belongs to a group.
constexpr std::string_view kTextItem = "RichTextItem";
constexpr std::string_view kNewLine = "RichTextNewLine";

/// The pool that all groups share.
struct RichTextPool {
    // While this is empty, Clear destroys the children instead of caching them.
    Engine::Ref<Engine::Transform> PoolTransform;
    RichTextGroup::BackPool BackPoolCallback;
    std::vector<Engine::Ref<Engine::GameObject>> TextChache;
    std::vector<Engine::Ref<Engine::GameObject>> NewLineCache;
};

RichTextPool& Pool() {
    return Engine::Service<RichTextPool>();
}

/// The units of one character at `at`: two for a surrogate pair.
size_t CharacterUnits(std::u16string_view text, size_t at) {
    // A surrogate without its partner counts as one unit, so a scan still moves forward on
    // malformed text.
    const char16_t first = text[at];
    const bool pair =
        first >= 0xD800 && first < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000;
    return pair ? 2 : 1;
}

char32_t CodePoint(std::u16string_view units) {
    if (units.size() == 2) {
        // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(units[1]) - 0xDC00);
    }
    return units[0];
}

/// The whole-pixel advance of a character in the text's font, with a warning for one that the font lacks.
int Advance(Engine::Font& font, std::u16string_view character, const Engine::TextGraphic& text) {
    const Engine::Font::Glyph& glyph = font.GetGlyph(CodePoint(character), text.FontSize(), text.GetFontStyle());
    if (!glyph.present) {
        Engine::Log::Warning("Can not get character info: {}, {}", Engine::Text::ToUtf8(character), font.Name());
    }
    return Engine::ToInt(glyph.advance);
}

/// The tag that the text holds open: its whole content, as a colour tag with its value, and its name.
struct OpenTag {
    // Empty when no tag is held. For `color=red` Name gives `color`; for `b` there is no equals
    // sign, so the whole content is the name.
    std::u16string content;
    std::u16string Name() const { return content.substr(0, content.find(u'=')); }
    void Close(std::u16string& piece) const {
        if (!content.empty()) {
            piece += u"</" + Name() + u">";
        }
    }
    void Reopen(std::u16string& piece) const {
        if (!content.empty()) {
            piece += u"<" + content + u">";
        }
    }
};

}  // namespace

void RichTextGroup::Describe(Engine::TypeBuilder<RichTextGroup>& type) {
    type.Named("Corvane.RichTextGroup").Base<Engine::Component>().Requires<FlowLayoutGroup>();
    type.Stored<&RichTextGroup::textPrefab>("textPrefab");
    type.Method<&RichTextGroup::AddText>("AddText");
    type.Method<&RichTextGroup::AddObject>("AddObject");
    type.Method<&RichTextGroup::AddNewLine>("AddNewLine");
    type.Method<&RichTextGroup::Clear>("Clear");
    type.Method<&RichTextGroup::UpdateLayout>("UpdateLayout");
    type.Static<&RichTextGroup::SetPool>("SetPool");
    type.Static<&RichTextGroup::ClearPool>("ClearPool");
    type.Static<&RichTextGroup::GetTextBtnWidth>("GetTextBtnWidth");
}

FlowLayoutGroup& RichTextGroup::Flow() {
    // Looked up on first use and kept, since the width and spacing are asked for again with every
    // item added.
    if (!flowLayout) {
        flowLayout = Engine::Ref<FlowLayoutGroup>(&ComponentExtensions::GetOrAddComponent<FlowLayoutGroup>(*this));
    }
    return *flowLayout;
}

float RichTextGroup::WorkingWidth() {
    return Flow().WorkingRowWidth();
}

void RichTextGroup::AddText(const std::string& text) {
    if (!textPrefab) {
        Engine::Log::Error("[RichTextGroup] {} has no text template", GetGameObject().Name());
        return;
    }
    Engine::Font* font = textPrefab->GetFont();
    if (!font) {
        return;
    }
    const float working = WorkingWidth();
    const std::u16string units = Engine::Text::ToUtf16(text);
    const std::u16string_view all = units;
    std::u16string piece;
    int pieceWidth = 0;
    OpenTag tag;
    // Ends the piece at a row break. The closing tag has to go in before EmitPiece and the
    // reopened one after the clear, so that each item holds balanced markup. The row width is
    // zeroed after EmitPiece, because that call adds the piece to it.
    const auto breakPiece = [&] {
        tag.Close(piece);
        EmitPiece(piece, pieceWidth);
        lastRowWidth = 0.0f;
        piece.clear();
        tag.Reopen(piece);
        pieceWidth = 0;
    };
    for (size_t at = 0; at < units.size();) {
        const char16_t c = units[at];
        if (c == u'\n') {
            breakPiece();
            AddNewLine();
            ++at;
            continue;
        }
        // Markup is copied into the piece without adding to its width. A `<` with no later `>`
        // falls through and is measured as an ordinary character.
        if (c == u'<' && at + 1 < units.size()) {
            const size_t close = units.find(u'>', at + 1);
            if (close != std::u16string::npos) {
                if (units[at + 1] == u'/') {
                    piece += u"</";
                    piece += all.substr(at + 2, close - at - 2);
                    piece += u">";
                    tag.content.clear();
                } else {
                    // Only the latest opening tag is carried across breaks.
                    tag.content = all.substr(at + 1, close - at - 1);
                    piece += u"<" + tag.content + u">";
                }
                at = close + 1;
                continue;
            }
        }
        const size_t length = CharacterUnits(all, at);
        const std::u16string_view character = all.substr(at, length);
        const int advance = Advance(*font, character, *textPrefab);
        float room = working - lastRowWidth;
        // A row filled exactly counts as finished, so measuring starts again with the full working
        // width.
        if (Approximately(room, 0.0f)) {
            lastRowWidth = 0.0f;
            room = working;
        }
        // A piece stays strictly narrower than the room. With a working width of 200, 150 used and
        // a piece of 40, an advance of 10 makes 50 against a room of 50, so the piece is emitted
        // and the character starts the next one. A character wider than a whole row is still
        // appended after the break, so the loop goes on.
        if (room <= static_cast<float>(advance + pieceWidth)) {
            breakPiece();
        }
        piece += character;
        pieceWidth += advance;
        at += length;
    }
    // The tail is not a row break: `lastRowWidth` keeps its width, and whatever is added next
    // continues on the same row.
    if (!piece.empty()) {
        EmitPiece(piece, pieceWidth);
    }
}

// A piece of zero width holds nothing but markup, such as a tag reopened just before the text
// ends, and gets no item.
void RichTextGroup::EmitPiece(const std::u16string& piece, int width) {
    if (width <= 0 || piece.empty()) {
        return;
    }
    Engine::Ref<Engine::TextGraphic> item;
    if (const Engine::Ref<Engine::GameObject> pooled = TakeFromPool(kTextItem)) {
        item = pooled->GetComponent<Engine::TextGraphic>();
        if (item) {
            // A cached item may come from a group with a different template, so the template's
            // size, font and alignment are applied again.
            item->GetRectTransform().SetSizeDelta(textPrefab->GetRectTransform().SizeDelta());
            item->SetFontSize(textPrefab->FontSize());
            item->SetAlignment(textPrefab->Alignment());
            item->SetFont(Engine::Ref<Engine::Font>(textPrefab->GetFont()));
        }
    }
    if (!item) {
        const Engine::Ref<Engine::GameObject> made = Engine::Instantiate(textPrefab->GetGameObject());
        made->SetName(std::string(kTextItem));
        made->SetActive(true);
        item = made->GetComponent<Engine::TextGraphic>();
    }
    // The piece has already been measured against the row, so the item must not wrap or cut it a
    // second time.
    item->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    item->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    item->SetText(Engine::Text::ToUtf8(piece));
    Adopt(item->GetGameObject());
    UpdateRowWidth(static_cast<float>(width));
}

void RichTextGroup::UpdateRowWidth(float width) {
    // Spacing is added for the first item of a row too. With a working width of 200, spacing 5 and
    // 150 used, a width of 60 makes 215, which is over, so the item opens a new row and the width
    // becomes 60. Reaching exactly 200 stays on the row.
    lastRowWidth += Flow().Spacing().x + width;
    if (lastRowWidth > WorkingWidth()) {
        lastRowWidth = width;
    }
}

void RichTextGroup::Adopt(Engine::GameObject& child) {
    child.GetTransform().SetParent(Engine::Ref<Engine::Transform>(&Flow().GetTransform()), false);
    childrens.push_back(Engine::Ref<Engine::GameObject>(&child));
}

void RichTextGroup::AddObject(const Engine::Ref<Engine::GameObject>& go) {
    if (!go) {
        return;
    }
    Adopt(*go);
    float width = 0.0f;
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&go->GetTransform())) {
        width = rect->GetRect().width;
    }
    // A label can be wider than its object's rectangle, so the larger of the two widths counts,
    // with 10 added to the text's own.
    if (const Engine::Ref<Engine::TextGraphic> label = go->GetComponentInChildren<Engine::TextGraphic>()) {
        width = std::max(width, GetTextBtnWidth(label, 10.0f));
    }
    if (width > 0.0f) {
        UpdateRowWidth(width);
    }
}

void RichTextGroup::AddNewLine() {
    Engine::Ref<Engine::GameObject> line = TakeFromPool(kNewLine);
    if (!line) {
        line = Engine::GameObject::Create(std::string(kNewLine));
        line->AddComponent<Engine::RectTransform>();
    }
    // Serves new and cached lines alike; a cached one already has the element and only gets a new
    // width.
    auto& element = GameObjectExtensions::GetOrAddComponent<Engine::LayoutElement>(*line);
    // Fills the rest of the last row as the last layout pass found it, so that what follows starts a new row.
    element.SetPreferredWidth(std::max(WorkingWidth() - Flow().LastRowWidth() - 0.001f, 0.0f));
    Adopt(*line);
}

// Takes the most recently cached object and drops empty references on the way. Gives null once the
// cache runs out, and the caller then makes a new object.
Engine::Ref<Engine::GameObject> RichTextGroup::TakeFromPool(std::string_view kind) {
    auto& cache = kind == kTextItem ? Pool().TextChache : Pool().NewLineCache;
    while (!cache.empty()) {
        Engine::Ref<Engine::GameObject> taken = cache.back();
        cache.pop_back();
        if (taken) {
            taken->SetActive(true);
            taken->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            return taken;
        }
    }
    return nullptr;
}

void RichTextGroup::Clear() {
    RichTextPool& pool = Pool();
    // Taken out first: the pool's callback may add to this group while the old content goes back.
    const std::vector<Engine::Ref<Engine::GameObject>> leaving = std::move(childrens);
    // A moved-from vector has no specified content, so it is emptied explicitly.
    childrens.clear();
    lastRowWidth = 0.0f;
    // AddNewLine sizes its filler from this value, which would otherwise describe the removed
    // content until the next layout pass.
    Flow().SetLastRowWidth(0.0f);
    for (const Engine::Ref<Engine::GameObject>& child : leaving) {
        if (!child) {
            continue;
        }
        if (!pool.PoolTransform) {
            child->GetTransform().SetParent(nullptr, false);
            Engine::Destroy(child);
            continue;
        }
        const bool text = child->Name() == kTextItem;
        if (text || child->Name() == kNewLine) {
            auto& cache = text ? pool.TextChache : pool.NewLineCache;
            // The limit holds for text items and line breaks separately; what exceeds it is
            // destroyed.
            if (cache.size() < kMaxCached) {
                child->SetActive(false);
                child->GetTransform().SetParent(pool.PoolTransform, false);
                cache.push_back(child);
            } else {
                Engine::Destroy(child);
            }
        } else if (pool.BackPoolCallback) {
            pool.BackPoolCallback(child);
        } else {
            Engine::Destroy(child);
        }
    }
}

void RichTextGroup::SetPool(const Engine::Ref<Engine::Transform>& poolTransform, BackPool backPoolCallback) {
    Pool().PoolTransform = poolTransform;
    Pool().BackPoolCallback = std::move(backPoolCallback);
}

void RichTextGroup::ClearPool() {
    RichTextPool& pool = Pool();
    pool.PoolTransform = nullptr;
    pool.BackPoolCallback = nullptr;
    pool.TextChache.clear();
    pool.NewLineCache.clear();
}

// Skips tags by the same rule as AddText. `<b>OK</b>` with advances 12 and 11 and an `off_x` of 10
// gives 33; without a text or a font the result is `off_x` alone.
float RichTextGroup::GetTextBtnWidth(const Engine::Ref<Engine::TextGraphic>& textPre, float off_x) {
    if (!textPre || !textPre->GetFont()) {
        return off_x;
    }
    Engine::Font& font = *textPre->GetFont();
    const std::u16string units = Engine::Text::ToUtf16(textPre->GetText());
    const std::u16string_view all = units;
    float width = off_x;
    for (size_t at = 0; at < units.size();) {
        if (units[at] == u'<' && at + 1 < units.size()) {
            const size_t close = units.find(u'>', at + 1);
            if (close != std::u16string::npos) {
                at = close + 1;
                continue;
            }
        }
        const size_t length = CharacterUnits(all, at);
        width += static_cast<float>(Advance(font, all.substr(at, length), *textPre));
        at += length;
    }
    return width;
}

}  // namespace Corvane
