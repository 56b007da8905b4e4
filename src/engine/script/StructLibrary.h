#pragma once

// Private to this folder.

struct lua_State;

namespace Engine {

/// Pushes the "struct" library and sets the global of that name: `pack(format, ...)`, `unpack(format, data[, start])`
/// and `size(format)`. The format's items are:
///
///     < > =      little, big and native byte order        ![n]    align to at most n bytes
///     b B h H    integers of 1 and 2 bytes                l L T   integers of 8 bytes
///     i[n] I[n]  integers of n bytes (4); capitals are unsigned
///     f d        floats of 4 and 8 bytes                  x       a zero byte
///     c[n]       n bytes; c0 packs a whole string, and unpacks as many bytes as the number before it says
///     s          a string that ends with a zero byte
int OpenStructLibrary(lua_State* lua);

}  // namespace Engine
