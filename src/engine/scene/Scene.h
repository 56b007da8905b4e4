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

    std::string name;
    std::vector<Transform*> roots;
    bool loaded = true;
};

}  // namespace Engine
