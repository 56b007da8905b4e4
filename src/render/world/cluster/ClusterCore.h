#pragma once

#include <string>
#include <string_view>

#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

namespace SrpEngine::Cluster {

/// The fixed shape of a cluster and the names its shaders and passes go by.
struct ClusterCore {
    static constexpr int ClusterQuadCount = 32;
    static constexpr int ClusterTriangleCount = ClusterQuadCount * 2;
    static constexpr int ClusterIndicesCount = ClusterTriangleCount * 3;
    /// 32-bit words of one packed vertex (see `ClusterVertex`).
    static constexpr int VertexWordCount = 5;
    static constexpr std::string_view ShanderNameSuffix = "_Cluster";
    static constexpr std::string_view PassNameForward = "Forward";
    static constexpr std::string_view PassNameDepthOnly = "DepthOnly";
    static constexpr std::string_view PassNameBaseOnly = "BaseOnly";

    /// The built-in texture of a default name: "black", "gray", "bump" (the flat normal map), "red"; white for any
    /// other name.
    static Engine::Texture2D& GetDefaultTexture(std::string_view name);
    /// The default name of a built-in texture; empty for any other texture.
    static std::string GetDefualtTextureName(const Engine::Texture* texture);
    /// The source shader's "_Cluster" variant, looked up once per source shader; none when there is none.
    static Engine::Ref<Engine::Shader> GetClusterShader(const Engine::Ref<Engine::Shader>& shader);
};

/// The material-state float properties a batch carries, and the suffixes of its texture properties.
struct ClusterShaderAtrribute {
    static constexpr std::string_view StateNames[] = {"_CullMode", "_SrcBlend", "_DstBlend", "_ZWrite", "_ZTest"};
    static constexpr std::string_view CullModeName = "_CullMode";
    static constexpr std::string_view TextureTranformSuffix = "_ST";
    static constexpr std::string_view TextureIndexSuffix = "_INDEX";

    static bool IsStateName(std::string_view name);
};

}  // namespace SrpEngine::Cluster
