/*
 * Holds the out-of-line conversions for argument lists and script functions, both built on the
 * frame's generic values and function references.
 */
#include "engine/object/Marshal.h"

namespace Engine {

ScriptArguments Marshal<ScriptArguments>::Get(CallFrame& frame, int slot) {
    ScriptArguments values;
    // Takes every slot from the given one to the last: from slot 2 of 4 it collects 2, 3 and 4.
    for (; slot <= frame.Count(); ++slot) {
        values.push_back(frame.ToValue(slot));
    }
    return values;
}

void Marshal<ScriptArguments>::Push(CallFrame& frame, const ScriptArguments& values) {
    for (const ScriptValue& value : values) {
        frame.PushValue(value);
    }
}

bool Marshal<ScriptFunction>::Matches(CallFrame& frame, int slot) {
    const ScriptKind kind = frame.Kind(slot);
    // Nil counts as a match because Get turns it into an empty handle.
    return kind == ScriptKind::Function || kind == ScriptKind::Nil;
}

ScriptFunction Marshal<ScriptFunction>::Get(CallFrame& frame, int slot) {
    return frame.Kind(slot) == ScriptKind::Nil ? ScriptFunction() : ScriptFunction(frame.ToFunction(slot));
}

void Marshal<ScriptFunction>::Push(CallFrame& frame, const ScriptFunction& value) {
    frame.PushValue(value.Reference());
}

}  // namespace Engine
