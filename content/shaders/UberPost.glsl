// The composite of the post effects in one pass: the wave distortion bends the lookup, bloom and its lens dirt
// add light, and the colour LUT grades the sum.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _Bloom_Texture;
uniform sampler2D _LensDirt_Texture;
uniform sampler2D _ColorLutTexture;
uniform vec4 _Bloom_Params;      // Intensity, then the linear tint.
uniform vec4 _LensDirt_Params;   // Scale (x, y) and offset (z, w).
uniform float _LensDirt_Intensity;
uniform vec4 _Lut_Params;        // 1 / width, 1 / height, height - 1, contribution.
uniform vec4 _Distortion_Params; // Wave strength, total factor, wave width.

#ifdef FRAGMENT
// A strip of height x height tiles side by side, blue across the tiles; one tile is 1 / height of the width.
vec3 ApplyLut2D(vec3 color) {
    vec3 uvw = clamp(color, 0.0, 1.0);
    float slice = uvw.b * _Lut_Params.z;
    float lower = floor(slice);
    vec2 at = vec2((uvw.r * _Lut_Params.z + 0.5) * _Lut_Params.x + lower * _Lut_Params.y,
                   (uvw.g * _Lut_Params.z + 0.5) * _Lut_Params.y);
    vec3 first = texture(_ColorLutTexture, at).rgb;
    vec3 second = texture(_ColorLutTexture, at + vec2(_Lut_Params.y, 0.0)).rgb;
    return mix(first, second, slice - lower);
}

void main() {
    vec2 at = uv;
#ifdef _DISTORTION_WAVE
    at.x += sin(at.y * _Distortion_Params.z + _Time.y * _Distortion_Params.y) * _Distortion_Params.x * 0.01;
#endif
    vec4 color = texture(_MainTex, at);
#ifdef _BLOOM
    vec3 bloom = texture(_Bloom_Texture, at).rgb * _Bloom_Params.x * _Bloom_Params.yzw;
    vec3 dirt = texture(_LensDirt_Texture, at * _LensDirt_Params.xy + _LensDirt_Params.zw).rgb;
    color.rgb += bloom + dirt * bloom * _LensDirt_Intensity;
#endif
#if defined(_USER_COLOR_LUT)
    color.rgb = mix(color.rgb, ApplyLut2D(color.rgb), _Lut_Params.w);
#elif defined(_COLOR_LUT)
    color.rgb = ApplyLut2D(color.rgb);
#endif
    fragColor = color;
}
#endif
