// The composite of the post effects in one pass: the wave distortion bends the lookup, bloom and its lens dirt
// add light, and the colour LUT grades the sum.
#include "FullscreenPass.glsl"
#include "ColorGrading.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _Bloom_Texture;
uniform sampler2D _LensDirt_Texture;
uniform sampler2D _ColorLutTexture;
uniform vec4 _Bloom_Params;      // Intensity, then the linear tint.
uniform vec4 _LensDirt_Params;   // Scale (x, y) and offset (z, w).
uniform float _LensDirt_Intensity;
uniform vec4 _Lut_Params;        // 1 / width, 1 / height, height - 1, contribution or exposure.
uniform vec4 _Distortion_Params; // Wave strength, total factor, wave width.

#ifdef FRAGMENT
void main() {
    vec2 at = uv;
#ifdef _DISTORTION_WAVE
    // A horizontal sway whose phase runs up the screen and moves with time.
    at.x += sin(at.y * _Distortion_Params.z + _Time.y * _Distortion_Params.y) * _Distortion_Params.x * 0.01;
#endif
    vec4 color = texture(_MainTex, at);
#ifdef _BLOOM
    vec3 bloom = texture(_Bloom_Texture, at).rgb * _Bloom_Params.x * _Bloom_Params.yzw;
    vec3 dirt = texture(_LensDirt_Texture, at * _LensDirt_Params.xy + _LensDirt_Params.zw).rgb;
    color.rgb += bloom + dirt * bloom * _LensDirt_Intensity;
#endif
#if defined(_USER_COLOR_LUT)
    color.rgb = mix(color.rgb, ApplyLut2D(_ColorLutTexture, color.rgb, _Lut_Params.xyz), _Lut_Params.w);
#elif defined(_COLOR_LUT)
    // The generated table is indexed by the exposed colour in the logarithmic encoding.
    color.rgb = ApplyLut2D(_ColorLutTexture, LinearToLogC(color.rgb * _Lut_Params.w), _Lut_Params.xyz);
#endif
    fragColor = color;
}
#endif
