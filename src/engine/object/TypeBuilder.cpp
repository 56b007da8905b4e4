/*
 * Collects bound members into a class's list: AddMember files each thunk as an overload under its
 * name, kind and staticness, and Append then gives that overload its defaults.
 */
#include "engine/object/TypeBuilder.h"

#include <algorithm>

namespace Engine {

void MethodBuilder::Append(const ScriptConstant& value) {
    if (overload.defaults.size() == overload.parameters.size()) {
        Throw("A method has more defaults than parameters");
    }
    overload.defaults.push_back(value);
}

MethodBuilder Detail::AddMember(std::vector<ScriptMember>& members, const char* name, ScriptMember::Kind kind,
                                bool isStatic, const Thunk& thunk) {
    const auto present = std::find_if(members.begin(), members.end(), [&](const ScriptMember& member) {
        return member.name == name && member.kind == kind && member.isStatic == isStatic;
    });
    ScriptMember& member =
        present != members.end() ? *present : members.emplace_back(ScriptMember{name, kind, isStatic});
    // The builder refers to an element of `overloads`, so use it before another overload of this
    // member is added, which may move them.
    return MethodBuilder(member.overloads.emplace_back(Overload{
        thunk.invoke, {thunk.parameters, thunk.parameterCount}, thunk.variadic, {}, thunk.resultShape, thunk.direct}));
}

}  // namespace Engine
