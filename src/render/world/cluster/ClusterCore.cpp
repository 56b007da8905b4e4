/*
 * Translates between default texture names and the engine's built-in textures in both directions,
 * finds the cluster variant of a shader by its name, and tells material-state names from other
 * property names. Variants are kept in one shared map keyed by source shader name, and the state
 * names sit in a set built on first use.
 */
#include "render/world/cluster/ClusterCore.h"

#include <map>
#include <unordered_set>

#include "engine/base/Service.h"

namespace SrpEngine::Cluster {

namespace {

/// The cluster variants found so far, by source shader name.
struct ClusterShaders {
    std::map<std::string, Engine::Ref<Engine::Shader>, std::less<>> variants;
};

constexpr std::string_view kDefaultNames[] = {"black", "gray", "bump", "red", "white"};

}  // namespace

Engine::Texture2D& ClusterCore::GetDefaultTexture(std::string_view name) {
    // One grey texture whichever spelling asks for it.
    const std::string_view builtin = name == "gray"                                         ? "grey"
                                     : (name == "black" || name == "bump" || name == "red") ? name
                                                                                            : "white";
    return static_cast<Engine::Texture2D&>(Engine::Texture::Builtin(builtin));
}

// Compares addresses, so a copy of a built-in texture gets no name, and null gets none either.
std::string ClusterCore::GetDefualtTextureName(const Engine::Texture* texture) {
    if (texture) {
        for (const std::string_view name : kDefaultNames) {
            if (&GetDefaultTexture(name) == texture) {
                return std::string(name);
            }
        }
    }
    return {};
}

Engine::Ref<Engine::Shader> ClusterCore::GetClusterShader(const Engine::Ref<Engine::Shader>& shader) {
    if (!shader) {
        return nullptr;
    }
    auto& variants = Engine::Service<ClusterShaders>().variants;
    const std::string& name = shader->Name();
    if (const auto found = variants.find(name); found != variants.end()) {
        return found->second;
    }
    // A search without a result is stored too, so it is not repeated on later calls. A shader
    // named "Lit" looks for "Lit_Cluster".
    return variants[name] = Engine::Shader::Find(name + std::string(ShanderNameSuffix));
}

bool ClusterShaderAtrribute::IsStateName(std::string_view name) {
    // The views point at constants that live as long as the program, so the set may keep them.
    static const std::unordered_set<std::string_view> stateNameDic(std::begin(StateNames), std::end(StateNames));
    return stateNameDic.contains(name);
}

}  // namespace SrpEngine::Cluster
