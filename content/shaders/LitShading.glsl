// The lighting of the lit surface, shared by its renderer and cluster forms so that both draw alike. LIT_QUALITY 3
// is full shading, 2 drops normal maps and soft shadows, 1 lights per vertex.
#include "Lighting.glsl"
#include "Shadows.glsl"
#include "SceneGradient.glsl"

#ifndef LIT_QUALITY
#define LIT_QUALITY 3
#endif
#if LIT_QUALITY < 3
#undef _NORMALMAP
#undef _SHADOWS_SOFT
#endif

uniform samplerCube _ReflectionCube;

// The main light per vertex, for the lowest quality.
vec3 LitVertexLight(vec3 worldNormal) {
#if LIT_QUALITY == 1
    float nl = max(dot(worldNormal, _MainLightDirection.xyz), 0.0);
    return _MainLightColor.rgb * nl;
#else
    return vec3(0.0);
#endif
}

#ifdef FRAGMENT
// The lit colour before fog; `bakedLight` is the lightmap's light where LIGHTMAP_ON is set.
vec3 LitColor(Surface surface, vec3 worldPosition, vec3 bakedLight, vec3 vertexLight) {
    Shading shading = PrepareShading(surface);
    vec3 toView = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    float shadow = MainLightShadow(worldPosition);

#ifdef LIGHTMAP_ON
    vec3 indirect = bakedLight;
#ifdef _MIXED_LIGHTING_SUBTRACTIVE
    // Baked light already holds the sun; shadowed places are darkened towards the shadow colour.
    float nl = clamp(dot(surface.normal, _MainLightDirection.xyz), 0.0, 1.0);
    vec3 removed = _MainLightColor.rgb * nl * (1.0 - shadow);
    indirect = max(min(indirect, max(indirect - removed, _SubtractiveShadowColor.rgb)), vec3(0.0));
#endif
#else
    vec3 indirect = SampleAmbient(surface.normal);
#endif
    vec3 color = indirect * shading.diffuse * surface.occlusion;

    vec3 reflected = reflect(-toView, surface.normal);
#ifdef _REFLECTION_PROBE
    float mip = (1.0 - surface.smoothness) * (1.7 - 0.7 * (1.0 - surface.smoothness)) * 6.0;
    vec3 environment = textureLod(_ReflectionCube, reflected, mip).rgb * _ReflectionIntensity;
#else
    vec3 environment = _GlossyEnvironmentColor.rgb;
#endif
    color += EnvironmentSpecular(shading, surface.normal, toView, environment) * surface.occlusion;

#if LIT_QUALITY == 1
    color += shading.diffuse * vertexLight * shadow;
#else
#if !defined(LIGHTMAP_ON) || !defined(_MIXED_LIGHTING_SUBTRACTIVE)
    color += DirectLight(shading, surface.normal, toView, _MainLightDirection.xyz, _MainLightColor.rgb * shadow);
#endif
    color += AdditionalLights(shading, worldPosition, surface.normal, toView);
#endif
    color += surface.emission;
    color = SceneGradient(color, worldPosition);
    return color;
}
#endif
