/*
 * Rewrites text with button, line, flash and bracketed emoji marks into rich text, and records per
 * handle what stands where. ParseText converts to UTF-16, lets Parser scan it, breaks lines before
 * long emoji that would be split, and converts back. Output indexes count the characters written;
 * visible indexes leave out closed tags, tabs and newlines, and indexMap leads from visible to
 * output. A parse needs a built table and an allocated handle, and the queries then read that
 * handle's records. Parses share one set of buffers, so they must not overlap.
 */
#include "ui/widgets/emoji/EmojiTextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Service.h"
#include "engine/base/Text.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/TextGraphic.h"

namespace EmojiTextSpace {

const EmojiInfo EmojiInfo::Empty{};

namespace {

using CharInfo = EmojiTextUtil::CharInfo;

/// The records of one emoji text's last parse. Dense arrays by index, so that a warm handle parses without
/// allocating.
struct EmojiTextHandle {
    // Grows in step with `emojiSlot`, one entry per Record call. The breaks that BreakLongEmoji
    // inserts later have no entry.
    std::vector<CharInfo> charInfo;     ///< Per output index; a layer of 0 is no record.
    std::vector<int32_t> emojiSlot;     ///< Per output index: the placeholder's number in `emojis`, or -1.
    std::vector<EmojiInfo> emojis;      ///< Per placeholder, in the order written.
    std::vector<int32_t> emojiOutput;   ///< Per placeholder: its output index.
    std::vector<int32_t> emojiVisible;  ///< Per placeholder: its visible index.
    std::vector<int32_t> indexMap;      ///< Visible index -> output index.
    std::vector<int32_t> offsetList;    ///< Output indexes with a line break put in front, ascending.
    const Engine::TextGenerator* textGenerator = nullptr;

    void Clear() {
        charInfo.clear();
        emojiSlot.clear();
        emojis.clear();
        emojiOutput.clear();
        emojiVisible.clear();
        indexMap.clear();
        offsetList.clear();
        textGenerator = nullptr;
    }

    // An index out of range, negative ones included, gives -1, which the queries report as not
    // found.
    int32_t OutputOf(int32_t visible) const {
        return visible >= 0 && static_cast<size_t>(visible) < indexMap.size() ? indexMap[static_cast<size_t>(visible)]
                                                                              : -1;
    }

    const CharInfo* InfoOf(int32_t visible) const {
        const int32_t output = OutputOf(visible);
        return output < 0 ? nullptr : &charInfo[static_cast<size_t>(output)];
    }

    // Counts the inserted breaks at or before an output index, which is how far they pushed it
    // along. With breaks in front of 5 and 9, index 4 moves by 0, 5 by 1 and 9 by 2, as
    // upper_bound counts an equal entry. This needs `offsetList` in ascending order.
    int32_t LineOffset(int32_t output) const {
        return static_cast<int32_t>(std::upper_bound(offsetList.begin(), offsetList.end(), output) -
                                    offsetList.begin());
    }
};

// Being transparent, together with std::equal_to<>, lets the table be searched with a string view,
// so a lookup builds no string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
};

/// An open rich-text tag.
struct LableInfo {
    std::u16string lable;
    bool isEngineLable = false;  ///< A matching closing tag was found.
    bool hasChecked = false;     ///< It can no longer be closed.
};

/// A character held back while rich-text tags are open.
struct HeldChar {
    char16_t character;
    // Taken when the character is held, since the layers and numbers may have changed by the time
    // Flush records it.
    CharInfo info;
    int32_t labelIndex;  ///< The open tag a tag character belongs to, or -1 for a plain one.
};

/// The table, the handles and the parser's working state, reused from parse to parse.
struct EmojiState {
    std::unordered_map<std::u16string, EmojiInfo, StringHash, std::equal_to<>> emojiLookup;
    bool tableBuilt = false;
    std::vector<EmojiTextHandle> handleList;
    std::vector<bool> usedHandle;

    // Parser state.
    std::u16string content;
    std::u16string builder;
    std::u16string newContentBuilder;
    int32_t layerMask = 0;
    // Open tags per layer, indexed by LayerSlot, which gives 1 to 3; entry 0 stays unused.
    int32_t layerCounts[4] = {0, 0, 0, 0};
    std::vector<LableInfo> labelList;
    size_t labelCount = 0;  ///< Entries of `labelList` in use; the rest keep their memory.
    std::vector<HeldChar> held;
    /// Emoji found but not yet recorded, first in first out from `emojiCacheNext`: a vector keeps its memory where a
    /// queue would give blocks back and take new ones as it moves.
    std::vector<EmojiInfo> emojiCache;
    size_t emojiCacheNext = 0;
    int32_t curButtonIndex = -1;
    int32_t curUnderLineIndex = -1;
    bool hasLongEmoji = false;
    EmojiTextHandle* handle = nullptr;
    Engine::TextGenerator lineGenerator;
    std::string measured;
    std::string result;
};

EmojiState& State() {
    return Engine::Service<EmojiState>();
}

// Checks the range only, so a released id still gives its emptied record. An allocation that grows
// `handleList` can move the records, so keep the id and not the pointer.
EmojiTextHandle* HandleOf(int32_t id) {
    EmojiState& state = State();
    return id >= 0 && static_cast<size_t>(id) < state.handleList.size() ? &state.handleList[static_cast<size_t>(id)]
                                                                        : nullptr;
}

// The match is exact and case-sensitive; 0 sends the tag on to the rich-text handling.
int32_t LayerOfTag(std::u16string_view name) {
    if (name == u"button") {
        return EmojiTextUtil::buttonLayer;
    }
    if (name == u"line") {
        return EmojiTextUtil::underLineLayer;
    }
    if (name == u"flash") {
        return EmojiTextUtil::flashLayer;
    }
    return 0;
}

int LayerSlot(int32_t layer) {
    return layer == EmojiTextUtil::buttonLayer ? 1 : layer == EmojiTextUtil::underLineLayer ? 2 : 3;
}

/// UTF-16 into UTF-8, into a reused string. A lone surrogate becomes U+FFFD, one unit as before.
void AppendUtf8(std::u16string_view text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
        // written below as F0 9F 98 80. The increment inside the expression uses up the low half.
        if ((code & 0xFC00) == 0xD800 && i + 1 < text.size() && (text[i + 1] & 0xFC00) == 0xDC00) {
            code = 0x10000 + ((code & 0x3FF) << 10) + (text[++i] & 0x3FF);
        } else if ((code & 0xF800) == 0xD800) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
}

/// UTF-8 into UTF-16, into a reused string; what is not valid UTF-8 is made valid first.
void ToUtf16Into(const std::string& text, std::u16string& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        // The top bits of the lead byte give the length; 0 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // Tested before the loop, so that a text cut off in the middle of a character is not read
        // past its end.
        bool valid = length > 0 && i + length <= size;
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        if (!valid) {
            // The assignment replaces what was converted so far, so the whole text goes through
            // the repairing conversion.
            out = Engine::Text::ToUtf16(text);
            return;
        }
        i += length;
        if (code >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, and lower ten, 0x200, give
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
}

/// Same-line test of two visible indexes against a generator's lines, with the handle's inserted breaks.
bool SameLine(const EmojiTextHandle& handle, const Engine::TextGenerator& generator, int32_t a, int32_t b) {
    const auto& lines = generator.Lines();
    // Tested before the indexes, so with a single line even an unknown index counts as being on
    // the same line.
    if (lines.size() < 2) {
        return true;
    }
    const int32_t outputA = handle.OutputOf(a);
    const int32_t outputB = handle.OutputOf(b);
    if (outputA < 0 || outputB < 0) {
        return false;
    }
    // The generator laid out the text with the breaks in it, so both indexes are moved past them
    // before they are compared with line starts.
    const int32_t positionA = outputA + handle.LineOffset(outputA);
    const int32_t positionB = outputB + handle.LineOffset(outputB);
    // Walks the line starts until one parts the two positions or lies beyond both. With starts 0,
    // 10 and 20, positions 9 and 10 part at 10, while 12 and 15 both lie before 20 and share a
    // line. Positions that pass the last start share the last line.
    for (size_t line = 1; line < lines.size(); ++line) {
        const int32_t start = lines[line].startCharIdx;
        const bool aAbove = positionA < start;
        const bool bAbove = positionB < start;
        if (aAbove != bAbove) {
            return false;
        }
        if (aAbove) {
            return true;
        }
    }
    return true;
}

/// One parse, over the state's reused buffers.
class Parser {
public:
    // Relies on ParseText having reset the state, set the handle and filled `content`; both
    // references must outlive the parser.
    Parser(EmojiState& state, const EmojiTextSetting& setting) : s(state), setting(setting) {}

    // An opening '<' or '[' starts collecting into `builder`, and a second opener turns an
    // unfinished first one into plain text. In "a<b[x]" the '[' writes out "<b" and then starts a
    // bracket of its own.
    void Run() {
        const std::u16string& content = s.content;
        bool inTag = false;
        bool inBracket = false;
        for (size_t i = 0; i < content.size(); ++i) {
            const char16_t c = content[i];
            if (c == u'<') {
                WriteCollected(inTag || inBracket);
                s.builder.assign(1, u'<');
                inTag = true;
                inBracket = false;
            } else if (c == u'>' && inTag) {
                inTag = false;
                i = FinishTag(i);
            } else if (c == u'[') {
                WriteCollected(inTag || inBracket);
                s.builder.assign(1, u'[');
                inBracket = true;
                inTag = false;
            } else if (c == u']' && inBracket) {
                inBracket = false;
                FinishBracket();
            } else if (inTag || inBracket) {
                s.builder.push_back(c);
            } else {
                Write(c, false);
            }
        }
        // Tags still open can no longer be closed, so Flush records them as visible text. With
        // none open after that, the unfinished tail is recorded directly behind them.
        Flush();
        WriteCollected(inTag || inBracket);
    }

private:
    /// Writes the unfinished tag or bracket as plain text.
    void WriteCollected(bool collecting) {
        if (collecting) {
            for (const char16_t c : s.builder) {
                Write(c, false);
            }
        }
        s.builder.clear();
    }

    CharInfo Current() const { return {s.layerMask, s.curButtonIndex, s.curUnderLineIndex}; }

    void Write(char16_t c, bool isTag) {
        // Swapped one for one, so no index moves; a no-break space gives the layout no place to
        // wrap.
        if (c == EmojiTextUtil::breakingSpace) {
            c = EmojiTextUtil::noBreakingSpace;
        }
        // Until an open tag is closed it is not known whether its characters are markup or visible
        // text, so everything after it waits here in order.
        if (s.labelCount > 0) {
            s.held.push_back({c, Current(), isTag ? static_cast<int32_t>(s.labelCount) - 1 : -1});
            return;
        }
        Record(c, Current(), !isTag);
    }

    void WriteAll(std::u16string_view text, bool isTag) {
        for (const char16_t c : text) {
            Write(c, isTag);
        }
    }

    void Record(char16_t c, const CharInfo& info, bool visible) {
        EmojiTextHandle& handle = *s.handle;
        s.newContentBuilder.push_back(c);
        const auto output = static_cast<int32_t>(s.newContentBuilder.size() - 1);
        handle.emojiSlot.push_back(-1);
        handle.charInfo.push_back({});
        if (info.customLayer != 0) {
            // InsertEmoji queues one emoji per placeholder in the order written, and held
            // characters are recorded in that order too, so taking the next one keeps the pairs
            // right.
            if ((info.customLayer & EmojiTextUtil::emojiLayer) != 0) {
                EmojiInfo emoji = EmojiInfo::Empty;
                if (s.emojiCacheNext < s.emojiCache.size()) {
                    emoji = s.emojiCache[s.emojiCacheNext++];
                }
                handle.emojiSlot.back() = static_cast<int32_t>(handle.emojis.size());
                handle.emojis.push_back(emoji);
                handle.emojiOutput.push_back(output);
                // The size before the push at the end of this method is the visible index the
                // placeholder is about to get.
                handle.emojiVisible.push_back(static_cast<int32_t>(handle.indexMap.size()));
            }
            const bool button = (info.customLayer & EmojiTextUtil::buttonLayer) != 0;
            const bool line = (info.customLayer & EmojiTextUtil::underLineLayer) != 0;
            handle.charInfo.back() = {info.customLayer, button ? info.buttonIndex : -1, line ? info.lineIndex : -1};
        }
        // These keep their output index and record but get no visible index: "<b>ab</b>" maps
        // visible 0 and 1 to output 3 and 4.
        if (c == u'\t' || c == u'\n' || !visible) {
            return;
        }
        handle.indexMap.push_back(output);
    }

    void Flush() {
        for (const HeldChar& held : s.held) {
            const bool hidden = held.labelIndex >= 0 && s.labelList[static_cast<size_t>(held.labelIndex)].isEngineLable;
            Record(held.character, held.info, !hidden);
        }
        s.held.clear();
        s.labelCount = 0;
    }

    void OpenLable(std::u16string_view name) {
        if (s.labelCount == s.labelList.size()) {
            s.labelList.emplace_back();
        }
        // Counted before its own characters are written, so that Write holds them and marks them
        // with this entry's index.
        LableInfo& entry = s.labelList[s.labelCount++];
        entry.lable.assign(name);
        entry.isEngineLable = false;
        entry.hasChecked = false;
        Write(u'<', true);
        WriteAll(name, true);
        Write(u'>', true);
    }

    void CloseLable(std::u16string_view name) {
        int32_t matched = -1;
        // Searches from the innermost open tag outward and compares only as many characters as the
        // shorter name has, so "size" closes "size=32".
        for (auto p = static_cast<int32_t>(s.labelCount) - 1; p >= 0; --p) {
            const LableInfo& entry = s.labelList[static_cast<size_t>(p)];
            if (entry.hasChecked) {
                continue;
            }
            const size_t shorter = std::min(entry.lable.size(), name.size());
            if (shorter > 0 && std::u16string_view(entry.lable).substr(0, shorter) == name.substr(0, shorter)) {
                matched = p;
                break;
            }
        }
        if (matched < 0) {
            Write(u'<', false);
            Write(u'/', false);
            WriteAll(name, false);
            Write(u'>', false);
            return;
        }
        LableInfo& entry = s.labelList[static_cast<size_t>(matched)];
        entry.isEngineLable = true;
        entry.hasChecked = true;
        // The closing tag of an inner pair is held as well, because the outer tag may still stay
        // open. `labelCount` is not lowered here, since held characters refer to the entries by
        // index.
        if (matched > 0) {
            // Tags opened inside the one that closes can no longer be closed.
            for (size_t p = static_cast<size_t>(matched) + 1; p < s.labelCount; ++p) {
                s.labelList[p].hasChecked = true;
            }
            Write(u'<', true);
            Write(u'/', true);
            WriteAll(name, true);
            Write(u'>', true);
            return;
        }
        // The held text has to be recorded before the closing tag, or the tag would come out in
        // front of it.
        Flush();
        const CharInfo info = Current();
        Record(u'<', info, false);
        Record(u'/', info, false);
        for (const char16_t c : name) {
            Record(c, info, false);
        }
        Record(u'>', info, false);
    }

    // Counting lets a tag nest in itself: after "<line><line>" one "</line>" leaves the count at 1
    // and the bit set.
    void ChangeLayer(int32_t layer, int32_t by) {
        int32_t& count = s.layerCounts[LayerSlot(layer)];
        count += by;
        s.layerMask = count > 0 ? s.layerMask | layer : s.layerMask & ~layer;
    }

    /// Finishes the tag whose '>' stands at `at`; gives the index the scan goes on after.
    size_t FinishTag(size_t at) {
        // A view into `builder` without the '<', so `builder` is cleared only after the name has
        // been used.
        const std::u16string_view name = std::u16string_view(s.builder).substr(1);
        if (!name.empty() && name.front() == u'/') {
            const std::u16string_view closed = name.substr(1);
            if (const int32_t layer = LayerOfTag(closed); layer != 0) {
                ChangeLayer(layer, -1);
                if (layer == EmojiTextUtil::buttonLayer) {
                    s.curButtonIndex = -1;
                }
            } else {
                CloseLable(closed);
            }
            s.builder.clear();
            return at;
        }
        const int32_t layer = LayerOfTag(name);
        if (layer == 0) {
            OpenLable(name);
            s.builder.clear();
            return at;
        }
        s.builder.clear();
        ChangeLayer(layer, 1);
        if (layer == EmojiTextUtil::underLineLayer) {
            // Numbers run from 0 and are not reused within a parse, so two line spans that touch
            // are still told apart when the underlines are drawn.
            ++s.curUnderLineIndex;
        } else if (layer == EmojiTextUtil::buttonLayer) {
            return ReadButtonNumber(at);
        }
        return at;
    }

    /// The "<n>" right after "<button>": the button's number, skipped; otherwise -1 and nothing skipped.
    size_t ReadButtonNumber(size_t at) {
        s.curButtonIndex = -1;
        const std::u16string& content = s.content;
        if (at + 1 >= content.size() || content[at + 1] != u'<') {
            return at;
        }
        const size_t close = content.find(u'>', at + 2);
        if (close == std::u16string::npos) {
            return at;
        }
        char digits[16];
        const size_t length = close - (at + 2);
        if (length == 0 || length >= sizeof(digits)) {
            return at;
        }
        for (size_t k = 0; k < length; ++k) {
            const char16_t c = content[at + 2 + k];
            if (c > 0x7F) {
                return at;
            }
            digits[k] = static_cast<char>(c);
        }
        // from_chars takes a minus sign but no plus, so a leading '+' is stepped over. The test of
        // `end` turns down digits with something behind them, such as "12a".
        const char* begin = digits[0] == '+' ? digits + 1 : digits;
        int32_t number = 0;
        const auto [end, error] = std::from_chars(begin, digits + length, number);
        if (error != std::errc() || end != digits + length || begin == digits + length) {
            return at;
        }
        s.curButtonIndex = number;
        return close;
    }

    void FinishBracket() {
        const std::u16string_view name = std::u16string_view(s.builder).substr(1);
        // A leading '!' is an escape: "[!x]" comes out as the text "[x]", with no lookup.
        if (!name.empty() && name.front() == u'!') {
            Write(u'[', false);
            WriteAll(name.substr(1), false);
            Write(u']', false);
        } else if (const auto found = s.emojiLookup.find(name); found != s.emojiLookup.end()) {
            const EmojiInfo emoji = found->second;
            s.builder.clear();
            InsertEmoji(emoji);
        } else {
            Write(u'[', false);
            WriteAll(name, false);
            Write(u']', false);
        }
        s.builder.clear();
    }

    // With a size of 32 this writes "<size=32>", the placeholders and "</size>"; with -1, the
    // placeholders alone. The size tag goes through OpenLable and CloseLable like a written one,
    // so it gets no visible index and may stand inside other open tags.
    void InsertEmoji(const EmojiInfo& emoji) {
        // Emoji are never underlined; a button or a flash around them stays.
        const bool underlined = (s.layerMask & EmojiTextUtil::underLineLayer) != 0;
        s.layerMask &= ~EmojiTextUtil::underLineLayer;
        const int32_t size = EmojiTextUtil::GetEmojiSize(setting, emoji);
        if (size >= 0) {
            // Large enough for the five letters and the ten digits at most of a non-negative
            // int32_t.
            char16_t tag[24] = u"size=";
            char digits[12];
            const auto end = std::to_chars(digits, digits + sizeof(digits), size).ptr;
            size_t length = 5;
            for (const char* d = digits; d != end; ++d) {
                tag[length++] = static_cast<char16_t>(*d);
            }
            OpenLable(std::u16string_view(tag, length));
        }
        // The bit covers the placeholders alone. If it were set while the size tag is written,
        // Record would take an emoji from the queue for each character of the tag.
        s.layerMask |= EmojiTextUtil::emojiLayer;
        // BreakLongEmoji steps over the same number of placeholders per long emoji, so the two
        // expressions must agree. A count of 0 or below still gives one.
        const int32_t placeholders = emoji.IsLongEmoji() ? std::max(emoji.emojiCount, 1) : 1;
        for (int32_t k = 0; k < placeholders; ++k) {
            s.emojiCache.push_back(emoji);
            Write(EmojiTextUtil::emojiChar, false);
        }
        s.hasLongEmoji = s.hasLongEmoji || emoji.IsLongEmoji();
        s.layerMask &= ~EmojiTextUtil::emojiLayer;
        if (size >= 0) {
            CloseLable(u"size");
        }
        if (underlined) {
            s.layerMask |= EmojiTextUtil::underLineLayer;
        }
    }

    EmojiState& s;
    const EmojiTextSetting& setting;
};

/// Puts a line break in front of each long emoji whose cells would otherwise straddle a wrap.
void BreakLongEmoji(EmojiState& s, const EmojiTextSetting& setting) {
    EmojiTextHandle& handle = *s.handle;
    if (!setting.text) {
        return;
    }
    Engine::TextGenerationSettings generation =
        setting.text->GetGenerationSettings({setting.workingRowWidth, 99999.0f});
    int32_t inserted = 0;
    bool refresh = true;
    const size_t count = handle.emojis.size();
    size_t i = 0;
    // Long placeholders in output order: the placeholders are recorded in that order.
    auto nextLong = [&](size_t from) {
        while (from < count && !handle.emojis[from].IsLongEmoji()) {
            ++from;
        }
        return from;
    };
    for (i = nextLong(0); i < count;) {
        // Laid out again only after a break went in, as that moves the wraps behind it. SameLine
        // needs the measured text and `offsetList` to hold the same breaks.
        if (refresh) {
            s.measured.clear();
            AppendUtf8(s.newContentBuilder, s.measured);
            s.lineGenerator.Populate(s.measured, generation);
        }
        refresh = false;
        const int32_t key = handle.emojiOutput[i];
        const int32_t cells = std::max(handle.emojis[i].emojiCount, 1);
        const int32_t first = handle.emojiVisible[i];
        bool together = true;
        // The cells have consecutive visible indexes, so testing neighbours is enough: three cells
        // take two tests.
        for (int32_t k = 0; k + 1 < cells && together; ++k) {
            together = SameLine(handle, s.lineGenerator, first + k, first + k + 1);
        }
        if (!together) {
            // `key` does not count breaks, so earlier ones shift the place: with breaks at keys 5
            // and 9, the second newline goes in at 9 + 1 = 10. `offsetList` takes the unshifted
            // key, which LineOffset expects, and stays ascending because the emoji are visited in
            // output order.
            s.newContentBuilder.insert(static_cast<size_t>(key + inserted), 1, u'\n');
            handle.offsetList.push_back(key);
            ++inserted;
            refresh = true;
        }
        // The cells of one long emoji are consecutive placeholders.
        size_t skipped = 0;
        while (skipped < static_cast<size_t>(cells) && i < count) {
            i = nextLong(i + 1);
            ++skipped;
        }
    }
}

}  // namespace

// Replaces the whole table. Reading stops at the first bad line; the rows before it stay, and the
// table counts as built even then.
void EmojiTextUtil::BuildEmojiLookUp(std::string_view emojiContent) {
    EmojiState& state = State();
    state.emojiLookup.clear();
    state.tableBuilt = true;
    static constexpr const char* kFieldNames[] = {"", "name", "count", "x", "y", "width", "height", "flags"};
    const std::vector<std::string_view> lines = Engine::Text::Split(emojiContent, "\n");
    // The first line is passed over unread. Messages count lines from 1, hence the `number + 1`
    // above.
    for (size_t number = 1; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (Engine::Text::Trim(line).empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = Engine::Text::Split(line, "\t");
        const auto bad = [&](size_t field, std::string_view why) {
            Engine::Log::Error("Emoji table line {}, field {} ({}): {}", number + 1, field, kFieldNames[field], why);
        };
        if (fields.size() < 8) {
            // Names the first field that is absent: with 5 fields, indexes 0 to 4 exist and the
            // message points at 5, "width".
            bad(std::min<size_t>(fields.size(), 7), "missing; a line holds 8 fields");
            return;
        }
        const std::u16string name = Engine::Text::ToUtf16(Engine::Text::Trim(fields[1]));
        if (name.empty() || state.emojiLookup.contains(name)) {
            bad(1, name.empty() ? "empty" : "already in the table");
            return;
        }
        EmojiInfo info;
        const std::optional<int32_t> count = Engine::Text::ParseInt(fields[2]);
        if (!count || *count > kMaxEmojiCount) {
            bad(2, count ? "above 1024" : "not a whole number");
            return;
        }
        info.emojiCount = *count;
        float* numbers[] = {&info.x, &info.y, &info.size_x, &info.size_y};
        for (size_t k = 0; k < 4; ++k) {
            const std::optional<double> value = Engine::Text::ParseDouble(fields[3 + k]);
            if (!value || !std::isfinite(*value)) {
                bad(3 + k, "not a number");
                return;
            }
            *numbers[k] = static_cast<float>(*value);
        }
        const std::optional<int32_t> flags = Engine::Text::ParseInt(fields[7]);
        if (!flags) {
            bad(7, "not a whole number");
            return;
        }
        info.advanced = *flags;
        state.emojiLookup.emplace(name, info);
    }
}

// Takes the lowest freed slot, whose vectors keep their memory, before adding one. Both lists grow
// together, so an id indexes either.
int32_t EmojiTextUtil::AllocEmojiTextHandle() {
    EmojiState& state = State();
    const auto free = std::find(state.usedHandle.begin(), state.usedHandle.end(), false);
    if (free != state.usedHandle.end()) {
        *free = true;
        return static_cast<int32_t>(free - state.usedHandle.begin());
    }
    state.handleList.emplace_back();
    state.usedHandle.push_back(true);
    return static_cast<int32_t>(state.handleList.size() - 1);
}

void EmojiTextUtil::ReleaseEmojiTextHandle(int32_t id) {
    EmojiState& state = State();
    EmojiTextHandle* handle = HandleOf(id);
    if (!handle) {
        Engine::Log::Error("ReleaseEmojiTextHandle out of list Index:{} ListCount:{}", id, state.handleList.size());
        return;
    }
    handle->Clear();
    state.usedHandle[static_cast<size_t>(id)] = false;
}

// Gives back `content` itself when the handle is unknown, the table was not built or the text is
// empty. Otherwise the result is a shared string that the next parse overwrites, so copy it to
// keep it.
const std::string& EmojiTextUtil::ParseText(const std::string& content, const EmojiTextSetting& setting,
                                            int32_t handleID) {
    EmojiState& s = State();
    EmojiTextHandle* handle = HandleOf(handleID);
    if (!handle) {
        return content;
    }
    s.builder.clear();
    s.newContentBuilder.clear();
    s.layerMask = 0;
    std::fill(std::begin(s.layerCounts), std::end(s.layerCounts), 0);
    s.labelCount = 0;
    s.held.clear();
    s.emojiCache.clear();
    s.emojiCacheNext = 0;
    s.curButtonIndex = -1;
    s.curUnderLineIndex = -1;
    s.handle = handle;
    // Done before the early return below, so that the queries do not answer from the previous
    // text.
    handle->Clear();
    s.hasLongEmoji = false;
    if (!s.tableBuilt || content.empty()) {
        return content;
    }
    ToUtf16Into(content, s.content);
    Parser(s, setting).Run();
    if (s.hasLongEmoji) {
        BreakLongEmoji(s, setting);
    }
    s.result.clear();
    AppendUtf8(s.newContentBuilder, s.result);
    return s.result;
}

// Call it after ParseText, which drops the pointer; until then IsSameLine takes the text as one
// line. The generator is not owned and must live as long as it is set here.
bool EmojiTextUtil::SetTextGenerator(int32_t handleID, const Engine::TextGenerator* generator) {
    EmojiTextHandle* handle = HandleOf(handleID);
    if (!handle) {
        return false;
    }
    handle->textGenerator = generator;
    return true;
}

// The index leaves out inserted breaks; adding GetLineOffset gives the place in the text that
// contains them.
bool EmojiTextUtil::TryGetNewIndex(int32_t handleID, int32_t visibleIndex, int32_t& outputIndex) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    outputIndex = handle ? handle->OutputOf(visibleIndex) : -1;
    return outputIndex >= 0;
}

bool EmojiTextUtil::TryGetEmojiInfo(int32_t handleID, int32_t visibleIndex, EmojiInfo& info) {
    info = EmojiInfo::Empty;
    const EmojiTextHandle* handle = HandleOf(handleID);
    const int32_t output = handle ? handle->OutputOf(visibleIndex) : -1;
    if (output < 0) {
        return false;
    }
    const int32_t slot = handle->emojiSlot[static_cast<size_t>(output)];
    if (slot < 0) {
        return false;
    }
    info = handle->emojis[static_cast<size_t>(slot)];
    return true;
}

bool EmojiTextUtil::TryGetButtonIndex(int32_t handleID, int32_t visibleIndex, int32_t& buttonIndex) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    const CharInfo* info = handle ? handle->InfoOf(visibleIndex) : nullptr;
    const bool found = info && (info->customLayer & buttonLayer) != 0;
    buttonIndex = found ? info->buttonIndex : -1;
    return found;
}

// False for an emoji inside a line span, as InsertEmoji takes that layer off its placeholders, so
// the underline is interrupted there.
bool EmojiTextUtil::TryGetUnderLineIndex(int32_t handleID, int32_t visibleIndex, int32_t& lineIndex) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    const CharInfo* info = handle ? handle->InfoOf(visibleIndex) : nullptr;
    const bool found = info && (info->customLayer & underLineLayer) != 0;
    lineIndex = found ? info->lineIndex : -1;
    return found;
}

bool EmojiTextUtil::IsFlash(int32_t handleID, int32_t visibleIndex) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    const CharInfo* info = handle ? handle->InfoOf(visibleIndex) : nullptr;
    return info && (info->customLayer & flashLayer) != 0;
}

bool EmojiTextUtil::IsSameLine(int32_t handleID, int32_t visibleA, int32_t visibleB) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    if (!handle) {
        return false;
    }
    if (!handle->textGenerator) {
        return true;  // Without lines to ask, everything is one line.
    }
    return SameLine(*handle, *handle->textGenerator, visibleA, visibleB);
}

// The span looks into the handle's own list and holds until the handle is parsed again or
// released.
std::span<const int32_t> EmojiTextUtil::GetEmojiIndex(int32_t handleID) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    return handle ? std::span<const int32_t>(handle->emojiVisible) : std::span<const int32_t>();
}

int32_t EmojiTextUtil::GetLineOffset(int32_t handleID, int32_t outputIndex) {
    const EmojiTextHandle* handle = HandleOf(handleID);
    return handle ? handle->LineOffset(outputIndex) : 0;
}

// -1 means that no size tag is written. Otherwise the scaled font size is rounded down: a scale of
// 1.25 at size 25 gives 31. The ignore flag is tested first and so overrides the three scales.
int32_t EmojiTextUtil::GetEmojiSize(const EmojiTextSetting& setting, const EmojiInfo& info) {
    const auto scaled = [&](float scale) { return Engine::FloorToInt(scale * static_cast<float>(setting.fontSize)); };
    if (info.IsIgnoreScale()) {
        return -1;
    }
    if (info.IsNormalEmoji() && setting.emojiScale != 1.0f) {
        return scaled(setting.emojiScale);
    }
    if (info.IsBigEmoji() && setting.bigEmojiScale != 1.0f) {
        return scaled(setting.bigEmojiScale);
    }
    if (info.IsLongEmoji() && setting.longEmojiScale != 1.0f) {
        return scaled(setting.longEmojiScale);
    }
    return -1;
}

}  // namespace EmojiTextSpace
