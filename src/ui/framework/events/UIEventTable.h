#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/signals/Signal.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// The events that a screen declares by name, each a signal that the event binds below raise and listeners join.
class UIEventTable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIEventTable>& type);

    /// Names to signals, built on first use with one signal per distinct name.
    const std::map<std::string, Signal>& EventTable();
    /// Null for an empty name or one the table does not declare.
    Signal* GetEventSignal(const std::string& eventName);
    /// An empty handle, and a warning, for a name the table does not declare.
    SignalHandle ListenEvent(const std::string& eventName, SignalDelegate callback);
    void ClearEvent(const std::string& eventName);
    void ClearAllEvents();

    std::vector<std::string> events;

private:
    std::map<std::string, Signal> eventTable;
    bool built = false;
};

/// A name-to-object directory of a screen's widgets.
class UINameTable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UINameTable>& type);

    struct BindPair {
        static void Describe(Engine::TypeBuilder<BindPair>& type);

        std::string Name;
        Engine::Ref<Engine::GameObject> Widget;
    };

    /// Built on first use from `binds`; of two entries with one name the first counts, and the second is reported.
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& Lookup();
    Engine::Ref<Engine::GameObject> Find(const std::string& key);
    /// False, and nothing changes, for a name already there.
    bool Add(const std::string& key, const Engine::Ref<Engine::GameObject>& object);

    std::vector<BindPair> binds;

private:
    std::map<std::string, Engine::Ref<Engine::GameObject>> lookup;
    bool built = false;
};

}  // namespace Corvane
