// The passes of the camera's older image-effect chain, one per define: down-sampling, the bright pass, a blur
// step, the combine (bloom, colour curves, saturation, vignette), the wave and the motion blur; and the UI
// camera's pass.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform sampler2D _CurveTex;
uniform vec4 _Threshhold;
uniform vec4 _Offsets;
uniform float _BloomIntensity;
uniform float _Saturation;
uniform float _VignetteIntensity;
uniform vec4 _WaveStrength;
uniform float _fSampleDist;
uniform float _fSampleStrength;
uniform vec4 _CameraColor;

#ifdef FRAGMENT
float Grey(vec3 color) {
    return dot(color, vec3(0.299, 0.587, 0.114));
}

void main() {
#if defined(LEGACY_DOWN_SAMPLE)
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    fragColor = (texture(_MainTex, uv + texel * vec2(-0.5, -0.5)) + texture(_MainTex, uv + texel * vec2(0.5, -0.5)) +
                 texture(_MainTex, uv + texel * vec2(-0.5, 0.5)) + texture(_MainTex, uv + texel * vec2(0.5, 0.5))) *
                0.25;
#elif defined(LEGACY_BRIGHT_PASS)
    vec4 color = texture(_MainTex, uv);
    fragColor = vec4(max(color.rgb - _Threshhold.rgb, vec3(0.0)), color.a);
#elif defined(LEGACY_BLUR)
    vec4 sum = texture(_MainTex, uv) * 0.2270270270;
    sum += (texture(_MainTex, uv + _Offsets.xy * 1.3846153846) + texture(_MainTex, uv - _Offsets.xy * 1.3846153846)) *
           0.3162162162;
    sum += (texture(_MainTex, uv + _Offsets.xy * 3.2307692308) + texture(_MainTex, uv - _Offsets.xy * 3.2307692308)) *
           0.0702702703;
    fragColor = sum;
#elif defined(LEGACY_COMBINE)
    vec3 color = texture(_MainTex, uv).rgb;
#if defined(_BLOOM_ADD)
    color += texture(_BloomTex, uv).rgb * _BloomIntensity;
#elif defined(_BLOOM_SCREEN)
    vec3 bloom = texture(_BloomTex, uv).rgb * _BloomIntensity;
    color = 1.0 - (1.0 - color) * (1.0 - clamp(bloom, 0.0, 1.0));
#endif
#ifdef _COLOR_CURVE
    // Rows 0 to 2 of the strip hold the red, green and blue curves; sample row centres.
    color = vec3(texture(_CurveTex, vec2(clamp(color.r, 0.0, 1.0), 0.125)).r,
                 texture(_CurveTex, vec2(clamp(color.g, 0.0, 1.0), 0.375)).r,
                 texture(_CurveTex, vec2(clamp(color.b, 0.0, 1.0), 0.625)).r);
#endif
#ifdef _SATURATION
    color = mix(vec3(Grey(color)), color, _Saturation);
#endif
#ifdef _VIGNETTE_INTENSITY
    vec2 fromCentre = uv - 0.5;
    color *= clamp(1.0 - dot(fromCentre, fromCentre) * _VignetteIntensity * 4.0, 0.0, 1.0);
#endif
    fragColor = vec4(color, 1.0);
#elif defined(LEGACY_WAVE)
    vec2 bend = vec2(sin(uv.y * 40.0 + _Time.y * 6.0), cos(uv.x * 40.0 + _Time.y * 5.0)) * _WaveStrength.xy;
    vec4 sum = texture(_MainTex, uv + bend) * 0.2270270270;
    sum += (texture(_MainTex, uv + bend + _Offsets.xy * 1.3846153846) +
            texture(_MainTex, uv + bend - _Offsets.xy * 1.3846153846)) * 0.3162162162;
    sum += (texture(_MainTex, uv + bend + _Offsets.xy * 3.2307692308) +
            texture(_MainTex, uv + bend - _Offsets.xy * 3.2307692308)) * 0.0702702703;
    fragColor = sum;
#elif defined(LEGACY_MOTION_BLUR)
    vec2 toCentre = vec2(0.5) - uv;
    vec4 color = texture(_MainTex, uv);
    vec4 sum = color;
    for (int i = 1; i <= 6; ++i) {
        sum += texture(_MainTex, uv + toCentre * _fSampleDist * float(i) * 0.05);
    }
    float weight = clamp(length(toCentre) * _fSampleStrength, 0.0, 1.0);
    fragColor = mix(color, sum / 7.0, weight);
#elif defined(LEGACY_UI_CAMERA)
    vec4 color = texture(_MainTex, uv);
    fragColor = vec4(mix(_CameraColor.rgb, color.rgb, color.a), 1.0);
#endif
}
#endif
