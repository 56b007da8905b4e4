#include "engine/script/LiteralChunk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace Engine {
namespace {

/// Deeper literals are left to the compiler, which has limits of its own.
constexpr int kMaxDepth = 100;

/// A whole number of more digits might not be exact as a double.
constexpr size_t kMaxDigits = 15;

/// The compiler refuses a chunk that needs more constants of a kind than this. A literal needs at most one for each
/// table and one for each key whose value is a table, and fewer of the kind that numbers the positions holding
/// tables; a chunk that might need more is left to the compiler to decide.
constexpr size_t kMaxConstants = 65536;

constexpr std::array<std::string_view, 22> kKeywords{
    "and", "break", "do",  "else", "elseif", "end",    "false",  "for",  "function", "goto",  "if",
    "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};

enum CharClass : uint8_t {
    kSpace = 1,
    kDigit = 2,
    kLetter = 4,  ///< Or an underscore.
};

/// The classes of each byte, so that the runs between strings are scanned with one look-up a byte.
constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (const char c : std::string_view(" \t\n\r\f\v")) {
        classes[static_cast<uint8_t>(c)] |= kSpace;
    }
    for (int c = '0'; c <= '9'; ++c) {
        classes[c] |= kDigit;
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        classes[c] |= kLetter;
        classes[c - 'a' + 'A'] |= kLetter;
    }
    classes['_'] |= kLetter;
    return classes;
}();

/// What a string without escapes cannot hold.
constexpr std::array kNotInStrings{'\\', '\n', '\r', '\0'};

bool Is(char c, uint8_t classes) {
    return (kClasses[static_cast<uint8_t>(c)] & classes) != 0;
}

bool IsDigit(char c) {
    return Is(c, kDigit);
}

bool IsNameStart(char c) {
    return Is(c, kLetter);
}

bool IsNamePart(char c) {
    return Is(c, kLetter | kDigit);
}

/// The fields of one table constructor.
struct TableSize {
    int positional = 0;
    int keyed = 0;
};

/// Reads the chunk twice over: without a state it checks the chunk and counts the fields of each table, in the
/// order in which they open; with one it builds the value, giving each table its counts. Any answer of false
/// means that the compiler should read the chunk.
class LiteralReader {
public:
    LiteralReader(std::string_view text, std::vector<TableSize>& sizes, lua_State* lua)
        : text(text), sizes(sizes), lua(lua) {}

    bool Chunk() {
        Space();
        std::string_view word;
        if (!Name(word) || word != "return" || !Value(0)) {
            return false;
        }
        Space();
        Accept(';');
        Space();
        return at == text.size() && sizes.size() + keyedTables <= kMaxConstants;
    }

private:
    bool Value(int depth) {
        Space();
        if (at == text.size()) {
            return false;
        }
        const char next = text[at];
        if (next == '{') {
            return Table(depth + 1);
        }
        std::string_view word;
        if (next == '"' || next == '\'') {
            if (!Quoted(word)) {
                return false;
            }
            if (lua) {
                lua_pushlstring(lua, word.data(), word.size());
            }
            return true;
        }
        if (next == '-' || IsDigit(next)) {
            return Integer();
        }
        if (!Name(word) || (word != "true" && word != "false")) {
            return false;
        }
        if (lua) {
            lua_pushboolean(lua, word == "true");
        }
        return true;
    }

    bool Table(int depth) {
        if (depth > kMaxDepth) {
            return false;
        }
        ++at;
        const size_t sizeIndex = lua ? nextSize++ : sizes.size();
        if (lua) {
            if (!lua_checkstack(lua, 4)) {
                return false;
            }
            lua_createtable(lua, sizes[sizeIndex].positional, sizes[sizeIndex].keyed);
        } else {
            sizes.emplace_back();
        }
        TableSize size;
        for (;;) {
            Space();
            if (Accept('}')) {
                break;
            }
            if (!Field(size, depth)) {
                return false;
            }
            Space();
            if (Accept('}')) {
                break;
            }
            if (!Accept(',') && !Accept(';')) {
                return false;
            }
        }
        if (!lua) {
            sizes[sizeIndex] = size;
        }
        return true;
    }

    bool Field(TableSize& size, int depth) {
        std::string_view key;
        const FieldKind kind = Key(key);
        if (kind == FieldKind::Malformed) {
            return false;
        }
        if (kind == FieldKind::Positional) {
            if (!Value(depth)) {
                return false;
            }
            ++size.positional;
            if (lua) {
                lua_rawseti(lua, -2, size.positional);
            }
            return true;
        }
        if (lua) {
            // The compiler lets one of two equal keys win by rules of its own; such a table is left to it.
            lua_pushlstring(lua, key.data(), key.size());
            lua_pushvalue(lua, -1);
            lua_rawget(lua, -3);
            const bool repeated = !lua_isnil(lua, -1);
            lua_pop(lua, 1);
            if (repeated) {
                return false;
            }
        }
        const size_t tables = sizes.size();
        if (!Value(depth)) {
            return false;
        }
        if (!lua && sizes.size() > tables) {
            ++keyedTables;
        }
        ++size.keyed;
        if (lua) {
            lua_rawset(lua, -3);
        }
        return true;
    }

    enum class FieldKind { Positional, Keyed, Malformed };

    /// Takes `["key"] =` or `name =`, and leaves anything else to be read as a value.
    FieldKind Key(std::string_view& key) {
        const size_t start = at;
        if (Accept('[')) {
            Space();
            if (!Quoted(key)) {
                return FieldKind::Malformed;
            }
            Space();
            if (!Accept(']')) {
                return FieldKind::Malformed;
            }
            Space();
            return Accept('=') ? FieldKind::Keyed : FieldKind::Malformed;
        }
        if (Name(key)) {
            Space();
            if (Accept('=')) {
                const bool reserved = std::find(kKeywords.begin(), kKeywords.end(), key) != kKeywords.end();
                return reserved ? FieldKind::Malformed : FieldKind::Keyed;
            }
        }
        at = start;
        return FieldKind::Positional;
    }

    /// A string without escapes, which has the same bytes in the source and in the value. Strings are most of a
    /// data file, so they are scanned by the C library; the second reading knows them to be good.
    bool Quoted(std::string_view& word) {
        if (at == text.size() || (text[at] != '"' && text[at] != '\'')) {
            return false;
        }
        const char* const begin = text.data() + at + 1;
        const auto* end = static_cast<const char*>(std::memchr(begin, text[at], text.size() - at - 1));
        if (!end) {
            return false;
        }
        word = {begin, static_cast<size_t>(end - begin)};
        at = static_cast<size_t>(end + 1 - text.data());
        // An escape or a line break is the compiler's.
        return lua || std::none_of(kNotInStrings.begin(), kNotInStrings.end(),
                                   [&](char c) { return std::memchr(word.data(), c, word.size()) != nullptr; });
    }

    bool Integer() {
        const bool negative = Accept('-');
        const size_t begin = at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
        const size_t digits = at - begin;
        // Hexadecimal, fractions and exponents, and a minus zero, are the compiler's.
        if (digits == 0 || digits > kMaxDigits || (at < text.size() && (IsNamePart(text[at]) || text[at] == '.'))) {
            return false;
        }
        int64_t value = 0;
        std::from_chars(text.data() + begin, text.data() + at, value);
        if (negative && value == 0) {
            return false;
        }
        if (lua) {
            lua_pushnumber(lua, static_cast<double>(negative ? -value : value));
        }
        return true;
    }

    bool Name(std::string_view& word) {
        if (at == text.size() || !IsNameStart(text[at])) {
            return false;
        }
        const size_t begin = at;
        while (at < text.size() && IsNamePart(text[at])) {
            ++at;
        }
        word = text.substr(begin, at - begin);
        return true;
    }

    /// Comments are left to the compiler: what follows one is then no token that the reader takes.
    void Space() {
        while (at < text.size() && Is(text[at], kSpace)) {
            ++at;
        }
    }

    bool Accept(char c) {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    std::string_view text;
    size_t at = 0;
    std::vector<TableSize>& sizes;
    size_t nextSize = 0;
    size_t keyedTables = 0;  ///< Keyed fields whose value is a table, counted by the first reading.
    lua_State* lua;
};

}  // namespace

bool PushLiteralChunk(lua_State* lua, std::string_view source) {
    std::vector<TableSize> sizes;
    if (!LiteralReader(source, sizes, nullptr).Chunk()) {
        return false;
    }
    const int base = lua_gettop(lua);
    if (!LiteralReader(source, sizes, lua).Chunk()) {
        lua_settop(lua, base);
        return false;
    }
    return true;
}

}  // namespace Engine
