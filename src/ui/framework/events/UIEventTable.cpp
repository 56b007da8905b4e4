/*
 * Keeps two by-name registries for a screen, one of signals and one of widgets. Both start from a
 * list stored with the component and turn it into a map on first use, emptying the list as they
 * do. A built flag makes that happen once, so names put into a list afterwards have no effect.
 * Lookups, listening and clearing all pass through that build step, so callers need no set-up
 * call.
 */
#include "ui/framework/events/UIEventTable.h"

#include "core/logging/LogSystem.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

const Logger& EventLog() {
    return LogSystem::GetLogger("UIEventTable");
}

}  // namespace

void UIEventTable::Describe(Engine::TypeBuilder<UIEventTable>& type) {
    type.Named("Corvane.UIEventTable").Base<Engine::Component>();
    type.Stored<&UIEventTable::events>("events");
    type.Method<&UIEventTable::ListenEvent>("ListenEvent");
    type.Method<&UIEventTable::ClearEvent>("ClearEvent");
    type.Method<&UIEventTable::ClearAllEvents>("ClearAllEvents");
}

const std::map<std::string, Signal>& UIEventTable::EventTable() {
    if (!built) {
        built = true;
        for (const std::string& name : events) {
            eventTable.try_emplace(name);
        }
        events.clear();
    }
    return eventTable;
}

Signal* UIEventTable::GetEventSignal(const std::string& eventName) {
    if (eventName.empty()) {
        return nullptr;
    }
    EventTable();
    const auto found = eventTable.find(eventName);
    // std::map keeps its nodes in place and nothing here erases an entry, so the pointer holds for
    // as long as the table lives.
    return found == eventTable.end() ? nullptr : &found->second;
}

SignalHandle UIEventTable::ListenEvent(const std::string& eventName, SignalDelegate callback) {
    Signal* signal = GetEventSignal(eventName);
    if (!signal) {
        EventLog().LogWarning(Logger::Context(this), "{0} is trying to listen event {1}, but it does not existed.",
                              GetGameObject().Name(), eventName);
        return {};
    }
    return signal->Add(std::move(callback));
}

void UIEventTable::ClearEvent(const std::string& eventName) {
    Signal* signal = GetEventSignal(eventName);
    if (!signal) {
        EventLog().LogWarning(Logger::Context(this), "{0} is trying to clear event {1}, but it does not existed.",
                              GetGameObject().Name(), eventName);
        return;
    }
    // Empties the signal but leaves its entry in the map, so pointers handed out earlier still
    // reach it.
    signal->Clear();
}

void UIEventTable::ClearAllEvents() {
    EventTable();
    for (auto& [name, signal] : eventTable) {
        signal.Clear();
    }
}

void UINameTable::BindPair::Describe(Engine::TypeBuilder<BindPair>& type) {
    type.Named("Corvane.UINameTable.BindPair");
    type.Constructor<>();
    type.Stored<&BindPair::Name>("Name").Scripted();
    type.Stored<&BindPair::Widget>("Widget").Scripted();
}

void UINameTable::Describe(Engine::TypeBuilder<UINameTable>& type) {
    type.Named("Corvane.UINameTable").Base<Engine::Component>();
    type.Stored<&UINameTable::binds>("binds");
    type.List<&UINameTable::binds>("binds");
    type.Property<&UINameTable::Lookup>("Lookup");
    type.Method<&UINameTable::Find>("Find");
    type.Method<&UINameTable::Add>("Add");
}

const std::map<std::string, Engine::Ref<Engine::GameObject>>& UINameTable::Lookup() {
    if (!built) {
        built = true;
        for (const BindPair& pair : binds) {
            if (!lookup.emplace(pair.Name, pair.Widget).second) {
                LogSystem::GetLogger("UINameTable")
                    .LogError(Logger::Context(this), "{0} has two widgets named {1}; the first one counts",
                              GetGameObject().Name(), pair.Name);
            }
        }
        binds.clear();
    }
    return lookup;
}

// A null result stands for an unknown name, but also for a known one whose stored widget reference
// is null.
Engine::Ref<Engine::GameObject> UINameTable::Find(const std::string& key) {
    const auto& names = Lookup();
    const auto found = names.find(key);
    return found == names.end() ? nullptr : found->second;
}

bool UINameTable::Add(const std::string& key, const Engine::Ref<Engine::GameObject>& object) {
    // Building first lets the stored binds claim their names; otherwise an added object could take
    // a name and the stored widget would then be reported as the duplicate.
    Lookup();
    return lookup.emplace(key, object).second;
}

}  // namespace Corvane
