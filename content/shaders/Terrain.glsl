// The terrain surface: patches over the heightmap (or a layer's own mesh), shaded by up to four ground materials a
// texel from texture arrays. TERRAIN_QUALITY 2 drops the ground materials' normal maps.
#include "Core.glsl"
#include "Fog.glsl"
#include "Lighting.glsl"
#include "Shadows.glsl"
#include "TerrainPatch.glsl"

#ifndef TERRAIN_QUALITY
#define TERRAIN_QUALITY 3
#endif

uniform sampler2D terrain_SplatID;
uniform sampler2D terrain_SplatControl;
uniform sampler2D terrain_MaskTexture;
uniform float terrain_Transition;
uniform mediump sampler2DArray terrain_SplatTexture2DArray;
uniform mediump sampler2DArray terrain_NormalMap2DArray;
uniform mediump sampler2DArray terrain_MaskMap2DArray;
uniform vec4 terrain_TerrainSplatInfoArray[48];
uniform sampler2D terrain_CausticsTexture;
uniform vec4 terrain_causticsFlow[2];
uniform mat4 _PatchMatrix;
uniform sampler2D _Lightmap;
#include "DayNight.glsl"
#include "SceneGradient.glsl"
uniform vec4 _LightmapST;
uniform samplerCube _ReflectionCube;
uniform float _PatchMesh;  // 1 for the patch grid, 0 for a layer's own mesh

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 terrainUV;
out float fogFactor;

void main() {
    if (_PatchMesh > 0.5) {
        int patchId;
        vec2 xz = PatchVertexXZ(patchId);
        float height = TerrainHeight(xz) * terrain_TerrainSize.y;
        worldPosition = terrain_TerrainPos.xyz + vec3(xz.x, height, xz.y);
        worldNormal = TerrainNormal(xz);
        terrainUV = xz / terrain_TerrainSize.xz;
    } else {
        worldPosition = ObjectToWorldPosition(inPosition);
        worldNormal = ObjectToWorldNormal(inNormal);
        terrainUV = inUV0;
    }
    gl_Position = WorldToClip(worldPosition);
    fogFactor = FogFactor(worldPosition);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 terrainUV;
in float fogFactor;
out vec4 fragColor;

struct Ground {
    vec3 albedo;
    vec3 normal;  // tangent space
    float metallic;
    float smoothness;
    float occlusion;
};

void AddSplat(inout Ground ground, int splat, float weight) {
    if (weight <= 0.0 || splat < 0 || splat >= 16) {
        return;
    }
    vec4 maps = terrain_TerrainSplatInfoArray[splat * 3];
    vec4 material = terrain_TerrainSplatInfoArray[splat * 3 + 1];
    vec4 tiling = terrain_TerrainSplatInfoArray[splat * 3 + 2];
    vec2 uv = terrainUV * tiling.xy + tiling.zw;
    ground.albedo += texture(terrain_SplatTexture2DArray, vec3(uv, float(splat))).rgb * weight;
    vec3 normal = vec3(0.0, 0.0, 1.0);
#if TERRAIN_QUALITY >= 3
    if (maps.z > 0.5) {
        normal = texture(terrain_NormalMap2DArray, vec3(uv, maps.x)).xyz * 2.0 - 1.0;
        normal.xy *= material.x;
    }
#endif
    ground.normal += normal * weight;
    vec4 mask = maps.w > 0.5 ? texture(terrain_MaskMap2DArray, vec3(uv, maps.y)) : vec4(1.0);
    ground.metallic += material.z * mask.r * weight;
    ground.occlusion += mask.g * weight;
    ground.smoothness += (1.0 - material.w) * mask.a * weight;
}

// One texel's four splats, their weights sharpened by the blend height of each and the transition width.
void AddTexel(inout Ground ground, ivec2 texel, float factor) {
    ivec2 size = textureSize(terrain_SplatControl, 0);
    texel = clamp(texel, ivec2(0), size - 1);
    ivec4 ids = ivec4(texelFetch(terrain_SplatID, texel, 0) * 255.0 + 0.5);
    vec4 weights = texelFetch(terrain_SplatControl, texel, 0);
    vec4 lifted = weights + vec4(terrain_TerrainSplatInfoArray[min(ids.x, 15) * 3 + 1].y,
                                 terrain_TerrainSplatInfoArray[min(ids.y, 15) * 3 + 1].y,
                                 terrain_TerrainSplatInfoArray[min(ids.z, 15) * 3 + 1].y,
                                 terrain_TerrainSplatInfoArray[min(ids.w, 15) * 3 + 1].y) * step(0.001, weights);
    float top = max(max(lifted.x, lifted.y), max(lifted.z, lifted.w));
    vec4 blend = max(lifted - (top - max(terrain_Transition, 0.001)), 0.0) * step(0.001, weights);
    blend /= max(dot(blend, vec4(1.0)), 1e-4);
    blend *= factor;
    AddSplat(ground, ids.x, blend.x);
    AddSplat(ground, ids.y, blend.y);
    AddSplat(ground, ids.z, blend.z);
    AddSplat(ground, ids.w, blend.w);
}

Ground ReadGround() {
    Ground ground = Ground(vec3(0.0), vec3(0.0), 0.0, 0.0, 0.0);
    vec2 at = terrainUV * vec2(textureSize(terrain_SplatControl, 0)) - 0.5;
    vec2 base = floor(at);
    vec2 f = at - base;
    ivec2 texel = ivec2(base);
    AddTexel(ground, texel, (1.0 - f.x) * (1.0 - f.y));
    AddTexel(ground, texel + ivec2(1, 0), f.x * (1.0 - f.y));
    AddTexel(ground, texel + ivec2(0, 1), (1.0 - f.x) * f.y);
    AddTexel(ground, texel + ivec2(1, 1), f.x * f.y);
    return ground;
}

void main() {
#ifdef ENABLE_TERRAIN_MASK
    if (texture(terrain_MaskTexture, terrainUV).a < 0.5) {
        discard;
    }
#endif
    Ground ground = ReadGround();
    vec3 up = normalize(worldNormal);
    vec3 tangent = normalize(vec3(1.0, 0.0, 0.0) - up * up.x);
    vec3 bitangent = cross(up, tangent);
    vec3 tangentNormal = normalize(ground.normal + vec3(0.0, 0.0, 1e-3));
    Surface surface;
    surface.albedo = ground.albedo;
    surface.alpha = 1.0;
    surface.metallic = ground.metallic;
    surface.smoothness = clamp(ground.smoothness, 0.0, 1.0);
    surface.occlusion = ground.occlusion;
    surface.emission = vec3(0.0);
    surface.normal = normalize(tangent * tangentNormal.x - bitangent * tangentNormal.y + up * tangentNormal.z);

    Shading shading = PrepareShading(surface);
    vec3 toView = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    float shadow = MainLightShadow(worldPosition);
#ifdef LIGHTMAP_ON
    vec3 indirect = DayNightLightmap(_Lightmap, terrainUV * _LightmapST.xy + _LightmapST.zw);
#else
    vec3 indirect = SampleAmbient(surface.normal);
#endif
    vec3 color = indirect * shading.diffuse * surface.occlusion;
#ifdef _REFLECTION_PROBE
    vec3 environment = textureLod(_ReflectionCube, reflect(-toView, surface.normal), 5.0).rgb * _ReflectionIntensity;
#else
    vec3 environment = _GlossyEnvironmentColor.rgb;
#endif
    color += EnvironmentSpecular(shading, surface.normal, toView, environment) * surface.occlusion;
    color += DirectLight(shading, surface.normal, toView, _MainLightDirection.xyz, _MainLightColor.rgb * shadow);
    color += AdditionalLights(shading, worldPosition, surface.normal, toView);
    // Caustics: flow[0] scrolls the texture (tiling xy per unit, speed zw), flow[1].x is its strength.
    vec2 causticsUV = worldPosition.xz * terrain_causticsFlow[0].xy + _Time.y * terrain_causticsFlow[0].zw;
    color += texture(terrain_CausticsTexture, causticsUV).rgb * terrain_causticsFlow[1].x * shadow;
    color = SceneGradient(color, worldPosition);
    fragColor = vec4(ApplySceneFog(color, fogFactor, worldPosition), 1.0);
}
#endif
