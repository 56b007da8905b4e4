/*
 * Checks how C++ members described to the type registry behave when Lua scripts use them, by
 * running short scripts against one test component. The component registers its members in the
 * different forms that the binding offers, and the fixture puts an instance into the global
 * "gadget", so a test can change it on one side and look at it from the other. Errors are compared
 * by their text, as scripts are meant to be told the member, the argument and what was expected.
 * Several tests repeat a call in loops long enough to be compiled by LuaJIT, since results and
 * refusals must be the same there as in interpreted code.
 */
#include "engine/base/Event.h"
#include "engine/object/TypeRegistry.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

// The gap between the values shows that scripts exchange the number of the enumerator and not its
// position in the list.
enum class Mood { Calm = 0, Angry = 3 };

/// A component with one member of every kind that the binding knows.
class Gadget final : public Component {
public:
    // Ties each script name to a member or a lambda. The expected error texts in the tests are
    // built from these names, so renaming one here means changing them too.
    static void Describe(TypeBuilder<Gadget>& type) {
        type.Named("Test.Gadget").Base<Component>();
        type.Stored<&Gadget::speed>("speed").Scripted();
        type.Stored<&Gadget::tint>("tint").Scripted();
        type.Field<&Gadget::onHit>("onHit");
        // Goes through the getter and setter, as the field behind them is private.
        type.Property<&Gadget::Mood, &Gadget::SetMood>("mood");
        // Three overloads under one name, told apart by the kind of the argument: number, string
        // or object. Each returns a text that shows which one was chosen.
        type.Method("Pick", [](Gadget&, double) { return std::string("number"); });
        type.Method("Pick", [](Gadget&, std::string_view) { return std::string("text"); });
        type.Method("Pick", [](Gadget&, const Ref<GameObject>& object) { return object->Name(); });
        // The default belongs to the last parameter, b, so Add(1) computes 1 + 10.
        type.Method<&Gadget::Add>("Add").Defaults(10.0f);
        // A tuple reaches the script as several results. For -2.5 they are false, -2 and -0.5,
        // because the whole part is cut towards zero and the rest keeps the sign.
        type.Method("Split",
                    [](Gadget&, double value) { return std::tuple(value >= 0, ToInt(value), value - ToInt(value)); });
        // Turns the bytes round, so a test can tell that the full length arrived, including a zero
        // byte in the middle.
        type.Method("Echo", [](Gadget&, const Bytes& bytes) { return Bytes(bytes.rbegin(), bytes.rend()); });
        type.Method("Sum", [](Gadget&, const std::vector<int>& values) {
            return std::accumulate(values.begin(), values.end(), 0);
        });
        type.Method("Fire", [](Gadget& self, int value) { self.Fired.Raise(value); });
        // Takes one number, one boolean and one object besides the instance. The result depends on
        // each of them and on speed, so an argument that arrives wrongly shows in the sum.
        type.Method("Mix", [](Gadget& self, int32_t count, bool flip, const Transform& other) {
            if (count < 0) {
                // An exception thrown here reaches the script as an error that starts with the
                // member's name.
                Throw("count {} is negative", count);
            }
            return (flip ? -1.0 : 1.0) * count + other.Position().x + self.speed;
        });
        type.Method("Hit", [](Gadget& self) { return self.onHit ? self.onHit(2) : -1; });
        // With a callback set, reading this property runs a script function in the middle of the
        // read. Compiled loops must cope with that too.
        type.Property("aim", [](Gadget& self) { return Vector3(self.onHit ? self.onHit(1) : 0, self.speed, 0); });
        type.Property("reach", [](Gadget& self) { return self.onHit ? self.onHit(3) : 0; });
        type.Property("fast", [](Gadget& self) { return self.speed > 2; });
        // Takes the instance as const, which marks the method as read-only. It still calls back
        // into a script when onHit is set, and otherwise multiplies by speed.
        type.Method("Reach", [](const Gadget& self, double by) {
            return self.onHit ? self.onHit(static_cast<int>(by)) : by * self.speed;
        });
        // True when exactly one of the two conditions holds: the flip, or the other object lying
        // beyond speed on the x axis.
        type.Method("Near", [](const Gadget& self, const Transform& other, bool flip) {
            return flip != (other.Position().x > self.speed);
        });
        type.Static("Twice", [](double value) { return value * 2; });
        type.StaticProperty("count", [] { return 42; });
        // Both ways, as a member that a class may leave open to either form.
        type.StaticProperty("limit", [] { return 7; });
        // The same name exists as a static and as an instance property, so both gadget.limit and
        // Test.Gadget.limit can be read. Neither has a setter.
        type.Property("limit", [](const Gadget&) { return 7; });
        // The C++ function is static and takes no instance, yet scripts call it on one, as
        // gadget:Half(4). Called on the class it is refused.
        type.SharedMethod<&Gadget::Half>("Half");
        // Scripts may add and remove handlers here but not assign to it, unlike the writable event
        // in the next line.
        type.Event<&Gadget::Fired>("Fired");
        type.WritableEvent<&Gadget::Rung>("Rung");
        type.List<&Gadget::values>("values");
    }

    float Add(float a, float b) const { return a + b; }
    static double Half(double value) { return value / 2; }
    // The type is written with its namespace because the plain name Mood means this member
    // function inside the class.
    Engine::Mood Mood() const { return mood; }
    void SetMood(Engine::Mood newMood) { mood = newMood; }

    // Several expected results in the tests are built on this starting value of 1.5.
    float speed = 1.5f;
    Color tint{0.25f, 0.5f, 0.75f, 1};
    // Empty until a test assigns a function, so each use above checks it first.
    std::function<int(int)> onHit;
    Event<int> Fired;
    Event<int> Rung;
    std::vector<int> values{1, 2};

private:
    Engine::Mood mood = Engine::Mood::Calm;
};

// Puts a backslash before each character that has a meaning in a regular expression, so that a
// message is matched literally. For example, "Twice(...)" becomes "Twice\(\.\.\.\)".
std::string EscapeRegex(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (std::string_view("().*+?[]{}|\\^$").find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

class BindingTest : public Testing::EngineTest {
protected:
    // The types are registered first: adding the component and handing it to Lua both need its
    // description.
    BindingTest() {
        types.Add<Gadget>();
        types.AddEnum<Mood>("Test.Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        gadget = GameObject::Create("holder")->AddComponent<Gadget>();
        // Passed as a reference to the base class; the tests show that scripts still reach the
        // members of Gadget through it.
        Lua().SetGlobal("gadget", ScriptValue(Ref<Object>(gadget)));
    }

    Ref<Gadget> gadget;
};

TEST_F(BindingTest, OverloadsAreChosenByTheKindsOfTheArguments) {
    EXPECT_EQ(RunLua("return gadget:Pick(1)"), "number");
    EXPECT_EQ(RunLua("return gadget:Pick('x')"), "text");
    EXPECT_EQ(RunLua("return gadget:Pick(gadget.gameObject)"), "holder");
    // A boolean is not turned into a number or a string to make an overload fit.
    EXPECT_THAT(LuaError("gadget:Pick(true)"), testing::HasSubstr("Test.Gadget.Pick: no overload takes"));
}

TEST_F(BindingTest, DefaultsFillLeftOutAndNilArguments) {
    EXPECT_EQ(RunLua("return gadget:Add(1)"), "11");
    // An explicit nil counts as an argument left out, so the default of 10 is used again.
    EXPECT_EQ(RunLua("return gadget:Add(1, nil)"), "11");
    EXPECT_EQ(RunLua("return gadget:Add(1, 2)"), "3");
}

TEST_F(BindingTest, FurtherResultsComeBackAsMoreValues) {
    EXPECT_EQ(RunLua("local ok, whole, rest = gadget:Split(-2.5) return tostring(ok) .. whole .. rest"), "false-2-0.5");
}

TEST_F(BindingTest, PropertiesReadAndWriteTheObject) {
    EXPECT_EQ(RunLua("return gadget.speed"), "1.5");
    RunLua("gadget.speed = 4");
    // Read from the C++ side, to show that the script wrote to the object itself and not to a
    // copy.
    EXPECT_EQ(gadget->speed, 4.0f);
    RunLua("gadget.mood = Test.Mood.Angry");
    EXPECT_EQ(gadget->Mood(), Mood::Angry);
    EXPECT_EQ(RunLua("return gadget.mood == Test.Mood.Angry"), "true");
    // The static property gives 42 and the static function 8.
    EXPECT_EQ(RunLua("return Test.Gadget.count + Test.Gadget.Twice(4)"), "50");
    EXPECT_THAT(LuaError("gadget.speed = 'fast'"), testing::HasSubstr("Test.Gadget.speed"));
    EXPECT_THAT(LuaError("gadget.noSuchThing = 1"), testing::HasSubstr("noSuchThing"));
    EXPECT_THAT(LuaError("return gadget:NoSuchMethod()"), testing::HasSubstr("NoSuchMethod"));
}

TEST_F(BindingTest, CallbackFieldsAndEventsTakeFunctions) {
    RunLua("gadget.onHit = function(x) return x * 10 end");
    // Hit passes 2 to the callback, and the script function multiplies it by 10.
    EXPECT_EQ(RunLua("return gadget:Hit()"), "20");
    EXPECT_EQ(gadget->onHit(3), 30);
    // Assigning nil empties the std::function, so Hit falls back to -1.
    RunLua("gadget.onHit = nil");
    EXPECT_EQ(RunLua("return gadget:Hit()"), "-1");

    RunLua(R"(
        heard = {}
        handler = function(value) heard[#heard + 1] = value end
        gadget.Fired:Add(handler)
    )");
    gadget->Fired.Raise(5);
    // Remove needs the same function value that was added, hence the global "handler". The 7 is
    // raised after the removal and must not be heard.
    RunLua("gadget:Fire(6) gadget.Fired:Remove(handler) gadget:Fire(7)");
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "5,6");
}

TEST_F(BindingTest, AWritableEventTakesAWholeListOfHandlers) {
    RunLua(R"(
        heard = {}
        function Hear(tag) return function(value) heard[#heard + 1] = tag .. value end end
        gadget.Rung:Add(Hear("old"))
        gadget.Rung = {Hear("a"), Hear("b")}
    )");
    // The assignment replaced the handler tagged "old", so just a and b hear this, in the order of
    // the list.
    gadget->Rung.Raise(1);
    // A single function is taken as a list of one. Adding afterwards extends the new list, so c
    // comes before d.
    RunLua("gadget.Rung = Hear('c') gadget.Rung:Add(Hear('d'))");
    gadget->Rung.Raise(2);
    // Nil empties the list, so the 3 raised next leaves no trace in "heard".
    RunLua("gadget.Rung = nil");
    gadget->Rung.Raise(3);
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "a1,b1,c2,d2");

    // Reading gives the scripts' functions as they are, so that assigning them back keeps them; a handler that C++
    // added is neither shown nor dropped.
    int heardInCpp = 0;
    // From here on the event has a handler of each kind, and assignments from a script may replace
    // only the script ones.
    gadget->Rung.Add([&](int) { ++heardInCpp; });
    RunLua("gadget.Rung = {Hear('x'), Hear('y')} saved = gadget.Rung gadget.Rung = saved");
    EXPECT_EQ(RunLua("return #saved .. ' ' .. #gadget.Rung .. ' ' .. tostring(saved[1] == gadget.Rung[1])"),
              "2 2 true");
    gadget->Rung.Raise(4);
    // Clears x and y but leaves the C++ handler, which therefore counts both the 4 and the 5.
    RunLua("gadget.Rung = nil gadget.Fired:Add(Hear('z'))");
    gadget->Rung.Raise(5);
    EXPECT_EQ(heardInCpp, 2);
    // The length counts script handlers only: none on Rung, although the C++ one is still there,
    // and one on Fired.
    EXPECT_EQ(RunLua("return #gadget.Rung .. ' ' .. #gadget.Fired"), "0 1");
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "a1,b1,c2,d2,x4,y4");

    // One entry that is not a function makes the whole assignment fail, as does a value that is
    // neither a function nor a list.
    EXPECT_THAT(LuaError("gadget.Rung = {Hear('e'), 5}"), testing::HasSubstr("Test.Gadget.Rung"));
    EXPECT_THAT(LuaError("gadget.Rung = 5"), testing::HasSubstr("Test.Gadget.Rung"));
    EXPECT_THAT(LuaError("gadget.Fired = Hear('f')"), testing::HasSubstr("Test.Gadget.Fired is read-only"));
}

// A member reached in the other form than its own is named with the form that works.
TEST_F(BindingTest, AMemberUsedInTheWrongFormSaysHowToUseIt) {
    // Pairs of script and message. An argument that can't be an instance, such as nil or 5, is
    // taken as a sign of the wrong form, while an object of another class is reported as a wrong
    // self.
    const std::pair<const char*, const char*> cases[] = {
        {"return gadget:Twice(2)", "Test.Gadget.Twice is static: call Test.Gadget.Twice(...)"},
        {"return gadget.count", "Test.Gadget.count is static: use Test.Gadget.count"},
        {"gadget.count = 1", "Test.Gadget.count is static: use Test.Gadget.count"},
        {"return Test.Gadget.speed", "Test.Gadget.speed is not static: use instance.speed"},
        {"Test.Gadget.speed = 2", "Test.Gadget.speed is not static: use instance.speed"},
        {"return Test.Gadget.Add(nil, 1)", "Test.Gadget.Add is not static: call instance:Add(...)"},
        {"return Test.Gadget:Hit()", "Test.Gadget.Hit is not static: call instance:Hit(...)"},
        {"return Test.Gadget.Add(5, 1)", "Test.Gadget.Add is not static: call instance:Add(...)"},
        {"return Test.Gadget.Half(4)", "Test.Gadget.Half is not static: call instance:Half(...)"},
        {"gadget.limit = 1", "Test.Gadget.limit is read-only"},
        {"return gadget.nothing", "Test.Gadget.nothing does not exist"},
        {"return Test.Gadget.Twice(gadget)", "Test.Gadget.Twice: argument 1: expected number"},
        {"return Test.Gadget.Add(gadget.gameObject, 1)", "Test.Gadget.Add: self: expected Test.Gadget"},
    };
    for (const auto& [code, message] : cases) {
        // MatchesRegex must match the whole text. The front part allows for a script position,
        // which not every error carries, and the tail for whatever follows the message.
        EXPECT_THAT(LuaError(code), testing::MatchesRegex(fmt::format("(test:[0-9]+: )?{}.*", EscapeRegex(message))))
            << code;
    }
    // The right forms still work: 4 + 42 + 3 is 49.
    EXPECT_EQ(RunLua("return Test.Gadget.Twice(2) + Test.Gadget.count + Test.Gadget.Add(gadget, 1, 2)"), "49");
    // Half gives 2 and both forms of limit give 7, which makes 16.
    EXPECT_EQ(RunLua("return gadget:Half(4) + gadget.limit + Test.Gadget.limit"), "16");
}

// Numbers, booleans and objects reach such a member without a frame; whatever that road does not take goes the
// ordinary one, so the values convert and the refusals read the same either way.
TEST_F(BindingTest, ACallOfNumbersBooleansAndObjectsConvertsAndRefusesAsAnyOther) {
    RunLua("other = Engine.GameObject('other') other.transform.position = Engine.Vector3(10, 0, 0)");
    // The flip turns the count into -2; adding the other object's x of 10 and the speed of 1.5
    // gives 9.5.
    EXPECT_EQ(RunLua("return gadget:Mix(2, true, other.transform)"), "9.5");
    // The count is a 32-bit integer, so 2^32 + 3 wraps round to 3. The gadget stands at x = 0,
    // which leaves 3 + 1.5.
    EXPECT_EQ(RunLua("return gadget:Mix(2^32 + 3, false, gadget.transform)"), "4.5");
    // Not-a-number arrives as 0, so only the speed is left.
    EXPECT_EQ(RunLua("return gadget:Mix(0 / 0, false, gadget.transform)"), "1.5");

    // The script keeps its value for the transform after the object is destroyed; using it must
    // give an error that says so.
    RunLua("gone = Engine.GameObject('gone').transform Engine.Object.DestroyImmediate(gone.gameObject)");
    // Nothing is converted between kinds: '2' is not taken as a number, nor 1 as a boolean. The
    // negative count passes the argument checks and is refused by the method itself.
    const std::pair<const char*, const char*> refusals[] = {
        {"gadget:Mix('2', true, other.transform)", "Test.Gadget.Mix: argument 1: expected number, got string"},
        {"gadget:Mix(2, 1, other.transform)", "Test.Gadget.Mix: argument 2: expected boolean, got number"},
        {"gadget:Mix(2, true, other)", "Test.Gadget.Mix: argument 3: expected Engine.Transform, got Engine.GameObject"},
        {"gadget:Mix(2, true, gone)", "Test.Gadget.Mix: argument 3: expected Engine.Transform, got a destroyed"},
        {"gadget:Mix(2, true)", "Test.Gadget.Mix: argument 3: expected Engine.Transform, got nil"},
        {"gadget:Mix(-1, true, other.transform)", "Test.Gadget.Mix: count -1 is negative"},
        {"gadget.Mix(other, 2, true, other.transform)", "Test.Gadget.Mix: self: expected Test.Gadget"},
    };
    for (const auto& [code, message] : refusals) {
        EXPECT_THAT(LuaError(code), testing::HasSubstr(message)) << code;
    }
}

// A property write finds its setter by the interned name; anything else is refused at the line that wrote it, and a
// setter converts and refuses as it does when called.
TEST_F(BindingTest, APropertyWriteConvertsOrIsRefusedWhereItIsWritten) {
    // A float can't hold the added 0.5 at this size, so 2^31 itself is stored. The mood takes a
    // plain number, and the colour's alpha is 1 when left out.
    RunLua("gadget.speed = 2^31 + 0.5 gadget.mood = 3 gadget.tint = Engine.Color(1, 0, 0)");
    EXPECT_EQ(gadget->speed, 2147483648.0f);
    EXPECT_EQ(gadget->Mood(), Mood::Angry);
    EXPECT_EQ(gadget->tint, Color(1, 0, 0, 1));

    RunLua("gone = Engine.GameObject('gone'):AddComponent(Test.Gadget) Engine.Object.DestroyImmediate(gone)");
    // The first six name no writable member and carry the script position. The last three find the
    // setter, and their message starts with the member instead.
    const std::pair<const char*, const char*> refusals[] = {
        {"gadget.nothing = 1", "test:2: Test.Gadget.nothing does not exist"},
        {"gadget[1] = 1", "test:2: Test.Gadget.1 does not exist"},
        {"gadget[gadget] = 1", "test:2: Test.Gadget.userdata does not exist"},
        {"gadget.Add = 1", "test:2: Test.Gadget.Add does not exist"},
        {"gadget.aim = 1", "test:2: Test.Gadget.aim is read-only"},
        {"gadget.count = 1", "test:2: Test.Gadget.count is static: use Test.Gadget.count"},
        {"gadget.speed = '2'", "Test.Gadget.speed: argument 1: expected number, got string"},
        {"gadget.speed = nil", "Test.Gadget.speed: argument 1: expected number, got nil"},
        {"gone.speed = 1", "Test.Gadget.speed: self: expected Test.Gadget, got a destroyed Test.Gadget"},
    };
    for (const auto& [code, message] : refusals) {
        // The write is put on the second line, so "test:2:" proves that the position is that of
        // the write and not the start of the script.
        EXPECT_THAT(LuaError(fmt::format("local x = 1\n{}", code)), testing::StartsWith(message)) << code;
    }
    // None of the refused writes may have changed the value.
    EXPECT_EQ(gadget->speed, 2147483648.0f);
}

TEST_F(BindingTest, AListIsALiveViewAndTablesCrossAsCopies) {
    // Indices count from one. The list goes from {1, 2} to {1, 2, 3}, then {10, 2, 3}, and
    // removing the second entry leaves {10, 3}.
    RunLua("local v = gadget.values v:Add(3) v[1] = 10 v:RemoveAt(2)");
    EXPECT_THAT(gadget->values, testing::ElementsAre(10, 3));
    // Added in C++, and seen by the script without any further step, because the view reads the
    // vector itself.
    gadget->values.push_back(7);
    EXPECT_EQ(RunLua("local v = gadget.values return #v .. ':' .. v[3] .. ':' .. tostring(v:IndexOf(3))"), "3:7:2");
    // Assigning a table replaces the contents of the vector.
    RunLua("gadget.values = {4, 5}");
    EXPECT_THAT(gadget->values, testing::ElementsAre(4, 5));
    // Here the table is converted into a vector for the length of the call.
    EXPECT_EQ(RunLua("return gadget:Sum({1, 2, 3})"), "6");
    EXPECT_THAT(LuaError("return gadget.values[9]"), testing::HasSubstr("out of range"));
}

TEST_F(BindingTest, ByteArraysCrossAsStrings) {
    // The zero byte must not end the string in either direction.
    EXPECT_EQ(RunLua(R"(return gadget:Echo("a\0b") == "b\0a")"), "true");
}

TEST_F(BindingTest, AnObjectIsOneValueUntilItIsDestroyed) {
    // Reaching the same object by two ways must give equal values, so scripts can compare objects
    // with ==.
    EXPECT_EQ(RunLua("return gadget == gadget.gameObject:GetComponent(Test.Gadget)"), "true");
    EXPECT_EQ(RunLua("return Engine.IsAlive(gadget)"), "true");

    DestroyImmediate(gadget);

    // The script's value outlives the object. IsAlive tells the difference, while reading a member
    // or calling a method fails with the member's name.
    EXPECT_EQ(RunLua("return Engine.IsAlive(gadget)"), "false");
    EXPECT_EQ(RunLua("return Engine.IsAlive(nil)"), "false");
    EXPECT_THAT(LuaError("return gadget.speed"), testing::HasSubstr("Test.Gadget.speed"));
    EXPECT_THAT(LuaError("return gadget:Add(1)"), testing::HasSubstr("Test.Gadget.Add"));
}

TEST_F(BindingTest, WrongInstancesAreRefused) {
    // Three wrong instances: an object of another class, nil and a plain table. None may reach the
    // C++ method.
    EXPECT_THAT(LuaError("return Test.Gadget.Add(gadget.gameObject, 1)"), testing::HasSubstr("Test.Gadget.Add"));
    EXPECT_THAT(LuaError("return Test.Gadget.Add(nil, 1)"), testing::HasSubstr("Test.Gadget.Add"));
    EXPECT_THAT(LuaError("return Test.Gadget.Add({}, 1)"), testing::HasSubstr("Test.Gadget.Add"));
}

// Past a few dozen rounds a loop runs compiled, and value-type properties take their own road there.
TEST_F(BindingTest, ValuePropertiesInCompiledLoopsAreFreshCopiesOfTheCurrentValue) {
    // Writing -1 to the copy must not reach the transform, so y is read as 2 in each of the 300
    // rounds and sums to 600. The copies are kept to show that no two rounds share one. The read
    // with compilation switched off checks the interpreted way as well.
    RunLua(R"(
        local t = gadget.transform
        local kept, sum = {}, 0
        for i = 1, 300 do
            t.position = Engine.Vector3(i, 2, 3)
            local p = t.position
            assert(getmetatable(p) == getmetatable(Engine.Vector3()) and p.x == i and p.y + p.z == 5, i)
            p.y = -1
            kept[i] = p
            sum = sum + t.position.y
        end
        assert(sum == 600 and t.position.y == 2)
        assert(kept[7].x == 7 and kept[300].x == 300 and not rawequal(kept[1], kept[2]))
        jit.off()
        assert(not jit.status() and t.position.x == 300)
        jit.on()
        assert(jit.status())
    )");
    // The last round set x to 300, and the C++ side must agree with what the script read.
    EXPECT_EQ(gadget->GetTransform().Position(), Vector3(300, 2, 3));

    // Every shape, on an object and on a record; each loop is compiled on its own.
    RunLua(R"(
        local t, b = gadget.transform, Engine.Bounds(Engine.Vector3(1, 2, 3), Engine.Vector3(4, 6, 8))
        t.rotation = Engine.Quaternion(0, 0.6, 0, 0.8)
        local r = Engine.Rect(1, 2, 3, 4)
        local cases = {
            {function() return t.rotation end, "Quaternion", {x = 0, y = 0.6, z = 0, w = 0.8}},
            {function() return b.max end, "Vector3", {x = 3, y = 5, z = 7}},
            {function() return r.size end, "Vector2", {x = 3, y = 4}},
            {function() return gadget.tint end, "Color", {r = 0.25, g = 0.5, b = 0.75, a = 1}},
        }
        for _, case in ipairs(cases) do
            local read, class, expected = case[1], Engine[case[2]], case[3]
            for i = 1, 200 do
                local v = read()
                assert(getmetatable(v) == getmetatable(class()), case[2])
                for field, value in pairs(expected) do
                    assert(math.abs(v[field] - value) < 1e-6, case[2] .. "." .. field)
                end
            end
        end
    )");
}

TEST_F(BindingTest, ValuePropertiesInCompiledLoopsFailAndRunScriptsAsElsewhere) {
    RunLua("gadget.onHit = function(x) return x * 10 end");
    // The callback gives aim an x of 10 and speed gives it a y of 1.5, so 300 rounds add up to
    // 3450.
    EXPECT_EQ(RunLua("local sum = 0 for i = 1, 300 do sum = sum + gadget.aim.x + gadget.aim.y end return sum"), "3450");

    // The object goes in round 200, when the loop has long been compiled, so the compiled read
    // must notice that its target has been destroyed.
    const std::string error = LuaError(R"(
        local t = gadget.transform
        for i = 1, 300 do
            if i == 200 then Engine.Object.DestroyImmediate(gadget.gameObject) end
            local x = t.position.x
        end
    )");
    EXPECT_THAT(error,
                testing::HasSubstr("Engine.Transform.position: self: expected Engine.Transform, got a destroyed"));
    // Calls the index function directly with a userdata that is no engine object, which ordinary
    // property syntax would never pass to it.
    EXPECT_THAT(LuaError("return debug.getmetatable(Engine.GameObject().transform).__index(newproxy(), 'position')"),
                testing::HasSubstr("Engine.Transform.position: self: expected Engine.Transform, got userdata"));
    EXPECT_THAT(LuaError("return Engine.GameObject().transform.nothing"),
                testing::MatchesRegex("test:[0-9]+: Engine.Transform.nothing does not exist"));
}

// Number and boolean properties take the same road in compiled loops, and fall back where it does not reach.
TEST_F(BindingTest, NumberAndBooleanPropertiesInCompiledLoopsReadTheCurrentValue) {
    // Speed is written and read in each round, so a value kept from an earlier round would spoil
    // the sum. It exceeds 2 from the third round on, which makes 298 of 300. Reach calls the
    // script function with 3 and gets 30 each time, 9000 in total.
    RunLua(R"(
        local sum, fast = 0, 0
        for i = 1, 300 do
            gadget.speed = i
            sum = sum + gadget.speed
            if gadget.fast then fast = fast + 1 end
        end
        assert(sum == 300 * 301 / 2 and fast == 298, sum .. " " .. fast)
        gadget.onHit = function(x) return x * 10 end
        local reach = 0
        for i = 1, 300 do reach = reach + gadget.reach end
        assert(reach == 9000, reach)
        jit.off()
        assert(gadget.speed == 300 and gadget.fast == true and gadget.reach == 30)
        jit.on()
    )");
    // Here just the component is destroyed, in the middle of the compiled loop.
    EXPECT_THAT(LuaError(R"(
        for i = 1, 300 do
            if i == 200 then Engine.Object.DestroyImmediate(gadget) end
            local fast = gadget.fast
        end
    )"),
                testing::HasSubstr("Test.Gadget.fast: self: expected Test.Gadget, got a destroyed"));
}

// Read-only methods take the same road in compiled loops; whatever it does not take, the ordinary one does, once.
TEST_F(BindingTest, ReadOnlyMethodsInCompiledLoopsCallAndRefuseAsElsewhere) {
    // Near is true in the odd rounds, since the other object at x = 4 lies beyond 1.5 and the flip
    // is set in the even ones. The second half counts the calls of the script function: more than
    // 300 would mean that falling back to the ordinary road ran a method twice.
    RunLua(R"(
        other = Engine.GameObject('other').transform
        other.position = Engine.Vector3(4, 0, 0)
        local sum, near = 0, 0
        for i = 1, 300 do
            sum = sum + gadget:Reach(i)
            if gadget:Near(other, i % 2 == 0) then near = near + 1 end
        end
        assert(sum == 1.5 * 300 * 301 / 2 and near == 150, sum .. " " .. near)
        local calls = 0
        gadget.onHit = function(x) calls = calls + 1 return x * 10 end
        sum = 0
        for i = 1, 300 do sum = sum + gadget:Reach(i) end
        assert(sum == 10 * 300 * 301 / 2 and calls == 300, sum .. " " .. calls)
    )");
    // Each loop runs well for 199 rounds and goes wrong in round 200, after it has been compiled
    // for the right kinds. The case that destroys "other" must stay last, because earlier ones use
    // that object.
    const std::pair<const char*, const char*> refusals[] = {
        {"for i = 1, 300 do gadget:Reach(i < 200 and i or '1') end",
         "Test.Gadget.Reach: argument 1: expected number, got string"},
        {"for i = 1, 300 do gadget:Near(i < 200 and other or gadget, true) end",
         "Test.Gadget.Near: argument 1: expected Engine.Transform, got Test.Gadget"},
        {"for i = 1, 300 do gadget:Near(other, i < 200 or nil) end",
         "Test.Gadget.Near: argument 2: expected boolean, got nil"},
        {"for i = 1, 300 do Test.Gadget.Reach(i < 200 and gadget or other, 1) end",
         "Test.Gadget.Reach: self: expected Test.Gadget, got Engine.Transform"},
        {"for i = 1, 300 do if i == 200 then Engine.Object.DestroyImmediate(other.gameObject) end "
         "gadget:Near(other, true) end",
         "Test.Gadget.Near: argument 1: expected Engine.Transform, got a destroyed Engine.Transform"},
    };
    for (const auto& [code, message] : refusals) {
        EXPECT_THAT(LuaError(code), testing::HasSubstr(message)) << code;
    }
}

TEST_F(BindingTest, ScenesAreReachableFromScripts) {
    // The child is attached while both objects stand at the origin, so moving the parent
    // afterwards carries it to the same place. The clone is destroyed at once, whereas Destroy on
    // the original waits for the frame.
    RunLua(R"lua(
        local go = Engine.GameObject("made")
        local child = Engine.GameObject.New("child")
        child.transform:SetParent(go.transform)
        go.transform.position = Engine.Vector3(1, 2, 3)
        assert(child.transform.position == Engine.Vector3(1, 2, 3))
        assert(Engine.GameObject.Find("made/child") == child)
        local clone = Engine.Object.Instantiate(go)
        assert(clone.name == "made(Clone)", clone.name)
        Engine.Object.DestroyImmediate(clone)
        assert(not Engine.IsAlive(clone))
        Engine.Object.Destroy(go)
    )lua");
    // Still found, because the destruction has been asked for but not carried out until the frame
    // is stepped.
    EXPECT_TRUE(GameObject::Find("made"));
    runtime.StepFrame();
    EXPECT_FALSE(GameObject::Find("made"));
    EXPECT_EQ(RunLua("return Engine.Time.frameCount"), "1");
}

TEST_F(BindingTest, AFunctionHandleOfAClosedStateDoesNothing) {
    const ScriptFunction function = Lua().GetFunction("tostring");
    ASSERT_TRUE(function);
    // The handle is still held here while the Lua state goes away beneath it, so it must notice
    // this and not touch the state again.
    CloseLua();
    EXPECT_FALSE(function);
    // A live tostring would return "1". The empty string is the default result of a call that did
    // not take place.
    EXPECT_EQ(function.Call<std::string>(1), "");
}

}  // namespace
}  // namespace Engine
