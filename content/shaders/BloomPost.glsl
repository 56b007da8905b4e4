// Bloom: the bright parts of the picture with a soft knee (pass 0), a downsample with a horizontal then a
// vertical Gaussian per level (passes 1 and 2), and the walk back up that mixes each level with the one below
// by the scatter (pass 3). _Params holds (scatter, clamp, threshold, threshold knee).
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _MainTexLowMip;
uniform vec4 _Params;

#ifdef FRAGMENT
vec3 Prefilter(vec3 color) {
    color = min(color, vec3(_Params.y));
    float brightness = max(color.r, max(color.g, color.b));
    float knee = _Params.w;
    float soft = clamp(brightness - _Params.z + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 1e-4);
    float contribution = max(brightness - _Params.z, soft) / max(brightness, 1e-4);
    return color * contribution;
}

// Nine texels folded into five bilinear taps along one axis.
vec3 Gaussian(vec2 step) {
    vec3 sum = texture(_MainTex, uv).rgb * 0.2270270270;
    sum += (texture(_MainTex, uv + step * 1.3846153846).rgb + texture(_MainTex, uv - step * 1.3846153846).rgb) *
           0.3162162162;
    sum += (texture(_MainTex, uv + step * 3.2307692308).rgb + texture(_MainTex, uv - step * 3.2307692308).rgb) *
           0.0702702703;
    return sum;
}

void main() {
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
#if defined(BLOOM_PREFILTER)
    fragColor = vec4(Prefilter(texture(_MainTex, uv).rgb), 1.0);
#elif defined(BLOOM_BLUR_FIRST)
    // The source is twice this level's size: one step of the output spans two of its texels.
    fragColor = vec4(Gaussian(vec2(texel.x * 2.0, 0.0)), 1.0);
#elif defined(BLOOM_BLUR_SECOND)
    fragColor = vec4(Gaussian(vec2(0.0, texel.y)), 1.0);
#else
    vec3 high = texture(_MainTex, uv).rgb;
    vec3 low = texture(_MainTexLowMip, uv).rgb;
    fragColor = vec4(mix(high, low, _Params.x), 1.0);
#endif
}
#endif
