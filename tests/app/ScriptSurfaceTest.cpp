// Calls every member that scripts can reach, of every class that the client registers, with hostile arguments.
#include <map>
#include <set>

#include "app/Modules.h"
#include "app/ScriptSurfaceTable.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Text.h"
#include "engine/device/Screen.h"
#include "engine/object/Asset.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using namespace Engine;

// MemberTable indexes this by the numeric value of ScriptMember::Kind, so the order must follow
// that enum. The probe branches on these exact words, and a renamed one would match no branch and
// leave its members untried.
constexpr std::array kKindNames{"method", "getter", "setter", "event", "list"};

/// Tries each member in every way that a script can use it, and lists the failures that do not name it.
constexpr std::string_view kProbe = R"lua(
local className, members, instance, other = ...
-- Put here before its object was destroyed: a destroyed object that crosses afresh arrives as nil.
local dead = probeDead
local Class = _G
for part in className:gmatch("[^.]+") do Class = Class[part] end

-- Text that names a host or a file stays on this machine: a loopback address, relative to a scratch folder.
local values = {n = 19, nil, true, false, "", "127.0.0.1", 0, -1, 0.5, 2^31, -2^63, 1e308, -1e308, 0 / 0, math.huge,
    -math.huge, {}, {1, 2, 3}, function() end}
values[values.n + 1], values[values.n + 2], values[values.n + 3] = dead, other, Class
values.n = values.n + 3
local selves = {n = 4, instance, dead, other, nil}
if instance == nil then selves = {n = 3, dead, other, nil} end

local wrong = {}
local function try(what, f, ...)
    probeTries = (probeTries or 0) + 1
    local ok, failure = pcall(f, ...)
    if ok then return end
    failure = tostring(failure)
    -- The class may be the one that declares the member, or the receiver's own.
    local member = what.name:gsub("%W", "%%%0")
    if not failure:find("[%a_][%w_.]*%." .. member .. "[: ]") then wrong[#wrong + 1] = className .. "." .. what.name .. " (" .. what.kind .. "): " .. failure end
end

local function each(f)
    for i = 1, values.n do f(values[i]) end
end

for _, member in ipairs(members) do
    local name, kind = member.name, member.kind
    -- Indexing nil or a value of another class is Lua's own affair; only methods are called with any instance.
    local owners = member.static and {n = 1, Class} or kind == "method" and selves or instance == nil and {n = 1, dead} or {n = 2, instance, dead}
    for s = 1, owners.n do
        local self = owners[s]
        if kind == "method" then
            local call = function(...) return Class[name](...) end
            if member.static then
                try(member, call)
                each(function(v) try(member, call, v) try(member, call, v, v) try(member, call, v, v, v, v) end)
            else
                try(member, call, self)
                each(function(v) try(member, call, self, v) try(member, call, self, v, v, v, v) end)
            end
        elseif kind == "getter" then
            try(member, function() return self[name] end)
        elseif kind == "setter" then
            each(function(v) try(member, function() self[name] = v end) end)
        elseif kind == "event" then
            each(function(v) try(member, function() self[name]:Add(v) end) end)
            each(function(v) try(member, function() self[name]:Remove(v) end) end)
        elseif kind == "list" then
            try(member, function() return #self[name] end)
            each(function(v)
                try(member, function() return self[name][v] end)
                try(member, function() self[name][v] = v end)
                try(member, function() self[name]:Insert(v, v) end)
                try(member, function() self[name]:RemoveAt(v) end)
                try(member, function() self[name]:Add(v) end)
            end)
        end
    end
end
return table.concat(wrong, "\n")
)lua";

class ScriptSurfaceTest : public EngineTest {
protected:
    ScriptSurfaceTest() { Game::RegisterModules(); }

    /// A living instance for the methods to work on, where one can be made without knowing the class.
    static ScriptValue MakeInstance(const TypeInfo& type, const Ref<GameObject>& holder) {
        // Compared by address, so this takes the exact class only; the branches below use IsA and
        // so take derived classes too.
        if (&type == &TypeOf<GameObject>()) {
            return Ref<Object>(holder);
        }
        // This must come before the component branch: a transform is a component as well, but the
        // holder already has one, so that one is used instead of adding another.
        if (type.IsA(TypeOf<Transform>())) {
            return Ref<Object>(holder->GetTransform());
        }
        // A component without a newObject function cannot be made, and falls through to the empty
        // value at the end.
        if (type.IsA(TypeOf<Component>()) && type.traits.newObject) {
            return Ref<Object>(holder->AddComponent(type));
        }
        if (type.IsA(TypeOf<Asset>()) && type.traits.newObject) {
            // An asset hangs on no game object, so the object store makes it and Activate is
            // called here by hand. The cast to a reference throws if the type info and the real
            // class disagree.
            Object& object = Service<ObjectStore>().Make(type);
            dynamic_cast<Asset&>(object).Activate();
            return Ref<Object>(object);
        }
        // Scripts can make a record only through its constructor.
        const bool constructible =
            std::any_of(type.members.begin(), type.members.end(),
                        [](const ScriptMember& member) { return member.isStatic && member.name == "New"; });
        if (!type.IsObject() && type.traits.newShared && constructible) {
            return SharedInstance{type.traits.newShared(), &type};
        }
        // The empty value reaches Lua as nil. The probe then calls methods on three receivers
        // (dead, other, nil) instead of four, and reads or writes properties on the dead one
        // alone.
        return {};
    }

    /// A table of {name, kind, static} for the members that this class itself declares.
    std::string MemberTable(const TypeInfo& type) {
        std::vector<std::string> rows;
        const auto add = [&](const ScriptMember& member) {
            // Doubled braces come out single, so a static method New becomes {name = "New", kind =
            // "method", static = true}. A bool formats as true or false, which Lua reads as it
            // stands.
            rows.push_back(fmt::format(R"({{name = "{}", kind = "{}", static = {}}})", member.name,
                                       kKindNames[static_cast<size_t>(member.kind)], member.isStatic));
        };
        std::for_each(type.members.begin(), type.members.end(), add);
        // Members added by extensions join the same rows, so the probe looks them up under the
        // name of the type that carries them.
        for (const TypeInfo::Extension& extension : type.extensions) {
            std::for_each(extension.members.begin(), extension.members.end(), add);
        }
        // The result is a chunk that returns a list of rows; running it hands the probe a real Lua
        // table.
        return fmt::format("return {{{}}}", fmt::join(rows, ", "));
    }
};

TEST_F(ScriptSurfaceTest, EveryBoundMemberSurvivesHostileArgumentsAndNamesItselfWhenItFails) {
    const Engine::Path workingFolder = std::filesystem::current_path();
    std::filesystem::create_directories(folder / "scratch");
    std::filesystem::current_path(folder / "scratch");
    // The working folder belongs to the whole process, so it is put back even when the test leaves
    // early through an exception.
    const ScopeGuard back([&] { std::filesystem::current_path(workingFolder); });
    // Members that capture or read back the screen do the same work at any size; a small one keeps the walk quick.
    Screen::SetResolution(64, 36, false);
    // The probe text is a function body. Wrapped like this, the chunk runs once and returns a
    // function, whose arguments are the class name, the member rows, the instance and a foreign
    // object.
    const ScriptFunction probe(
        *Lua().DoString(fmt::format("return function(...) {} end", kProbe), "probe").Get<ScriptValue::Reference>());
    std::vector<std::string> wrong;
    int classes = 0;
    for (const TypeInfo* type : types.Types()) {
        // Types with nothing bound are skipped and do not count towards the number of classes
        // checked below.
        if (type->members.empty() && type->extensions.empty()) {
            continue;
        }
        SCOPED_TRACE(type->Name());
        ++classes;
        // Each class gets fresh objects, so that what the calls did to one holder does not carry
        // over to the next class.
        const Ref<GameObject> holder = GameObject::Create("holder");
        const Ref<GameObject> victim = GameObject::Create("victim");
        const ScriptValue instance = MakeInstance(*type, holder);
        ScriptValue dead = MakeInstance(*type, victim);
        // A record, or a class that cannot be made here, yields no object reference. The victim
        // itself then serves as the dead object, so the probe has one for each class.
        dead = dead.Get<Ref<Object>>() ? dead : ScriptValue(Ref<Object>(victim));
        // Must come before the next line, which destroys the victim along with its transform and
        // components.
        Lua().SetGlobal("probeDead", dead);
        DestroyImmediate(victim);
        const ScriptValue members = Lua().DoString(MemberTable(*type), "members");
        const ScriptValue other = Ref<Object>(GameObject::Create("other"));

        // An error raised by a call is fine as long as its message names the member: "Foo.Bar: bad
        // value" passes for Bar, while a bare "bad value" comes back as a failure. An empty string
        // means that the class passed.
        const auto failures = probe.Call<std::string>(type->Name(), members, instance, other);

        if (!failures.empty()) {
            wrong.push_back(failures);
        }
        // Gives work that the calls put off to a later frame a chance to run while the holder
        // still exists.
        runtime.StepFrames(2);
        DestroyImmediate(holder);
    }

    // These two lower bounds catch a walk that did nothing: with no classes or no tries, the list
    // of failures would be empty as well, and the test would pass.
    EXPECT_GT(classes, 20);
    // The probe has 22 argument values. An instance method with four receivers is tried 4 * (1 +
    // 22 * 2) = 180 times, so 56 such methods are enough to pass this bound.
    EXPECT_GT(*Lua().GetGlobal("probeTries").Get<double>(), 10'000);
    EXPECT_THAT(wrong, testing::IsEmpty()) << fmt::format("{}", fmt::join(wrong, "\n"));
    TakeLogs("");
}

/// Each member that scripts see on a class, in the form they see it: the rows that the surface table must hold.
std::set<SurfaceRow> BoundSurface(const TypeRegistry& types) {
    using Kind = ScriptMember::Kind;
    // A getter and a setter are bound as separate members with one name. Their flags meet in one
    // Sides, so that the pair gives one row, "property", and not two.
    struct Sides {
        bool read = false, write = false, method = false, event = false, list = false;
    };
    // By class, member and whether it is static.
    std::map<std::tuple<std::string, std::string, bool>, Sides> seen;
    const auto note = [&](const TypeInfo& owner, const ScriptMember& member) {
        // The first sight of a key creates a Sides with all flags false. Later members of the same
        // name only add flags, so the order of binding does not matter.
        Sides& sides = seen[{owner.Name(), std::string(member.name), member.isStatic}];
        sides.read |= member.kind == Kind::Getter;
        sides.write |= member.kind == Kind::Setter;
        sides.method |= member.kind == Kind::Method;
        sides.event |= member.kind == Kind::Event;
        sides.list |= member.kind == Kind::List;
    };
    for (const TypeInfo* type : types.Types()) {
        for (const ScriptMember& member : type->members) {
            note(*type, member);
        }
        for (const TypeInfo::Extension& extension : type->extensions) {
            for (const ScriptMember& member : extension.members) {
                // An extension's member is noted under the type that target() gives, not under the
                // type whose list holds it, because that is where scripts see it.
                note(extension.target(), member);
            }
        }
    }
    std::set<SurfaceRow> rows;
    for (const auto& [key, sides] : seen) {
        const auto& [className, member, isStatic] = key;
        // The first match wins, so a name bound both as a method and as a getter is listed as a
        // method. A setter changes the form of an event or a getter only; a setter with nothing
        // beside it falls to the last case.
        std::string form = sides.method  ? "method"
                           : sides.list  ? "list"
                           : sides.event ? (sides.write ? "writable event" : "event")
                           : sides.read  ? (sides.write ? "property" : "read-only property")
                                         : "write-only property";
        rows.insert({className, member, isStatic ? "static " + form : form});
    }
    return rows;
}

std::string RowText(const SurfaceRow& row) {
    // Prints the row the way the table's source spells it, indented and with its trailing comma,
    // so a reported row reads like a table line.
    return fmt::format(R"(    {{"{}", "{}", "{}"}},)", row.className, row.member, row.form);
}

// The table beside this test is the one list of what scripts can reach, each member in its form: a member bound
// without its row, or a row whose member went or changed its form, fails here.
TEST_F(ScriptSurfaceTest, EveryBoundMemberHasItsRowInTheSurfaceTable) {
    const std::set<SurfaceRow> bound = BoundSurface(types);
    std::set<SurfaceRow> table;
    for (const SurfaceEntry& entry : kScriptSurface) {
        table.insert({entry.className, entry.member, entry.form});
    }
    // The set drops repeats, so a smaller size than the array means a row was listed twice. The
    // test stops here, before the comparison.
    ASSERT_EQ(table.size(), std::size(kScriptSurface)) << "the table repeats a row";

    std::vector<std::string> missing, stale;
    // The two loops compare in both directions. A member that changed its form shows up in both
    // lists: a property that lost its setter is missing as "read-only property" and stale as
    // "property".
    for (const SurfaceRow& row : bound) {
        if (!table.contains(row)) {
            missing.push_back(RowText(row));
        }
    }
    for (const SurfaceRow& row : table) {
        if (!bound.contains(row)) {
            stale.push_back(RowText(row));
        }
    }
    EXPECT_THAT(missing, testing::IsEmpty()) << "bound without a row:\n" << fmt::format("{}", fmt::join(missing, "\n"));
    EXPECT_THAT(stale, testing::IsEmpty()) << "rows of nothing bound:\n" << fmt::format("{}", fmt::join(stale, "\n"));
}

}  // namespace
}  // namespace Testing
