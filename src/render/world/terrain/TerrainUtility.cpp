/*
 * Builds an object's hierarchy path by collecting its ancestors up to the root and then reading
 * that chain backwards.
 */
#include "render/world/terrain/TerrainUtility.h"

#include <vector>

#include "engine/scene/Transform.h"

namespace SrpEngine::Terrain {

std::string TerrainUtility::GetGameObjectPath(const Engine::GameObject* object, std::string_view splitter) {
    if (!object) {
        return {};
    }
    std::vector<const Engine::GameObject*> chain;
    for (const Engine::Transform* at = &object->GetTransform(); at; at = at->Parent()) {
        chain.push_back(&at->GetGameObject());
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The iterator test keeps the splitter after a root with an empty name: "" and "Tree"
        // joined by "/" give "/Tree".
        if (!path.empty() || it != chain.rbegin()) {
            path += splitter;
        }
        path += (*it)->Name();
    }
    return path;
}

}  // namespace SrpEngine::Terrain
