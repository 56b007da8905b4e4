/*
 * Runs short Lua scripts in the engine's embedded interpreter and checks the libraries they reach:
 * value maths, data chunks, JSON, base64, binary packing, beats, routines and file loading. Some
 * tests assert inside the script, others compare the string RunLua returns, or the message
 * LuaError returns, with the expected text. C++ functions and values enter through
 * SetGlobalFunction and SetGlobal. Where a test calls RunLua several times, the pieces share state
 * through Lua globals, because a local ends with its chunk.
 */
#include "support/EngineTest.h"

namespace Engine {
namespace {

using LibrariesTest = Testing::EngineTest;

// Lerp clamps its factor to 0..1, so 2 gives the end and -1 the start. A vector as short as 1e-6
// normalizes to zero. Equality has a tolerance: a gap of 5e-6 is equal, 2e-5 is not. The two Euler
// products fix the order of turns as z, x, y: in the first, x takes forward to down and y leaves
// it there, while y first would end at right. Angles read back are not negative, so -10 returns as
// 350.
TEST_F(LibrariesTest, VectorMathsFollowTheEngine) {
    RunLua(R"(
        local V, Q = Engine.Vector3, Engine.Quaternion
        local function near(a, b) return (a - b).sqrMagnitude < 1e-8 end
        assert(V.Lerp(V.zero, V.one, 2) == V.one)
        assert(V.Lerp(V.zero, V.one, -1) == V.zero)
        assert(V(1e-6, 0, 0).normalized == V.zero)
        assert(near(V(0, 3, 4).normalized, V(0, 0.6, 0.8)))
        assert(V(1, 0, 0) == V(1 + 5e-6, 0, 0))
        assert(V(1, 0, 0) ~= V(1 + 2e-5, 0, 0))
        assert(near(Q.Euler(90, 90, 0) * V.forward, V.down))
        assert(near(Q.Euler(0, 90, 90) * V.up, V.forward))
        local e = Q.Euler(-10, -20, -30).eulerAngles
        assert(math.abs(e.x - 350) < 1e-3 and math.abs(e.y - 340) < 1e-3 and math.abs(e.z - 330) < 1e-3, tostring(e))
        assert(V.Cross(V.right, V.up) == V.forward)
        assert(V.Dot(V(1, 2, 3), V(4, 5, 6)) == 32)
    )");
}

TEST_F(LibrariesTest, ScriptRotationsAgreeWithTheEngines) {
    // Vectors reach these functions as three plain numbers, and first is the index of the x
    // argument. Look, for instance, reads its forward from arguments 1 to 3 and its up from 4 to
    // 6.
    const auto vector = [](CallFrame& frame, int first) {
        return Vector3(frame.ToNumber(first), frame.ToNumber(first + 1), frame.ToNumber(first + 2));
    };
    // The lambdas hold vector by reference, so scripts may call them only while this test body
    // runs.
    Lua().SetGlobalFunction("Euler",
                            [&](CallFrame& frame) { Marshal<Quaternion>::Push(frame, FromEuler(vector(frame, 1))); });
    Lua().SetGlobalFunction("ToEuler", [&](CallFrame& frame) {
        Marshal<Vector3>::Push(frame, ToEuler(Marshal<Quaternion>::Get(frame, 1)));
    });
    Lua().SetGlobalFunction("Look", [&](CallFrame& frame) {
        Marshal<Quaternion>::Push(frame, LookRotation(vector(frame, 1), vector(frame, 4)));
    });
    Lua().SetGlobalFunction("FromTo", [&](CallFrame& frame) {
        Marshal<Quaternion>::Push(frame, FromToRotation(vector(frame, 1), vector(frame, 4)));
    });
    // The absolute dot product in same is needed because q and -q are one rotation; 0.99999 allows
    // about half a degree. The grid has 9 * 7 * 5 = 315 turns, since z ends at 210. At x = 90 and
    // -90 many angle triples describe one rotation, and both sides must choose the same one: near
    // does not wrap, so 0 against 360 fails. RotateTowards moves by at most its limit, from 10 by
    // 20 to 30 degrees.
    RunLua(R"(
        local Q, V = Engine.Quaternion, Engine.Vector3
        local function same(a, b)
            return math.abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.99999
        end
        local function near(a, b) return (a - b).magnitude < 1e-3 end
        for x = -180, 180, 45 do
            for y = -180, 180, 60 do
                for z = -90, 270, 75 do
                    local q = Q.Euler(x, y, z)
                    assert(same(q, Euler(x, y, z)), ("Euler %d %d %d"):format(x, y, z))
                    assert(near(q.eulerAngles, ToEuler(q)), ("eulerAngles %d %d %d"):format(x, y, z))
                    local forward, up = q * V.forward, q * V.up
                    assert(same(Q.LookRotation(forward, up), Look(forward.x, forward.y, forward.z, up.x, up.y, up.z)))
                    assert(same(Q.FromToRotation(V.right, forward), FromTo(1, 0, 0, forward.x, forward.y, forward.z)))
                end
            end
        end
        local a, b = Q.Euler(0, 10, 0), Q.Euler(0, 80, 0)
        assert(same(Q.Slerp(a, b, 2), b) and same(Q.Slerp(a, b, -1), a))
        assert(same(Q.Slerp(a, b, 0.5), Q.Euler(0, 45, 0)))
        assert(math.abs(Q.Angle(a, b) - 70) < 1e-3)
        assert(same(Q.RotateTowards(a, b, 20), Q.Euler(0, 30, 0)))
    )");
}

TEST_F(LibrariesTest, SmallerValueTypesFollowTheSameRules) {
    // The lua delimiter is needed because the RGBA line contains a parenthesis followed by a
    // quote, which would end a plain raw string. Scaling a colour scales alpha too, so half of red
    // has alpha 0.5, while the Lerp keeps alpha 1 because both ends have it.
    RunLua(R"lua(
        local V2, V4, C = Engine.Vector2, Engine.Vector4, Engine.Color
        assert(V2(1e-6, 0).normalized == V2.zero)
        assert(V2(3, 4).magnitude == 5)
        assert(V2.Lerp(V2.zero, V2.one, 3) == V2.one)
        assert(V4(1, 2, 3, 4) * 2 == V4(2, 4, 6, 8))
        assert(V4.Dot(V4(1, 2, 3, 4), V4.one) == 10)
        assert(C.Lerp(C.black, C.white, 0.5) == C(0.5, 0.5, 0.5, 1))
        assert(C.Lerp(C.black, C.white, 7) == C.white)
        assert(C.red * 0.5 == C(0.5, 0, 0, 0.5))
        assert(tostring(C.red) == "RGBA(1, 0, 0, 1)")
    )lua");
}

TEST_F(LibrariesTest, ValuesCrossToCppAsCopies) {
    const Ref<GameObject> object = GameObject::Create("o");
    Lua().SetGlobal("t", ScriptValue(Ref<Object>(object->GetTransform())));
    // p is a table of its own once read, so neither p.x = 5 nor the later p.y = 9 reaches the
    // transform. The assignment to t.position does, and y therefore reads back as 2.
    RunLua("local p = t.position p.x = 5 t.position = Engine.Vector3(1, 2, 3) p.y = 9");
    EXPECT_EQ(object->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(RunLua("return t.position.y"), "2");
    RunLua("t.rotation = Engine.Quaternion.Euler(0, 90, 0)");
    EXPECT_NEAR(object->GetTransform().EulerAngles().y, 90, 1e-3);
}

TEST_F(LibrariesTest, ValuesFromCppAreFreshTablesOfTheirClass) {
    // The script passes a zero-based shape, so the order of its classes table must match the
    // numbering of ValueShape. Four components are handed over whatever the shape.
    Lua().SetGlobalFunction("Push", [](CallFrame& frame) {
        frame.PushComponents(static_cast<ValueShape>(frame.ToNumber(1)), Vector4(1, 2, 3, 4));
    });
    // Counting the pairs catches surplus components: a Vector2 must hold x and y, but no z or w
    // from the four values given. rawget bypasses the metatable, so the fields must sit in the
    // table itself. Writing 7 into a while b keeps 1 shows that two pushes do not share a table.
    RunLua(R"(
        local classes = {Engine.Vector2, Engine.Vector3, Engine.Vector4, Engine.Quaternion, Engine.Color}
        local fields = {"xy", "xyz", "xyzw", "xyzw", "rgba"}
        for shape = 1, #classes do
            local a, b = Push(shape - 1), Push(shape - 1)
            assert(getmetatable(a) == getmetatable(classes[shape](1, 2, 3, 4)), fields[shape])
            local count = 0
            for _ in pairs(a) do count = count + 1 end
            assert(count == #fields[shape], fields[shape])
            for i = 1, #fields[shape] do
                assert(rawget(a, fields[shape]:sub(i, i)) == i, fields[shape])
            end
            a[fields[shape]:sub(1, 1)] = 7
            assert(not rawequal(a, b) and b[fields[shape]:sub(1, 1)] == 1, fields[shape])
        end
    )");
}

// Data chunks that are a plain literal are read without the compiler; the compiler is the judge of the result.
TEST_F(LibrariesTest, DataChunksGiveWhatTheCompilerGives) {
    std::string manifest = "return { bundleInfos = {\n";
    // For i = 7 the entry reads ['luajit64/b7'] = { hash = 'h7', deps = { 'a/s7.lua.bytes',
    // "b/s7", } }, so both quote styles and trailing commas occur. Doubled braces are how fmt
    // writes a literal one.
    for (int i = 0; i < 100; ++i) {
        manifest +=
            fmt::format("['luajit64/b{0}'] = {{ hash = 'h{0}', deps = {{ 'a/s{0}.lua.bytes', \"b/s{0}\", }} }},\n", i);
    }
    manifest += "} }\n";
    // The later entries cover forms that a literal reader could easily take differently from the
    // compiler: escapes, long brackets, hex, a minus apart from its digits, repeated keys,
    // comments, and an integer past 2^53 that a double must round.
    const std::string chunks[] = {
        manifest,
        "return {1, -2, 30, true, false, {x = {y = {}}}, n = 7; ['and'] = 'z'}",
        R"(return { "a\tb", [[long]], 1.5, 0x10, -0, - 3 })",
        "return { a = {}, a = 'x', b = 1, b = 2 }",
        "-- made by a tool\nreturn { 'x' } -- and a comment",
        "return 'text';",
        "return {}",
        "return 123456789012345678",
    };
    // Turns a value into text that can be compared: {1, x = true} becomes
    // {number:1=number:1,string:x=boolean:true}. The parts are sorted because pairs promises no
    // order, and the types are included so that 1 and '1' differ.
    RunLua(R"(
        function dump(value)
            if type(value) ~= "table" then
                return type(value) .. ":" .. tostring(value)
            end
            local parts = {}
            for key, field in pairs(value) do
                parts[#parts + 1] = dump(key) .. "=" .. dump(field)
            end
            table.sort(parts)
            return "{" .. table.concat(parts, ",") .. "}"
        end
    )");
    for (const std::string& chunk : chunks) {
        Lua().SetGlobal("chunk", ScriptValue(chunk));
        Lua().SetGlobal("data", Lua().DoDataString(chunk, "data"));
        EXPECT_EQ(RunLua("return dump(data)"), RunLua("return dump(assert(load(chunk))())")) << chunk;
    }
    // More tables than the compiler has room for as constants.
    std::string crowded = "return {";
    // The inclusive bound makes 65537 inner tables, one more than 65536.
    for (int i = 0; i <= 65536; ++i) {
        crowded += "{'x'},";
    }
    crowded += "}";
    // These are a keyword used as a key, an unfinished table, text after the value, a function
    // call and the crowded table. The call has to be refused without running, as os.exit would end
    // the test process.
    const std::string refusedChunks[] = {"return { end = 1 }", "return {", "return { 'a' } x", "return os.exit(1)",
                                         crowded};
    for (const std::string& refused : refusedChunks) {
        // The message is cut to 40 characters because crowded is about 390,000 long.
        EXPECT_THROW(Lua().DoDataString(refused, "data"), ScriptError) << refused.substr(0, 40);
    }
}

TEST_F(LibrariesTest, JsonEncodesDecodesAndFailsSafely) {
    // Each object has a single key, so the encoded text cannot vary with table order and can be
    // compared exactly.
    EXPECT_EQ(RunLua(R"(local cjson = require "cjson" return cjson.encode(cjson.decode('{"a":[1,2,{"b":"c"}]}')))"),
              R"({"a":[1,2,{"b":"c"}]})");
    EXPECT_THAT(LuaError(R"(require("cjson").decode("{bad"))"), testing::HasSubstr("Expected"));
    // Where cjson raises an error, cjson.safe returns nil and a message.
    EXPECT_EQ(RunLua(R"(local v, e = require("cjson.safe").decode("{bad") return tostring(v) .. " " .. type(e))"),
              "nil string");
}

TEST_F(LibrariesTest, MimeEncodesBase64) {
    // The extra parentheses keep just the first result of the call. Six input bytes make two full
    // groups of three, hence eight characters without padding.
    EXPECT_EQ(RunLua(R"(local mime = require "mime.core" return (mime.b64("hello!")))"), "aGVsbG8h");
    EXPECT_EQ(RunLua(R"(local mime = require "mime.core" return (mime.unb64("aGVsbG8h")))"), "hello!");
}

TEST_F(LibrariesTest, StructPacksAndUnpacksEveryFormat) {
    // The hex column is the exact byte order: -2 in four bytes is feffffff for < and fffffffe for
    // >. The s format appends a zero byte. In >!4i1i4 the second integer is aligned to 4, so three
    // zero bytes follow the first.
    const struct {
        std::string_view format;
        std::string_view values;
        std::string_view hex;
    } cases[] = {
        {"<i4", "-2", "feffffff"},   {">i4", "-2", "fffffffe"},
        {"<I2", "513", "0102"},      {">H", "513", "0201"},
        {"<b", "-1", "ff"},          {"B", "200", "c8"},
        {"<h", "-3", "fdff"},        {"<l", "1", "0100000000000000"},
        {"<f", "1.5", "0000c03f"},   {">d", "-2", "c000000000000000"},
        {"c3", "'abc'", "616263"},   {"s", "'hi'", "686900"},
        {"<i1i2", "1, 2", "010200"}, {">!4i1i4", "1, 2", "0100000000000002"},
    };
    for (const auto& [format, values, hex] : cases) {
        SCOPED_TRACE(format);
        // unpack returns the values followed by the next read position, so packing again uses all
        // but the last element of back. That position is one past the data, because Lua strings
        // count from 1.
        const std::string code = fmt::format(R"(
            local struct = require "struct"
            local packed = struct.pack("{0}", {1})
            local hex = packed:gsub(".", function(c) return string.format("%02x", c:byte()) end)
            local back = {{struct.unpack("{0}", packed)}}
            local again = struct.pack("{0}", unpack(back, 1, #back - 1))
            assert(again == packed, "round trip")
            assert(back[#back] == #packed + 1, "next position")
            return hex)",
                                             format, values);
        EXPECT_EQ(RunLua(code), hex);
    }
    // Without a ! the fields are not aligned: 4 + 2 = 6.
    EXPECT_EQ(RunLua(R"(return require("struct").size("<i4h"))"), "6");
}

TEST_F(LibrariesTest, StructRefusesWhatItCannotRead) {
    // The unpack cases ask for more than the string holds: four bytes from two, a string with no
    // closing zero, or four bytes from position 7 of 8, where two remain. The pack cases give a
    // width of 17 and a letter that is no format.
    for (const char* code : {
             R"(require("struct").unpack("<i4", "ab"))",
             R"(require("struct").unpack("c5", "ab"))",
             R"(require("struct").unpack("s", "abc"))",
             R"(require("struct").pack("<i17", 1))",
             R"(require("struct").pack("q", 1))",
             R"(require("struct").unpack("<i4", "abcdabcd", 7))",
             R"(require("struct").unpack("c9999999999", "ab"))",
         }) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(LuaError(code).empty());
    }
}

TEST_F(LibrariesTest, BeatsCallListenersWithTheirOwners) {
    // The failing listener must not keep other work from happening: Tick has already recorded
    // owner0.5 when the error reaches pcall. Remove needs the same function and owner that Add was
    // given. The second round still raises the error, but adds nothing to heard; a listener left
    // behind would add owner0.25 or a second late.
    RunLua(R"(
        heard = {}
        local owner = {name = "owner"}
        function owner.Tick(self, dt) heard[#heard + 1] = self.name .. dt end
        UpdateBeat:Add(owner.Tick, owner)
        UpdateBeat:Add(function() error("one bad listener") end)
        local function late() heard[#heard + 1] = "late" end
        LateUpdateBeat:Add(late)
        local ok, failure = pcall(UpdateBeat, 0.5, 0.5)
        assert(not ok and failure:find("one bad listener"), "a failure is raised after the walk")
        LateUpdateBeat()
        UpdateBeat:Remove(owner.Tick, owner)
        LateUpdateBeat:Remove(late)
        pcall(UpdateBeat, 0.25, 0.25)
        LateUpdateBeat()
    )");
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "owner0.5,late");
}

TEST_F(LibrariesTest, ScriptRoutinesWaitForFrames) {
    // Start runs the function at once up to its first wait, passing on "begun" as name, so the
    // first step is recorded before any beat.
    RunLua(R"(
        steps = {}
        Engine.Routine.Start(function(name)
            steps[#steps + 1] = name
            Engine.Routine.WaitFrames(2)
            steps[#steps + 1] = "two frames"
        end, "begun")
    )");
    EXPECT_EQ(RunLua("return table.concat(steps, ',')"), "begun");
    // Calling UpdateBeat by hand counts as a frame for the routine. Three calls cover a wait of
    // two.
    for (int frame = 0; frame < 3; ++frame) {
        RunLua("UpdateBeat(0.02, 0.02)");
    }
    EXPECT_EQ(RunLua("return table.concat(steps, ',')"), "begun,two frames");
}

TEST_F(LibrariesTest, WhatCouldCorruptMemoryIsLeftOut) {
    // Bytecode is not verified when it is loaded, so malformed bytecode could damage the
    // interpreter's memory. Both loaders must therefore return nil for the output of string.dump
    // and accept source text only.
    EXPECT_EQ(RunLua(R"(return tostring(loadstring(string.dump(function() end))))"), "nil");
    EXPECT_EQ(RunLua(R"(return tostring(load(string.dump(function() end))))"), "nil");
    // ffi gives scripts raw pointers, so it must be absent from package.loaded as well as refused
    // by require below.
    EXPECT_EQ(RunLua("return tostring(package.loaded.ffi) .. tostring(jit and jit.util)"), "nilnil");
    EXPECT_FALSE(LuaError(R"(require "ffi")").empty());
    EXPECT_FALSE(LuaError(R"(assert(package.loadlib("libc.so.6", "puts")))").empty());
}

TEST_F(LibrariesTest, ScriptsComeFromTheFileLoaderWithTracebacksOnFailure) {
    std::vector<std::string> asked;
    // The loader receives the name as the script wrote it, and nullopt reports that there is no
    // such script. It writes to asked by reference, so asked has to outlive its use.
    Lua().SetFileLoader([&](std::string_view name) -> std::optional<Bytes> {
        asked.emplace_back(name);
        if (name == "lib/util") {
            return ToBytes("return {twice = function(x) return 2 * x end}");
        }
        if (name == "lib/broken") {
            return ToBytes("local function inner()\n    error('deep trouble')\nend\ninner()\nreturn 1");
        }
        return std::nullopt;
    });

    EXPECT_EQ(RunLua(R"(return require("lib/util").twice(21) + require("lib/util").twice(0))"), "42");
    // The second require is served from the loaded modules, so the loader is asked once.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "lib/util"), 1);
    EXPECT_THAT(LuaError(R"(require "lib/missing")"), testing::HasSubstr("lib/missing"));

    try {
        Lua().DoFile("lib/broken");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("deep trouble"));
        EXPECT_THAT(error.what(), testing::HasSubstr("stack traceback:"));
        EXPECT_THAT(error.what(), testing::HasSubstr("lib/broken.lua:4: in main chunk"));
    }
}

}  // namespace
}  // namespace Engine
