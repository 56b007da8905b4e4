/*
 * Turns Lua numbers and strings into packed bytes and back, following a format string. Each call
 * makes its own Format, which hands out one item at a time and keeps the byte order and alignment
 * that control letters set, so these affect only the items after them. Pack, Unpack and Size share
 * its padding rule, measured from the start of the data. Lua reaches the three functions through
 * Entry, which runs them under CallGuarded because they report errors by throwing.
 */
#include "engine/script/StructLibrary.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "engine/script/LuaContext.h"

namespace Engine {
namespace {

// An integer is built in a uint64_t, which bounds its size. A "!" without a number also aligns to
// this.
constexpr size_t kMaxIntegerSize = 8;

// A size of 0 means that the length is not in the format: for Chars it is "c0", for ZeroEnded it
// holds in every case.
struct Item {
    enum class Kind { Signed, Unsigned, Float, Padding, Chars, ZeroEnded };

    Kind kind;
    size_t size;
};

class Format {
public:
    // `rest` points into Lua's own string, so argument 1 must stay on the stack while the Format
    // is in use.
    explicit Format(lua_State* lua) : rest(luaL_checkstring(lua, 1)) {}

    // Control letters change the state and the loop goes on: for "<i2" the "<" sets the byte order
    // and the first item returned is a signed integer of 2 bytes.
    std::optional<Item> Next() {
        using enum Item::Kind;
        while (!rest.empty()) {
            const char letter = rest.front();
            rest.remove_prefix(1);
            // clang-format off
            switch (letter) {
                case 'b': return Item{Signed, 1};
                case 'B': return Item{Unsigned, 1};
                case 'h': return Item{Signed, 2};
                case 'H': return Item{Unsigned, 2};
                case 'l': return Item{Signed, 8};
                case 'L': case 'T': return Item{Unsigned, 8};
                case 'i': return Item{Signed, IntegerSize()};
                case 'I': return Item{Unsigned, IntegerSize()};
                case 'f': return Item{Float, 4};
                case 'd': return Item{Float, 8};
                case 'x': return Item{Padding, 1};
                case 'c': return Item{Chars, Number(1)};
                case 's': return Item{ZeroEnded, 0};
                default: Control(letter);
            }
            // clang-format on
        }
        return std::nullopt;
    }

    // An item aligns to its own size, but to no more than the "!" limit. With "!4", a "d" at
    // offset 5 has a step of 4 and gets (4 - 1) % 4 = 3 bytes. The last remainder turns a full
    // step into 0. Strings have a step of 1 and get no padding.
    size_t PaddingBefore(const Item& item, size_t offset) const {
        const size_t step = item.kind == Item::Kind::Chars ? 1 : std::clamp<size_t>(item.size, 1, alignment);
        return (step - offset % step) % step;
    }

    // For 4 bytes, byte 0 has shift 0 in little and 24 in big byte order.
    size_t ShiftOfByte(size_t index, size_t size) const { return 8 * (bigEndian ? size - 1 - index : index); }

private:
    void Control(char letter) {
        if (letter == '<' || letter == '>' || letter == '=') {
            bigEndian = letter == '>' || (letter == '=' && std::endian::native == std::endian::big);
        } else if (letter == '!') {
            alignment = Number(kMaxIntegerSize);
            // This also refuses 0, which would break the clamp and the remainder in PaddingBefore.
            if (!std::has_single_bit(alignment)) {
                Throw("alignment {} is not a power of 2", alignment);
            }
        } else if (letter != ' ') {
            Throw("invalid format option '{}'", letter);
        }
    }

    size_t Number(uint32_t fallback) {
        // Without digits from_chars leaves `fallback` as it was and `end` at the start, so nothing
        // is consumed. "12f" gives 12 and leaves "f".
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), fallback);
        if (error == std::errc::result_out_of_range) {
            Throw("a size in the format is too large");
        }
        rest.remove_prefix(end - rest.data());
        return fallback;
    }

    size_t IntegerSize() {
        const size_t size = Number(4);
        // The lower bound matters to Decode as well: a size of 0 would make it shift by all 64
        // bits.
        if (size < 1 || size > kMaxIntegerSize) {
            Throw("an integer has 1 to {} bytes, not {}", kMaxIntegerSize, size);
        }
        return size;
    }

    std::string_view rest;
    size_t alignment = 1;
    bool bigEndian = std::endian::native == std::endian::big;
};

std::string_view CheckText(lua_State* lua, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(lua, index, &length);
    return {text, length};
}

uint64_t Encode(const Item& item, double number) {
    if (item.kind == Item::Kind::Float) {
        return item.size == 4 ? std::bit_cast<uint32_t>(static_cast<float>(number)) : std::bit_cast<uint64_t>(number);
    }
    // Negative numbers go through int64_t to get their two's complement bits. Pack then writes
    // only the low bytes, so 300 as "B" becomes 44.
    return number < 0.0 ? static_cast<uint64_t>(ToInt<int64_t>(number)) : ToInt<uint64_t>(number);
}

double Decode(const Item& item, uint64_t bits) {
    if (item.kind == Item::Kind::Float) {
        return item.size == 4 ? std::bit_cast<float>(static_cast<uint32_t>(bits)) : std::bit_cast<double>(bits);
    }
    // Moves the item's sign bit to the top and shifts it back down: the single byte 0xFE is
    // shifted by 56 both ways and gives -2. Doubles hold integers exactly only up to 2^53.
    const size_t unusedBits = 64 - 8 * item.size;
    return item.kind == Item::Kind::Signed ? static_cast<double>(static_cast<int64_t>(bits << unusedBits) >> unusedBits)
                                           : static_cast<double>(bits);
}

int Pack(lua_State* lua) {
    Format format(lua);
    std::string packed;
    // Argument 1 is the format, so values start at 2; "x" and control letters use up none.
    int argument = 1;
    while (const auto item = format.Next()) {
        packed.append(format.PaddingBefore(*item, packed.size()), '\0');
        if (item->kind == Item::Kind::Padding) {
            packed += '\0';
        } else if (item->kind == Item::Kind::ZeroEnded) {
            packed.append(CheckText(lua, ++argument)) += '\0';
        } else if (item->kind == Item::Kind::Chars) {
            const std::string_view text = CheckText(lua, ++argument);
            // "c3" cuts "abcd" to "abc" but refuses "ab". For "c0" the size is 0, so this never
            // fails and the whole string is written.
            if (text.size() < item->size) {
                Throw("argument {}: string too short", argument);
            }
            packed.append(item->size == 0 ? text : text.substr(0, item->size));
        } else {
            const uint64_t bits = Encode(*item, luaL_checknumber(lua, ++argument));
            for (size_t i = 0; i < item->size; ++i) {
                packed += static_cast<char>(bits >> format.ShiftOfByte(i, item->size));
            }
        }
    }
    lua_pushlstring(lua, packed.data(), packed.size());
    return 1;
}

/// How many bytes of `rest` the item takes.
size_t SizeInData(lua_State* lua, const Item& item, std::string_view rest) {
    if (item.kind == Item::Kind::ZeroEnded) {
        if (rest.find('\0') == rest.npos) {
            Throw("unfinished string in data");
        }
        // Counts the zero byte too, so that the next item starts behind it.
        return rest.find('\0') + 1;
    }
    if (item.size > 0) {
        return item.size;
    }
    // The first two slots are the arguments, so a stack of 2 has no result yet. A numeric string
    // does not count as a size.
    if (lua_gettop(lua) <= 2 || lua_type(lua, -1) != LUA_TNUMBER || lua_tonumber(lua, -1) < 0.0) {
        Throw("format 'c0' needs a previous size");
    }
    const auto size = ToInt<size_t>(lua_tonumber(lua, -1));
    // The size is used up and not returned: "Bc0" on the bytes 3, a, b, c gives "abc" and the next
    // position, 5.
    lua_pop(lua, 1);
    return size;
}

int Unpack(lua_State* lua) {
    Format format(lua);
    const std::string_view data = CheckText(lua, 2);
    const auto start = ToInt<int64_t>(luaL_optnumber(lua, 3, 1.0));
    // One past the end is allowed: with 4 bytes of data the start may be 1 to 5.
    if (start < 1 || static_cast<size_t>(start - 1) > data.size()) {
        Throw("the start is outside the data");
    }
    // Drops the start argument, so that results begin at slot 3 and the return count is the top
    // minus 2.
    lua_settop(lua, 2);

    auto offset = static_cast<size_t>(start - 1);
    while (const auto item = format.Next()) {
        // Padding may reach past the end, where substr would throw its own exception; held at the
        // end, the item meets the length check below.
        offset = std::min(offset + format.PaddingBefore(*item, offset), data.size());
        const std::string_view rest = data.substr(offset);
        const size_t size = SizeInData(lua, *item, rest);
        if (size > rest.size()) {
            Throw("data string too short");
        }
        // Room for this item and for the position pushed after the loop.
        luaL_checkstack(lua, 2, "too many results");
        if (item->kind == Item::Kind::Chars || item->kind == Item::Kind::ZeroEnded) {
            lua_pushlstring(lua, rest.data(), size - (item->kind == Item::Kind::ZeroEnded));
        } else if (item->kind != Item::Kind::Padding) {
            uint64_t bits = 0;
            for (size_t i = 0; i < size; ++i) {
                // Without the cast to uint8_t a byte from 0x80 up could be sign-extended and spoil
                // the higher bits.
                bits |= uint64_t{static_cast<uint8_t>(rest[i])} << format.ShiftOfByte(i, size);
            }
            lua_pushnumber(lua, Decode(*item, bits));
        }
        offset += size;
    }
    // Positions are 1-based in Lua, so this can serve as the start of the next unpack.
    lua_pushnumber(lua, static_cast<double>(offset + 1));
    return lua_gettop(lua) - 2;
}

int Size(lua_State* lua) {
    Format format(lua);
    size_t size = 0;
    while (const auto item = format.Next()) {
        if (item->size == 0) {
            Throw("options 'c0' and 's' have no fixed size");
        }
        // "!4Bd" gives 1 + 3 + 8 = 12, the length that Pack would produce.
        size += format.PaddingBefore(*item, size) + item->size;
    }
    lua_pushnumber(lua, static_cast<double>(size));
    return 1;
}

// Instantiated once per function, because luaL_Reg takes plain function pointers that carry no
// state.
template <lua_CFunction kFunction>
int Entry(lua_State* lua) {
    return CallGuarded(lua, "struct", [lua] { return kFunction(lua); });
}

}  // namespace

int OpenStructLibrary(lua_State* lua) {
    static constexpr luaL_Reg kFunctions[] = {
        {"pack", Entry<Pack>}, {"unpack", Entry<Unpack>}, {"size", Entry<Size>}, {nullptr, nullptr}};
    // Leaves the library table on the stack, which is the one result returned.
    luaL_register(lua, "struct", kFunctions);
    return 1;
}

}  // namespace Engine
