/*
 * Reads a compiled gettext catalogue into a map once and then answers lookups from it. The
 * constructor takes each string through MoReader and stores a translation's plural forms under its
 * message. ReadHeader has to run after that, since the header is the translation of the empty
 * message; it sets the number of forms and compiles the plural rule into an Expression. A lookup
 * joins context and text into a key, and for plurals PluralIndex runs the rule on the count to
 * choose the form.
 */
#include "core/i18n/GettextCatalog.h"

#include <cctype>
#include <functional>

#include "engine/base/Error.h"

namespace Corvane {

using namespace Engine;

namespace {

constexpr uint32_t kMagic = 0x950412de;
// The same bytes in reverse order, which is how Word sees them in a big-endian catalogue while
// swapped is still false.
constexpr uint32_t kSwappedMagic = 0xde120495;
// Gettext itself joins context and message with this byte, so a contextual original from the
// catalogue already has the form that Key builds.
constexpr char kContextGlue = '\x04';

int64_t Wrapped(uint64_t value) {
    return static_cast<int64_t>(value);
}

uint32_t Swapped(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

/// Reads the catalogue's words and strings, checking every offset against its size.
class MoReader {
public:
    explicit MoReader(ByteView bytes) : bytes(bytes) {
        if (bytes.size() < 28) {
            Throw("The catalogue is too short: {} bytes", bytes.size());
        }
        const uint32_t magic = Word(0);
        if (magic != kMagic && magic != kSwappedMagic) {
            Throw("The data is no gettext catalogue");
        }
        // Set before any further word is read, as Word depends on it; the magic itself had to be
        // read unswapped.
        swapped = magic == kSwappedMagic;
        if (Word(4) >> 16 > 1) {
            Throw("The catalogue has an unknown major revision {}", Word(4) >> 16);
        }
    }

    uint32_t Word(size_t at) const {
        // Written as a subtraction, since at + 4 could wrap around; the first test keeps the
        // subtraction from going below zero.
        if (at > bytes.size() || bytes.size() - at < 4) {
            Throw("The catalogue ends inside a word at {}", at);
        }
        uint32_t value = 0;
        // Goes from the last byte to the first, so the word is read as little-endian on every
        // machine and needs no alignment: 1c 00 00 00 gives 28.
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | bytes[at + static_cast<size_t>(i)];
        }
        return swapped ? Swapped(value) : value;
    }

    /// The index'th string of the table at `table`.
    std::string_view String(uint32_t table, uint32_t index) const {
        // An entry is 8 bytes, length then offset: entry 3 of a table at 28 starts at 52. The
        // index is widened before it is multiplied, so that the product does not wrap at 32 bits
        // where size_t is wider.
        const size_t entry = static_cast<size_t>(table) + static_cast<size_t>(index) * 8;
        const uint32_t length = Word(entry);
        const uint32_t offset = Word(entry + 4);
        if (offset > bytes.size() || bytes.size() - offset < static_cast<size_t>(length)) {
            Throw("A string of the catalogue lies outside it");
        }
        return AsText(bytes.subspan(offset, length));
    }

private:
    ByteView bytes;
    bool swapped = false;
};

// Gives at least one part, for an empty text too, so no message is stored without a form.
std::vector<std::string> SplitAtZeros(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t zero = text.find('\0'); zero != std::string_view::npos; zero = text.find('\0', start)) {
        parts.emplace_back(text.substr(start, zero - start));
        start = zero + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string Key(std::string_view context, std::string_view text) {
    if (context.empty()) {
        return std::string(text);
    }
    std::string key(context);
    key += kContextGlue;
    key += text;
    return key;
}

}  // namespace

/// The C expression of a "plural=" rule over `n`, compiled once into a tree of closures.
class GettextCatalog::Expression {
public:
    using Node = std::function<int64_t(int64_t)>;

    explicit Expression(std::string_view source) : text(source) {
        root = Ternary();
        Skip();
        if (at != text.size()) {
            Throw("The plural rule \"{}\" has more after its end", text);
        }
    }

    int64_t operator()(int64_t n) const { return root(n); }

private:
    // Limits the recursion of the parser, which parentheses and ?: branches enter again through
    // Ternary.
    static constexpr int kMaxDepth = 64;
    /// Far above what any language's rule needs; the tree is walked by recursion, so its size must stay bounded.
    static constexpr int kMaxNodes = 1000;

    void Skip() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
    }

    bool Take(std::string_view token) {
        Skip();
        if (std::string_view(text).substr(at).starts_with(token)) {
            at += token.size();
            return true;
        }
        return false;
    }

    // Needed beside the depth: a chain like n+n+n makes the tree one level deeper for each
    // operator without nesting in Ternary.
    void Count() {
        if (++nodes > kMaxNodes) {
            Throw("The plural rule \"{}\" has more than {} operators", text.substr(0, 100), kMaxNodes);
        }
    }

    Node Ternary() {
        if (++depth > kMaxDepth) {
            Throw("The plural rule \"{}\" nests too deeply", text);
        }
        Node condition = Binary(0);
        if (Take("?")) {
            Node then = Ternary();
            if (!Take(":")) {
                Throw("The plural rule \"{}\" lacks a ':'", text);
            }
            // Recursing here groups to the right as in C: with "n==1 ? 0 : n==2 ? 1 : 2", a count
            // of 2 fails the first test and gets 1 from the inner one.
            Node otherwise = Ternary();
            condition = [condition, then, otherwise](int64_t n) { return condition(n) ? then(n) : otherwise(n); };
        }
        --depth;
        return condition;
    }

    /// The binary operators, loosest first.
    Node Binary(size_t level) {
        // The first match wins, so "<=" must stand before "<", which would otherwise take its
        // first character and leave the "=" behind.
        static const std::vector<std::vector<std::string_view>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == kLevels.size()) {
            return Unary();
        }
        Node left = Binary(level + 1);
        for (;;) {
            std::string_view found;
            for (const std::string_view op : kLevels[level]) {
                if (Take(op)) {
                    found = op;
                    break;
                }
            }
            if (found.empty()) {
                return left;
            }
            // Both sides come from the next tighter level and the result becomes the new left
            // side, so "7-2-1" is (7-2)-1 = 4.
            Node right = Binary(level + 1);
            left = Combine(found, std::move(left), std::move(right));
            Count();
        }
    }

    static Node Combine(std::string_view op, Node a, Node b) {
        if (op == "||")
            return [a, b](int64_t n) -> int64_t { return a(n) || b(n); };
        if (op == "&&")
            return [a, b](int64_t n) -> int64_t { return a(n) && b(n); };
        if (op == "==")
            return [a, b](int64_t n) -> int64_t { return a(n) == b(n); };
        if (op == "!=")
            return [a, b](int64_t n) -> int64_t { return a(n) != b(n); };
        if (op == "<=")
            return [a, b](int64_t n) -> int64_t { return a(n) <= b(n); };
        if (op == ">=")
            return [a, b](int64_t n) -> int64_t { return a(n) >= b(n); };
        if (op == "<")
            return [a, b](int64_t n) -> int64_t { return a(n) < b(n); };
        if (op == ">")
            return [a, b](int64_t n) -> int64_t { return a(n) > b(n); };
        // The arithmetic wraps at 64 bits, so that no count near the ends of the range overflows.
        if (op == "+")
            return [a, b](int64_t n) { return Wrapped(static_cast<uint64_t>(a(n)) + static_cast<uint64_t>(b(n))); };
        if (op == "-")
            return [a, b](int64_t n) { return Wrapped(static_cast<uint64_t>(a(n)) - static_cast<uint64_t>(b(n))); };
        if (op == "*")
            return [a, b](int64_t n) { return Wrapped(static_cast<uint64_t>(a(n)) * static_cast<uint64_t>(b(n))); };
        // A rule that divides by zero picks the first form rather than ending the program; the one quotient that
        // does not fit wraps too.
        if (op == "/")
            return [a, b](int64_t n) -> int64_t {
                const int64_t d = b(n);
                if (d == -1) {
                    return Wrapped(0 - static_cast<uint64_t>(a(n)));
                }
                return d ? a(n) / d : 0;
            };
        return [a, b](int64_t n) -> int64_t {
            const int64_t d = b(n);
            // The remainder by -1 is 0 for every number, but INT64_MIN % -1 is undefined in C++,
            // so it is not computed.
            return d && d != -1 ? a(n) % d : 0;
        };
    }

    Node Unary() {
        if (Take("!")) {
            // Counted before the recursion: a run of "!" does not pass through Ternary, so this
            // count alone stops it.
            Count();
            Node operand = Unary();
            return [operand](int64_t n) -> int64_t { return !operand(n); };
        }
        if (Take("(")) {
            Node inner = Ternary();
            if (!Take(")")) {
                Throw("The plural rule \"{}\" lacks a ')'", text);
            }
            return inner;
        }
        if (Take("n")) {
            return [](int64_t n) { return n; };
        }
        Skip();
        int64_t value = 0;
        const size_t start = at;
        // Stops once value has reached INT32_MAX, long before the multiplication could overflow.
        // Digits left over then fail the parse: 99999999999 is read up to its tenth digit, and the
        // last 9 fits nowhere in the rule.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < INT32_MAX) {
            value = value * 10 + (text[at++] - '0');
        }
        if (at == start) {
            Throw("The plural rule \"{}\" has something unknown at {}", text, at);
        }
        return [value](int64_t) { return value; };
    }

    std::string text;
    size_t at = 0;
    int depth = 0;
    int nodes = 0;
    Node root;
};

GettextCatalog::GettextCatalog(ByteView bytes) {
    const MoReader reader(bytes);
    const uint32_t count = reader.Word(8);
    const uint32_t originals = reader.Word(12);
    const uint32_t translations = reader.Word(16);
    // Each message has an 8-byte entry in both tables, so 1600 bytes can hold 100 at most. Checked
    // before reserve, which would otherwise allocate for whatever the count claims.
    if (count > bytes.size() / 16) {
        Throw("The catalogue claims {} messages in {} bytes", count, bytes.size());
    }
    messages.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original = reader.String(originals, i);
        // A plural message holds its plural source text after a zero; the key is the singular.
        original = original.substr(0, original.find('\0'));
        messages.emplace(original, SplitAtZeros(reader.String(translations, i)));
    }
    ReadHeader();
}

// Defaulted here, where Expression is complete: the header only declares it, and unique_ptr needs
// the full type to destroy it.
GettextCatalog::GettextCatalog(GettextCatalog&&) noexcept = default;
GettextCatalog::~GettextCatalog() = default;

void GettextCatalog::ReadHeader() {
    const auto header = messages.find("");
    // Without a header the defaults stay: two forms and the rule n != 1.
    if (header == messages.end() || header->second.empty()) {
        return;
    }
    const std::string& text = header->second.front();
    const size_t line = text.find("Plural-Forms:");
    if (line == std::string::npos) {
        return;
    }
    // Without a line end, npos - line is larger than the rest, and substr stops at the end of the
    // text.
    const std::string_view forms = std::string_view(text).substr(line, text.find('\n', line) - line);
    if (const size_t counted = forms.find("nplurals="); counted != std::string_view::npos) {
        // strtoul stops at the ';' and gives 0 when there is no number; this is raised to 1 so
        // that form 0 stays in range.
        pluralCount = std::max<size_t>(1, std::strtoul(std::string(forms.substr(counted + 9)).c_str(), nullptr, 10));
    }
    // Sought from the first ';' on. Without one the inner find gives npos, the outer one finds
    // nothing and the default rule stays.
    if (const size_t rule = forms.find("plural=", forms.find(';')); rule != std::string_view::npos) {
        std::string_view expression = forms.substr(rule + 7);
        expression = expression.substr(0, expression.find(';'));
        plural = std::make_unique<Expression>(expression);
    }
}

size_t GettextCatalog::PluralIndex(int64_t n) const {
    const int64_t index = plural ? (*plural)(n) : (n != 1);
    // The sign is tested before the cast. An index outside the declared forms falls back to 0:
    // with nplurals=3, a rule that gives 3 picks the first form.
    return index >= 0 && static_cast<size_t>(index) < pluralCount ? static_cast<size_t>(index) : 0;
}

const std::vector<std::string>* GettextCatalog::Find(std::string_view context, std::string_view text) const {
    const auto found = messages.find(Key(context, text));
    return found == messages.end() ? nullptr : &found->second;
}

std::string GettextCatalog::GetString(std::string_view text) const {
    return GetParticularString({}, text);
}

std::string GettextCatalog::GetParticularString(std::string_view context, std::string_view text) const {
    const auto* forms = Find(context, text);
    return forms && !forms->empty() ? forms->front() : std::string(text);
}

std::string GettextCatalog::GetPluralString(std::string_view text, std::string_view pluralText, int64_t n) const {
    return Plural({}, text, pluralText, n);
}

std::string GettextCatalog::GetParticularPluralString(std::string_view context, std::string_view text,
                                                      std::string_view pluralText, int64_t n) const {
    return Plural(context, text, pluralText, n);
}

std::string GettextCatalog::Plural(std::string_view context, std::string_view text, std::string_view pluralText,
                                   int64_t n) const {
    const auto* forms = Find(context, text);
    if (!forms) {
        return std::string(n == 1 ? text : pluralText);
    }
    const size_t index = PluralIndex(n);
    // The header may declare more forms than this message has; the first then stands in, and
    // SplitAtZeros made sure there is one.
    return index < forms->size() ? (*forms)[index] : forms->front();
}

}  // namespace Corvane
