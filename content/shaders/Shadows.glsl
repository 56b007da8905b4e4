// Receiving the main light's cascaded shadows from the atlas.
uniform highp sampler2DShadow _MainLightShadowmapTexture;
uniform mat4 _MainLightWorldToShadow[5];
uniform vec4 _MainLightShadowParams;
uniform vec4 _CascadeShadowSplitSpheres0;
uniform vec4 _CascadeShadowSplitSpheres1;
uniform vec4 _CascadeShadowSplitSpheres2;
uniform vec4 _CascadeShadowSplitSpheres3;
uniform vec4 _CascadeShadowSplitSphereRadii;
uniform vec4 _MainLightShadowOffset0;
uniform vec4 _MainLightShadowOffset1;
uniform vec4 _MainLightShadowOffset2;
uniform vec4 _MainLightShadowOffset3;
uniform vec4 _MainLightShadowmapSize;

int CascadeIndex(vec3 worldPosition) {
#ifdef _MAIN_LIGHT_SHADOWS_CASCADE
    vec3 d0 = worldPosition - _CascadeShadowSplitSpheres0.xyz;
    vec3 d1 = worldPosition - _CascadeShadowSplitSpheres1.xyz;
    vec3 d2 = worldPosition - _CascadeShadowSplitSpheres2.xyz;
    vec3 d3 = worldPosition - _CascadeShadowSplitSpheres3.xyz;
    vec4 distances = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
    vec4 inside = vec4(lessThan(distances, _CascadeShadowSplitSphereRadii));
    inside.yzw = clamp(inside.yzw - inside.xyz, 0.0, 1.0);
    return int(4.0 - dot(inside, vec4(4.0, 3.0, 2.0, 1.0)));
#else
    return 0;
#endif
}

float MainLightShadow(vec3 worldPosition) {
// Cascades alone do not sample: with the screen-space pass the opaque surfaces leave the shadow to it.
#if defined(_MAIN_LIGHT_SHADOWS)
    int cascade = CascadeIndex(worldPosition);
    vec4 coord = _MainLightWorldToShadow[cascade] * vec4(worldPosition, 1.0);
    coord.xyz /= coord.w;
    if (coord.z >= 1.0 || cascade >= 4) {
        return 1.0;
    }
#ifdef _SHADOWS_SOFT
    // Four taps around the point, offset by half a texel.
    vec2 texel = _MainLightShadowmapSize.xy * 0.5;
    if (_MainLightShadowOffset0.x != 0.0 || _MainLightShadowOffset0.y != 0.0) {
        texel = abs(_MainLightShadowOffset0.xy);
    }
    float attenuation = 0.25 * (texture(_MainLightShadowmapTexture, vec3(coord.xy + vec2(-texel.x, -texel.y), coord.z)) +
                                texture(_MainLightShadowmapTexture, vec3(coord.xy + vec2(texel.x, -texel.y), coord.z)) +
                                texture(_MainLightShadowmapTexture, vec3(coord.xy + vec2(-texel.x, texel.y), coord.z)) +
                                texture(_MainLightShadowmapTexture, vec3(coord.xy + vec2(texel.x, texel.y), coord.z)));
#else
    float attenuation = texture(_MainLightShadowmapTexture, coord.xyz);
#endif
    return mix(1.0, attenuation, _MainLightShadowParams.x);
#else
    return 1.0;
#endif
}
