#pragma once

// Private to this folder.

#include <string_view>

#include <lua.hpp>

namespace Engine {

/// Pushes what a chunk of the form `return <literal>` gives, where the literal is built of tables, strings without
/// escapes, whole numbers and booleans, and answers true. For any other chunk it pushes nothing and answers false:
/// the compiler then reads it. Data files are mostly such a literal, and reading one is several times cheaper than
/// compiling it. Each table is made at its final size. The order in which `pairs` walks a table may differ from that of
/// the compiled chunk's table, as it may between any two tables with the same contents.
bool PushLiteralChunk(lua_State* lua, std::string_view source);

}  // namespace Engine
