#include "engine/graphics/GraphicsModule.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterGraphicsTypes(TypeRegistry& types) {
    types.Add<Texture, CpuTexture, Texture2D, RenderTexture, RenderTextureDescriptor>();
}

}  // namespace Engine
