// The actors' surface: physically based light (ROLE_PHONG for Blinn-Phong), a main colour and a tint, the rim of the
// blink, the fade's alpha from the main colour, probe-blended ambient, and the post-effect stage.
#include "Core.glsl"
#include "Skinning.glsl"
#include "Fog.glsl"
#include "Lighting.glsl"
#include "Shadows.glsl"
#include "PostEffect.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _MainColor;
uniform vec4 _TintColor;
uniform float _Metallic;
uniform float _Smoothness;
uniform float _Shininess;
uniform float _RimIntensity;
uniform float _RimFresnel;
uniform float _AlphaMultiplier;  // The fade of the canvas groups above a model shown inside the UI.

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;
out float fogFactor;

void main() {
    vec3 position = inPosition;
    vec3 normal = inNormal;
    vec4 tangent = inTangent;
    Skin(position, normal, tangent);
    worldPosition = ObjectToWorldPosition(position);
    worldNormal = ObjectToWorldNormal(normal);
    gl_Position = WorldToClip(worldPosition);
    uv = TransformTexture(inUV0, _MainTex_ST);
    fogFactor = FogFactor(worldPosition);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 uv;
in float fogFactor;
out vec4 fragColor;

vec3 Ambient(vec3 normal) {
#ifdef _PROBE_BLEND
    // The renderer's own blend of the scene's probes, handed over with its draw.
    return SampleAmbient(normal);
#else
    return SampleAmbient(vec3(0.0, 1.0, 0.0));
#endif
}

vec3 Light(vec3 albedo, vec3 normal, vec3 toView, float shadow) {
#ifdef ROLE_PHONG
    vec3 color = Ambient(normal) * albedo;
    float nl = max(dot(normal, _MainLightDirection.xyz), 0.0);
    vec3 halfway = normalize(_MainLightDirection.xyz + toView);
    float specular = pow(max(dot(normal, halfway), 0.0), max(_Shininess, 1.0)) * _Smoothness;
    color += (albedo * nl + vec3(specular) * step(0.0, nl)) * _MainLightColor.rgb * shadow;
    return color;
#else
    Surface surface;
    surface.albedo = albedo;
    surface.alpha = 1.0;
    surface.metallic = _Metallic;
    surface.smoothness = _Smoothness;
    surface.occlusion = 1.0;
    surface.emission = vec3(0.0);
    surface.normal = normal;
    Shading shading = PrepareShading(surface);
    vec3 color = Ambient(normal) * shading.diffuse;
    color += EnvironmentSpecular(shading, normal, toView, _GlossyEnvironmentColor.rgb);
    color += DirectLight(shading, normal, toView, _MainLightDirection.xyz, _MainLightColor.rgb * shadow);
    if (PostEffectHas(kPostAdditionalLights)) {
        color += AdditionalLights(shading, worldPosition, normal, toView);
    }
    return color;
#endif
}

void main() {
    vec3 glow = PostEffectClip(uv, worldPosition);
    vec4 base = SampleMain(_MainTex, uv);
#ifdef ENABLE_MAIN_COLOR
    base *= _MainColor;
#endif
#ifdef ENABLE_TINT_COLOR
    base.rgb *= _TintColor.rgb;
#endif
    float alpha = base.a;
#if defined(ENABLE_MAIN_TEX_USE_CHANNEL_RGB) && defined(ENABLE_ALPHA_BLEND)
    alpha = _MainColor.a;
#endif
    vec3 normal = normalize(worldNormal);
    normal = gl_FrontFacing ? normal : -normal;
    vec3 toView = normalize(_WorldSpaceCameraPos.xyz - worldPosition);
    vec3 color = Light(base.rgb, normal, toView, MainLightShadow(worldPosition));
#ifdef ENABLE_RIM
    color += vec3(_RimIntensity * pow(1.0 - clamp(dot(normal, toView), 0.0, 1.0), _RimFresnel));
#endif
    color = ApplyFog(color + glow, fogFactor);
    fragColor = ApplyPostEffect(vec4(color, alpha * _AlphaMultiplier), normal, toView);
}
#endif
