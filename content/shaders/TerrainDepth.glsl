// The terrain into depth alone: the pre-pass, and the shadow caster with its biases.
#include "Core.glsl"
#include "TerrainPatch.glsl"

uniform sampler2D terrain_MaskTexture;
uniform float _PatchMesh;
uniform vec4 _ShadowBias;
uniform vec4 _LightDirection;

#ifdef VERTEX
out vec2 terrainUV;
void main() {
    vec3 world;
    vec3 normal;
    if (_PatchMesh > 0.5) {
        int patchId;
        vec2 xz = PatchVertexXZ(patchId);
        world = terrain_TerrainPos.xyz + vec3(xz.x, TerrainHeight(xz) * terrain_TerrainSize.y, xz.y);
        normal = TerrainNormal(xz);
        terrainUV = xz / terrain_TerrainSize.xz;
    } else {
        world = ObjectToWorldPosition(inPosition);
        normal = ObjectToWorldNormal(inNormal);
        terrainUV = inUV0;
    }
#ifdef SHADOW_CASTER
    float invNdotL = 1.0 - clamp(dot(_LightDirection.xyz, normal), 0.0, 1.0);
    world += _LightDirection.xyz * _ShadowBias.x + normal * invNdotL * _ShadowBias.y;
#endif
    gl_Position = WorldToClip(world);
}
#endif

#ifdef FRAGMENT
in vec2 terrainUV;
out vec4 fragColor;
void main() {
#ifdef ENABLE_TERRAIN_MASK
    if (texture(terrain_MaskTexture, terrainUV).a < 0.5) {
        discard;
    }
#endif
    fragColor = vec4(0.0);
}
#endif
