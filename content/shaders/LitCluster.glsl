// The lit surface in its cluster form: the geometry comes from the cluster buffers, the material from its batch's
// block and its textures from texture arrays, and it is lit as the renderer form is. CLUSTER_PASS 1 is the forward
// pass, 2 depth alone, 3 the base colour without lighting.
#include "Core.glsl"
#include "Fog.glsl"
#include "ClusterVertex.glsl"

#ifndef CLUSTER_PASS
#define CLUSTER_PASS 1
#endif
#if CLUSTER_PASS == 1
#include "Lighting.glsl"
#include "Shadows.glsl"
#include "LitShading.glsl"
#include "DayNight.glsl"
#endif

// One batch's material: vectors only, each texture's layer in its atlas in the x of its "_INDEX".
layout(std140) uniform ClusterPerMaterial {
    vec4 _Color;
    vec4 _EmissionColor;
    vec4 _SurfaceParams;    // Alpha cut-off, metallic, smoothness, normal-map scale.
    vec4 _OcclusionParams;  // Occlusion strength.
    vec4 _MainTex_ST;
    vec4 _MainTex_INDEX;
    vec4 _MetallicGlossMap_INDEX;
    vec4 _BumpMap_INDEX;
    vec4 _OcclusionMap_INDEX;
    vec4 _EmissionMap_INDEX;
};

uniform sampler2DArray _MainTex;
uniform sampler2DArray _MetallicGlossMap;
uniform sampler2DArray _BumpMap;
uniform sampler2DArray _OcclusionMap;
uniform sampler2DArray _EmissionMap;
uniform sampler2DArray _Lightmap;

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 worldTangent;
out vec2 uv;
out vec2 lightmapUV;
flat out int lightmapIndex;
out vec3 vertexLight;
out float fogFactor;

void main() {
    ClusterVertexData data = ClusterFetchVertex();
    worldPosition = (data.objectToWorld * vec4(data.position, 1.0)).xyz;
    worldNormal = ClusterWorldNormal(data, data.normal);
    worldTangent =
        vec4(normalize((data.objectToWorld * vec4(data.tangent.xyz, 0.0)).xyz + vec3(1e-6)), data.tangent.w);
    gl_Position = WorldToClip(worldPosition);
    uv = TransformTexture(data.uv, _MainTex_ST);
    lightmapUV = data.lightmapUV;
    lightmapIndex = data.lightmapIndex;
#if CLUSTER_PASS == 1
    vertexLight = LitVertexLight(worldNormal);
#else
    vertexLight = vec3(0.0);
#endif
    fogFactor = FogFactor(worldPosition);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 worldTangent;
in vec2 uv;
in vec2 lightmapUV;
flat in int lightmapIndex;
in vec3 vertexLight;
in float fogFactor;
out vec4 fragColor;

vec4 Sample(sampler2DArray atlas, vec4 index) {
    return texture(atlas, vec3(uv, index.x));
}

vec4 BaseColor() {
    return Sample(_MainTex, _MainTex_INDEX) * _Color;
}

#if CLUSTER_PASS == 1
Surface ReadSurface() {
    vec4 base = BaseColor();
    Surface surface;
    surface.albedo = base.rgb;
    surface.alpha = base.a;
    vec4 metallicGloss = Sample(_MetallicGlossMap, _MetallicGlossMap_INDEX);
    surface.metallic = _SurfaceParams.y * metallicGloss.r;
    surface.smoothness = _SurfaceParams.z * metallicGloss.a;
    surface.occlusion = mix(1.0, Sample(_OcclusionMap, _OcclusionMap_INDEX).g, _OcclusionParams.x);
    surface.emission = Sample(_EmissionMap, _EmissionMap_INDEX).rgb * _EmissionColor.rgb;
    vec3 normal = normalize(worldNormal);
#ifdef _NORMALMAP
    vec3 tangentNormal = Sample(_BumpMap, _BumpMap_INDEX).xyz * 2.0 - 1.0;
    tangentNormal.xy *= _SurfaceParams.w;
    vec3 tangent = normalize(worldTangent.xyz - normal * dot(worldTangent.xyz, normal));
    vec3 bitangent = cross(normal, tangent) * (worldTangent.w < 0.0 ? -1.0 : 1.0);
    normal = normalize(tangent * tangentNormal.x + bitangent * tangentNormal.y + normal * max(tangentNormal.z, 1e-3));
#endif
    surface.normal = gl_FrontFacing ? normal : -normal;
    return surface;
}
#endif

void main() {
#if CLUSTER_PASS == 1
    Surface surface = ReadSurface();
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
    if (surface.alpha < _SurfaceParams.x) {
        discard;
    }
#endif
#ifdef LIGHTMAP_ON
    vec3 bakedLight = DayNightLightmap(_Lightmap, lightmapUV, float(lightmapIndex));
#else
    vec3 bakedLight = vec3(0.0);
#endif
    vec3 color = LitColor(surface, worldPosition, bakedLight, vertexLight);
    fragColor = vec4(ApplyFog(color, fogFactor), surface.alpha);
#elif CLUSTER_PASS == 2
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
    if (BaseColor().a < _SurfaceParams.x) {
        discard;
    }
#endif
    fragColor = vec4(0.0);
#else
    vec4 color = BaseColor();
#ifdef _ALPHATEST_ON
    if (color.a < _SurfaceParams.x) {
        discard;
    }
#endif
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a);
#endif
}
#endif
