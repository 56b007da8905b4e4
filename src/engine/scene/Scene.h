#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"

namespace Engine {

class GameObject;
class Transform;

/// The scene objects that were loaded together, and go together.
class Scene : public std::enable_shared_from_this<Scene> {
public:
    static void Describe(TypeBuilder<Scene>& type);

    explicit Scene(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }

    /// False once it has been unloaded.
    bool IsLoaded() const { return loaded; }
    std::vector<Ref<GameObject>> RootObjects() const;

private:
    friend class Scenes;
    friend class Transform;

    /// The roots in order, after dropping those that left from the front during a teardown.
    std::vector<Transform*>& Roots();
    /// Takes a root that is leaving off the front of the list in constant time while the scene is torn down; false
    /// when that does not apply, and it must be erased as usual.
    bool LeaveFromFront(const Transform& root);

    std::string name;
    std::vector<Transform*> roots;
    /// Slots at the front of roots whose transforms have left during a teardown, cleared when the list is next read.
    /// Without them a teardown, which goes oldest first, would erase from the front of the list once per root.
    size_t gone = 0;
    bool tearingDown = false;
    bool loaded = true;
};

}  // namespace Engine
