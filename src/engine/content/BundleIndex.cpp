/*
 * Turns a bundle's table of contents into text and back, and tells from a path or a document what
 * type an asset has. Parse first tries a strict one-pass reader; when that gives nothing, it
 * discards the partial result and starts again from the first character with the general JSON
 * reader. Both readers must therefore accept the shape that Dump writes and agree on what it
 * means. A row holds the path, then the type, then a sub-asset name if there is one.
 */
#include "engine/content/BundleIndex.h"

#include <cstring>
#include <optional>

#include "engine/base/JsonCursor.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

// Written by Dump and demanded by both readers, so raising it makes them refuse bundles written
// before.
constexpr int kFormatVersion = 1;

/// Reads the plain shape that `Dump` writes, which is most of the cost of opening a bundle when the general JSON
/// reader does it. Anything else (other members, numbers or escapes, non-ASCII text, a damaged index) answers
/// nothing, and the general reader takes over with its own rules and messages.
class PlainIndexReader {
public:
    explicit PlainIndexReader(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

    std::optional<BundleIndex> Read() {
        BundleIndex index;
        bool hasFormat = false;
        bool hasName = false;
        bool hasAssets = false;
        if (!Take('{')) {
            return std::nullopt;
        }
        // The three members may come in any order, but each exactly once: a repeated or unknown
        // key leaves `read` false and ends the attempt. Text after the closing brace, other than
        // blanks, does so too.
        do {
            std::string key;
            if (!ReadString(key) || !Take(':')) {
                return std::nullopt;
            }
            bool read = false;
            if (key == "format" && !hasFormat) {
                read = hasFormat = ReadFormat();
            } else if (key == "name" && !hasName) {
                read = hasName = ReadString(index.name);
            } else if (key == "assets" && !hasAssets) {
                read = hasAssets = ReadAssets(index.items);
            }
            if (!read) {
                return std::nullopt;
            }
        } while (Take(','));
        if (!Take('}') || !hasFormat || !hasName || !hasAssets) {
            return std::nullopt;
        }
        SkipBlanks();
        return at == end ? std::optional(std::move(index)) : std::nullopt;
    }

private:
    void SkipBlanks() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) {
            ++at;
        }
    }

    bool Take(char wanted) {
        SkipBlanks();
        if (at == end || *at != wanted) {
            return false;
        }
        ++at;
        return true;
    }

    bool ReadFormat() {
        SkipBlanks();
        int version = 0;
        const char* digits = at;
        // Six digits at most keep `version` far from overflow. The character after the number must
        // end the member, so "1," passes, while "1.0" stops at the dot and a seventh digit is
        // itself the wrong follower.
        while (at != end && *at >= '0' && *at <= '9' && at - digits < 6) {
            version = version * 10 + (*at++ - '0');
        }
        // A leading zero, a fraction or an exponent is left to the general reader.
        const bool plain = at != digits && (*digits != '0' || at - digits == 1);
        SkipBlanks();
        return plain && version == kFormatVersion && at != end && (*at == ',' || *at == '}');
    }

    bool ReadString(std::string& text) {
        if (!Take('"')) {
            return false;
        }
        text.clear();
        while (at != end) {
            const char* run = at;
            // The word-wise skip only shortens the way. The loop after it finds the exact stopping
            // character, and also handles the last few bytes of the text.
            SkipPlainWords();
            while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20 &&
                   static_cast<unsigned char>(*at) < 0x80) {
                ++at;
            }
            if (at == end) {
                return false;
            }
            if (*at == '"') {
                // Most names hold no escape, and are copied once.
                text.empty() ? text.assign(run, at) : text.append(run, at);
                ++at;
                return true;
            }
            text.append(run, at);
            // The scan stopped at something other than a quote, so only a backslash with a
            // character after it may go on. Control characters and bytes from 0x80 up end the
            // attempt here.
            if (*at != '\\' || ++at == end) {
                return false;
            }
            const char escaped = Unescaped(*at++);
            if (escaped == 0) {
                return false;
            }
            text += escaped;
        }
        return false;
    }

    /// Steps over whole words of eight plain characters: none is a quote, a backslash, a control character or a
    /// byte from 0x80 up. A word that holds one is left to the byte-wise scan.
    void SkipPlainWords() {
        // The test sets the top bit of a byte that needs attention. For 0x1F, subtracting 0x20
        // borrows and gives 0xFF, so the bit is set; for "!" (0x21) it gives 0x01 and stays clear.
        // Quotes and backslashes become zero through the XOR and are found likewise. A borrow can
        // mark the next byte wrongly, but only when a lower one is already special, so the verdict
        // on the word holds. The order of bytes does not matter.
        constexpr uint64_t kOnes = 0x0101010101010101;
        constexpr uint64_t kHigh = 0x80 * kOnes;
        const auto hasZeroByte = [](uint64_t word) { return (word - kOnes) & ~word; };
        while (end - at >= 8) {
            uint64_t word;
            // Copied, because `at` may have any alignment.
            std::memcpy(&word, at, 8);
            const uint64_t special = word | ((word - 0x20 * kOnes) & ~word) | hasZeroByte(word ^ '"' * kOnes) |
                                     hasZeroByte(word ^ '\\' * kOnes);
            if ((special & kHigh) != 0) {
                return;
            }
            at += 8;
        }
    }

    static char Unescaped(char code) {
        switch (code) {
            case '"':
            case '\\':
            case '/':
                return code;
            case 'b':
                return '\b';
            case 'f':
                return '\f';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            default:
                return 0;
        }
    }

    bool ReadAssets(std::vector<BundleIndex::Item>& items) {
        if (!Take('[')) {
            return false;
        }
        if (Take(']')) {
            return true;
        }
        // Each row is two or three strings. A comma after the last row fails, since another "["
        // must follow it.
        do {
            BundleIndex::Item& item = items.emplace_back();
            if (!Take('[') || !ReadString(item.path) || !Take(',') || !ReadString(item.type)) {
                return false;
            }
            if (Take(',') && !ReadString(item.subName)) {
                return false;
            }
            if (!Take(']')) {
                return false;
            }
        } while (Take(','));
        return Take(']');
    }

    const char* at;
    const char* end;
};

}  // namespace

bool BundleIndex::IsDocument(std::string_view path) {
    // Without a dot, `rfind` gives the largest size_t; the minimum turns that into the end of the
    // path, so the extension is empty and the answer false.
    const std::string extension = Text::ToLower(path.substr(std::min(path.rfind('.'), path.size())));
    return extension == ".prefab" || extension == ".scene" || extension == ".asset" || extension == ".mat";
}

// An empty path matches neither ending, so the document's own "type" decides; sub-assets are typed
// that way.
std::string BundleIndex::TypeOfDocument(std::string_view path, const Json& document) {
    const std::string lowered = Text::ToLower(path);
    if (lowered.ends_with(".prefab")) {
        return "Engine.GameObject";
    }
    return lowered.ends_with(".scene") ? std::string(kSceneType) : JsonCursor(document)["type"].Text();
}

BundleIndex BundleIndex::Parse(std::string_view text) {
    if (std::optional<BundleIndex> plain = PlainIndexReader(text).Read()) {
        return std::move(*plain);
    }
    const Json document = Json::Parse(text);
    const JsonCursor root(document);
    if (root["format"].Int() != kFormatVersion) {
        root["format"].Fail("only format {} can be read", kFormatVersion);
    }
    BundleIndex index{root["name"].Text()};
    index.items.reserve(root["assets"].Size());
    root["assets"].ForEachElement([&](const JsonCursor& item) {
        // The stored row has the type second and the sub-asset name third, while Item declares
        // them the other way round.
        index.items.push_back({item.At(0).Text(), item.Size() > 2 ? item.At(2).Text() : "", item.At(1).Text()});
    });
    return index;
}

std::string BundleIndex::Dump() const {
    Json::Array assets;
    for (const Item& item : items) {
        Json& row = assets.emplace_back(Json::Array{item.path, item.type});
        // Main assets get a row of two, which both readers take as an empty `subName`.
        if (!item.subName.empty()) {
            row.Append(item.subName);
        }
    }
    return Json::Object({{"format", kFormatVersion}, {"name", name}, {"assets", std::move(assets)}}).Dump();
}

}  // namespace Engine
