// Physically based shading: GGX specular with Smith visibility, Lambert diffuse, metallic workflow.
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform vec4 _AdditionalLightsCount;
uniform vec4 _AdditionalLightsColor[32];
uniform vec4 _AdditionalLightsPosition[32];
uniform vec4 _AdditionalLightsAttenuation[32];
uniform vec4 _AdditionalLightsSpotDir[32];
uniform vec4 _AmbientProbe[7];
#ifdef INSTANCING_ON
// Each instance's packed harmonics, seven a piece, for instances without a lightmap.
uniform vec4 _InstanceProbes[INSTANCE_CAPACITY * 7];
#ifdef VERTEX
#define AMBIENT_PROBE(k) _InstanceProbes[gl_InstanceID * 7 + (k)]
#else
flat in int instanceIndex;
#define AMBIENT_PROBE(k) _InstanceProbes[instanceIndex * 7 + (k)]
#endif
#else
#define AMBIENT_PROBE(k) _AmbientProbe[k]
#endif
uniform vec4 _GlossyEnvironmentColor;
uniform vec4 _SubtractiveShadowColor;
uniform float _ReflectionIntensity;

const float kPi = 3.14159265;

struct Surface {
    vec3 albedo;
    float metallic;
    float smoothness;
    float occlusion;
    vec3 emission;
    float alpha;
    vec3 normal;
};

struct Shading {
    vec3 diffuse;
    vec3 specular;
    float roughness;
    float roughness2;
};

Shading PrepareShading(Surface surface) {
    Shading shading;
    // Dielectrics reflect about 4 percent at normal incidence.
    float reflectivity = mix(0.04, 1.0, surface.metallic);
    shading.diffuse = surface.albedo * (1.0 - reflectivity);
    shading.specular = mix(vec3(0.04), surface.albedo, surface.metallic);
    float perceptual = 1.0 - surface.smoothness;
    shading.roughness = max(perceptual * perceptual, 0.002);
    shading.roughness2 = shading.roughness * shading.roughness;
    return shading;
}

vec3 SampleAmbient(vec3 normal) {
    // The probe's packed second-order harmonics.
    vec4 n = vec4(normal, 1.0);
    vec3 linear = vec3(dot(AMBIENT_PROBE(0), n), dot(AMBIENT_PROBE(1), n), dot(AMBIENT_PROBE(2), n));
    vec4 quadratic = normal.xyzz * normal.yzzx;
    vec3 second = vec3(dot(AMBIENT_PROBE(3), quadratic), dot(AMBIENT_PROBE(4), quadratic),
                       dot(AMBIENT_PROBE(5), quadratic));
    float last = normal.x * normal.x - normal.y * normal.y;
    second += AMBIENT_PROBE(6).rgb * last;
    return max(linear * 0.282095 + second, vec3(0.0));
}

vec3 DirectLight(Shading shading, vec3 normal, vec3 toView, vec3 toLight, vec3 radiance) {
    float nl = clamp(dot(normal, toLight), 0.0, 1.0);
    if (nl <= 0.0) {
        return vec3(0.0);
    }
    vec3 halfway = normalize(toLight + toView);
    float nh = clamp(dot(normal, halfway), 0.0, 1.0);
    float lh = clamp(dot(toLight, halfway), 0.0, 1.0);
    float d = nh * nh * (shading.roughness2 - 1.0) + 1.0;
    // The GGX distribution with a combined visibility and Fresnel term that mobile GPUs evaluate cheaply.
    float specularTerm = shading.roughness2 / (4.0 * kPi * d * d * max(lh * lh, 0.1) * (shading.roughness + 0.5));
    vec3 brdf = shading.diffuse / kPi + shading.specular * specularTerm;
    return brdf * radiance * nl * kPi;
}

vec3 EnvironmentSpecular(Shading shading, vec3 normal, vec3 toView, vec3 reflection) {
    float nv = clamp(dot(normal, toView), 0.0, 1.0);
    float fresnel = pow(1.0 - nv, 4.0);
    float surfaceReduction = 1.0 / (shading.roughness2 + 1.0);
    float grazing = clamp(1.0 - shading.roughness + max(max(shading.specular.r, shading.specular.g), shading.specular.b), 0.0, 1.0);
    return reflection * surfaceReduction * mix(shading.specular, vec3(grazing), fresnel);
}

float DistanceAttenuation(float distanceSquared, float range) {
    // Smoothly reaching zero at the range.
    float fraction = distanceSquared / max(range * range, 1e-4);
    float fade = clamp(1.0 - fraction * fraction, 0.0, 1.0);
    return fade * fade / max(distanceSquared, 1e-4);
}

vec3 AdditionalLights(Shading shading, vec3 worldPosition, vec3 normal, vec3 toView) {
    vec3 sum = vec3(0.0);
#ifdef _ADDITIONAL_LIGHTS
    int count = min(int(_AdditionalLightsCount.x), 32);
    for (int index = 0; index < count; ++index) {
        vec4 position = _AdditionalLightsPosition[index];
        vec3 toLight = position.xyz - worldPosition * position.w;
        float distanceSquared = max(dot(toLight, toLight), 1e-6);
        toLight *= inversesqrt(distanceSquared);
        float attenuation = 1.0;
        if (position.w > 0.5) {
            vec4 shape = _AdditionalLightsAttenuation[index];
            attenuation = DistanceAttenuation(distanceSquared, shape.x);
            if (shape.w > 0.5) {
                float cone = dot(-toLight, _AdditionalLightsSpotDir[index].xyz);
                attenuation *= smoothstep(shape.y, mix(shape.y, 1.0, 0.2), cone);
            }
        }
        sum += DirectLight(shading, normal, toView, toLight, _AdditionalLightsColor[index].rgb * attenuation);
    }
#endif
    return sum;
}
