// The baked light of scenes whose lightmap atlas holds phases of the day side by side: the two phases that the day
// clock names are read at their offsets and blended. With the globals at zero this is the plain lightmap.
uniform float _DayNightTime;
uniform vec4 _DayNightLightmapUVs;

vec3 DayNightLightmap(sampler2D lightmap, vec2 at) {
    vec3 current = texture(lightmap, at + _DayNightLightmapUVs.xy).rgb;
    vec3 next = texture(lightmap, at + _DayNightLightmapUVs.zw).rgb;
    return mix(current, next, _DayNightTime);
}

// The same for one layer of a lightmap array, as the cluster shaders read it.
vec3 DayNightLightmap(sampler2DArray lightmaps, vec2 at, float layer) {
    vec3 current = texture(lightmaps, vec3(at + _DayNightLightmapUVs.xy, layer)).rgb;
    vec3 next = texture(lightmaps, vec3(at + _DayNightLightmapUVs.zw, layer)).rgb;
    return mix(current, next, _DayNightTime);
}
