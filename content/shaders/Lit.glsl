// The lit surface, drawn by renderers and instanced groups; its lighting is LitShading.glsl's.
#include "Core.glsl"
#include "Skinning.glsl"
#include "Fog.glsl"
#include "Lighting.glsl"
#include "Shadows.glsl"
#include "LitShading.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _Metallic;
uniform float _Smoothness;
uniform sampler2D _MetallicGlossMap;
uniform sampler2D _BumpMap;
uniform float _BumpScale;
uniform sampler2D _OcclusionMap;
uniform float _OcclusionStrength;
uniform sampler2D _EmissionMap;
uniform vec4 _EmissionColor;
uniform sampler2D _Lightmap;
#include "DayNight.glsl"
uniform vec4 _LightmapST;
#ifdef INSTANCING_ON
// Each instance's lightmap scale and offset, in the order of the draw's matrices.
layout(std140) uniform InstancingPerDraw {
    vec4 _InstanceLightmapST[INSTANCE_CAPACITY];
};
#endif

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 worldTangent;
out vec2 uv;
out vec2 lightmapUV;
out vec3 vertexLight;
out float fogFactor;
#ifdef INSTANCING_ON
flat out int instanceIndex;
#endif

void main() {
    vec3 position = inPosition;
    vec3 normal = inNormal;
    vec4 tangent = inTangent;
    Skin(position, normal, tangent);
    worldPosition = ObjectToWorldPosition(position);
    worldNormal = ObjectToWorldNormal(normal);
    worldTangent = vec4(normalize((ObjectMatrix() * vec4(tangent.xyz, 0.0)).xyz + vec3(1e-6)), tangent.w);
    gl_Position = WorldToClip(worldPosition);
    uv = TransformTexture(inUV0, _MainTex_ST);
#ifdef INSTANCING_ON
    lightmapUV = inUV1 * _InstanceLightmapST[gl_InstanceID].xy + _InstanceLightmapST[gl_InstanceID].zw;
    instanceIndex = gl_InstanceID;
#else
    lightmapUV = inUV1 * _LightmapST.xy + _LightmapST.zw;
#endif
    vertexLight = LitVertexLight(worldNormal);
    fogFactor = FogFactor(worldPosition);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 worldTangent;
in vec2 uv;
in vec2 lightmapUV;
in vec3 vertexLight;
in float fogFactor;
out vec4 fragColor;

Surface ReadSurface() {
    vec4 base = texture(_MainTex, uv) * _Color;
    Surface surface;
    surface.albedo = base.rgb;
    surface.alpha = base.a;
    vec4 metallicGloss = texture(_MetallicGlossMap, uv);
    surface.metallic = _Metallic * metallicGloss.r;
    surface.smoothness = _Smoothness * metallicGloss.a;
    surface.occlusion = mix(1.0, texture(_OcclusionMap, uv).g, _OcclusionStrength);
    surface.emission = texture(_EmissionMap, uv).rgb * _EmissionColor.rgb;
    vec3 normal = normalize(worldNormal);
#ifdef _NORMALMAP
    vec3 tangentNormal = texture(_BumpMap, uv).xyz * 2.0 - 1.0;
    tangentNormal.xy *= _BumpScale;
    vec3 tangent = normalize(worldTangent.xyz - normal * dot(worldTangent.xyz, normal));
    vec3 bitangent = cross(normal, tangent) * (worldTangent.w < 0.0 ? -1.0 : 1.0);
    normal = normalize(tangent * tangentNormal.x + bitangent * tangentNormal.y + normal * max(tangentNormal.z, 1e-3));
#endif
    surface.normal = gl_FrontFacing ? normal : -normal;
    return surface;
}

void main() {
    Surface surface = ReadSurface();
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
    if (surface.alpha < _Cutoff) {
        discard;
    }
#endif
#ifdef LIGHTMAP_ON
    vec3 bakedLight = DayNightLightmap(_Lightmap, lightmapUV);
#else
    vec3 bakedLight = vec3(0.0);
#endif
    vec3 color = LitColor(surface, worldPosition, bakedLight, vertexLight);
    fragColor = vec4(ApplySceneFog(color, fogFactor, worldPosition), surface.alpha);
}
#endif
