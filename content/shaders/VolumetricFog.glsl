// Fog and light shafts of the scene's directional lights. The fog pass reads the depth map and writes the fog
// premultiplied by its amount, which it keeps in alpha; the composite pass lays a fog texture on with the blend
// factors the material holds.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;

#if defined(FRAGMENT) && defined(VOLUMETRIC_FOG)
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 _AtmoInvViewProj;
uniform vec4 _AtmoCameraPosition;

uniform vec4 _AtmoFogColor;
uniform float _AtmoFogStartDepth;
uniform float _AtmoFogEndDepth;
uniform float _AtmoFogLinearFogFactor;
uniform float _AtmoFogFactorMax;
uniform float _AtmoFogFactorMultiplier;
uniform float _AtmoFogLightAbsorption;
uniform float _AtmoFogDensityScatter;
uniform float _AtmoFogCloudShadowStrength;
uniform float _AtmoCloudGlobalShadow;
uniform float _AtmoFogDirectionalLightScatterIntensity;
uniform vec4 _AtmoFogSunShaftsParam1;  // spread per sample, samples, brightness, 1 / samples
uniform vec4 _AtmoFogSunShaftsParam2;  // step multiplier, decay, dither
uniform vec4 _AtmoFogSunShaftsTintColor;

uniform vec4 _AtmoDirLightColor[16];
uniform vec4 _AtmoDirLightViewportPosition[16];
uniform vec4 _AtmoDirLightVar1[16];
uniform vec4 _AtmoDirLightPosition[16];
uniform vec4 _AtmoDirLightPower[16];
uniform vec4 _AtmoTime;

const int kMaxShaftSamples = 64;

float SkyAt(vec2 at) {
    if (any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))) {
        return 0.0;
    }
    return step(0.99999, texture(_CameraDepthTexture, at).r);
}

// Light that the open sky lets through along the way from this pixel toward the light's point on the screen.
float Shafts(vec2 lightPoint, float dither) {
    int samples = min(int(_AtmoFogSunShaftsParam1.y), kMaxShaftSamples);
    if (samples < 1) {
        return 0.0;
    }
    vec2 step = (lightPoint - uv) * _AtmoFogSunShaftsParam1.x;
    vec2 at = uv + step * dither;
    float weight = 1.0;
    float sum = 0.0;
    for (int i = 0; i < kMaxShaftSamples; ++i) {
        if (i >= samples) {
            break;
        }
        // The open sky glows the more, the nearer it lies to the light.
        sum += SkyAt(at) * exp(-6.0 * length(at - lightPoint)) * weight;
        weight *= _AtmoFogSunShaftsParam2.y;
        at += step;
    }
    return sum * _AtmoFogSunShaftsParam1.w;
}

void main() {
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 world = _AtmoInvViewProj * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec3 ray = world.xyz / world.w - _AtmoCameraPosition.xyz;
    float distance = length(ray);
    vec3 direction = ray / max(distance, 1e-4);
    if (depth >= 0.99999) {
        distance = _AtmoFogEndDepth;  // the sky lies behind all the fog
    }
    float span = max(_AtmoFogEndDepth - _AtmoFogStartDepth, 1e-4);
    float amount = clamp((distance - _AtmoFogStartDepth) / span, 0.0, 1.0) * _AtmoFogLinearFogFactor * 10.0;
    amount = clamp(amount * _AtmoFogFactorMultiplier, 0.0, _AtmoFogFactorMax);
    float shadow = mix(1.0, _AtmoCloudGlobalShadow, _AtmoFogCloudShadowStrength);

    float dither = fract(sin(dot(uv, vec2(12.9898, 78.233))) * 43758.5453) * _AtmoFogSunShaftsParam2.z;
    vec3 scattered = vec3(0.0);
    vec3 shafts = vec3(0.0);
    for (int i = 0; i < 16; ++i) {
        vec4 light = _AtmoDirLightColor[i];
        if (light.w <= 0.0) {
            continue;
        }
        vec4 var1 = _AtmoDirLightVar1[i];
        vec4 power = _AtmoDirLightPower[i];
        float intensity = max(var1.w, light.w);
        float toward = max(dot(direction, normalize(_AtmoDirLightPosition[i].xyz)), 0.0);
        float phase = pow(toward, 24.0) * _AtmoFogDirectionalLightScatterIntensity * 0.5;
        scattered += light.rgb * intensity * phase * power.y * shadow * _AtmoFogDensityScatter;
        vec4 onScreen = _AtmoDirLightViewportPosition[i];
        if (onScreen.z > 0.0 && onScreen.w > 0.0) {
            float through = Shafts(onScreen.xy, dither);
            shafts += light.rgb * _AtmoFogSunShaftsTintColor.rgb * through * _AtmoFogSunShaftsParam1.z * onScreen.w *
                      max(var1.z, 0.0);
        }
    }
    vec3 fog = _AtmoFogColor.rgb * mix(1.0, shadow, _AtmoFogLightAbsorption * 0.5);
    // Light is scattered toward the eye where there is fog to scatter it.
    fragColor = vec4(fog * amount + scattered * clamp(amount * 4.0, 0.0, 1.0) + shafts, amount);
}
#endif

#if defined(FRAGMENT) && defined(VOLUMETRIC_COMPOSITE)
void main() {
    fragColor = texture(_MainTex, uv);
}
#endif

#if defined(FRAGMENT) && defined(VOLUMETRIC_BLUR)
// Five taps along one axis; the weights sum to one.
void main() {
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
#ifdef BLUR_VERTICAL
    vec2 axis = vec2(0.0, texel.y);
#else
    vec2 axis = vec2(texel.x, 0.0);
#endif
    vec4 sum = texture(_MainTex, uv) * 0.375;
    sum += (texture(_MainTex, uv + axis) + texture(_MainTex, uv - axis)) * 0.25;
    sum += (texture(_MainTex, uv + 2.0 * axis) + texture(_MainTex, uv - 2.0 * axis)) * 0.0625;
    fragColor = sum;
}
#endif
