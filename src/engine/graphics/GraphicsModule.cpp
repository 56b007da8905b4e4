#include "engine/graphics/GraphicsModule.h"

#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterGraphicsTypes(TypeRegistry& types) {
    types.Add<Texture, CpuTexture, Texture2D, RenderTexture, RenderTextureDescriptor, Mesh, BoneWeight,
              SubMeshDescriptor, Shader, Material, RenderStatistics>();
}

}  // namespace Engine
