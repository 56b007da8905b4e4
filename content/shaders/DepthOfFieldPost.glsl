// Depth of field. Gaussian mode (passes 0 to 4): a circle of confusion that grows from _CoCParams.x to
// _CoCParams.y metres, a half-size copy blurred in two directions by taps weighted with the circle where they land,
// and a blend of the sharp and the blurred picture by the full-size circle. Kernel mode (passes 5 to 13): a signed
// circle of confusion from a thin lens (_NewCoCParams: focus distance, lens coefficient, largest circle as a share of
// the height, height / width), a half-size bokeh disc of one to four rings, a directional smoothing along _Offsets,
// and the blend.
#include "FullscreenPass.glsl"
#include "PostDepth.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _FullCoCTexture;
uniform sampler2D _HalfCoCTexture;
uniform sampler2D _BlurTexture;
uniform vec4 _CoCParams;
uniform vec4 _NewCoCParams;
uniform vec4 _Offsets;

#ifdef FRAGMENT
vec2 Texel() {
    return 1.0 / vec2(textureSize(_MainTex, 0));
}

// The four texels of the source under a half-size pixel.
vec4 Downsample() {
    vec2 texel = Texel();
    return (texture(_MainTex, uv + texel * vec2(-0.5, -0.5)) + texture(_MainTex, uv + texel * vec2(0.5, -0.5)) +
            texture(_MainTex, uv + texel * vec2(-0.5, 0.5)) + texture(_MainTex, uv + texel * vec2(0.5, 0.5))) *
           0.25;
}

// Nine taps along one axis, each weighted by the circle of confusion where it lands, so that sharp parts do not
// bleed into the blur around them.
vec4 WeightedGaussian(vec2 direction) {
    const float kWeights[5] = float[5](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
    vec2 step = direction * Texel() * max(_CoCParams.z, 0.01) * 2.0;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -4; i <= 4; ++i) {
        vec2 at = uv + step * float(i);
        float weight = kWeights[abs(i)] * max(texture(_HalfCoCTexture, at).r, i == 0 ? 1.0e-3 : 0.0);
        sum += texture(_MainTex, at) * weight;
        total += weight;
    }
    return sum / max(total, 1.0e-4);
}

// The kernel mode's circle, kept in 0 to 1 with 0.5 in focus.
float DecodeCoC(float stored) {
    return stored * 2.0 - 1.0;
}

#ifndef BOKEH_RINGS
#define BOKEH_RINGS 1
#endif

// Rings of taps out to the largest circle; a tap counts where its own circle reaches this pixel.
vec4 Bokeh() {
    vec4 center = texture(_MainTex, uv);
    float maxCoC = _NewCoCParams.z;
    vec3 sum = center.rgb;
    float total = 1.0;
    for (int ring = 1; ring <= BOKEH_RINGS; ++ring) {
        float radius = float(ring) / float(BOKEH_RINGS);
        int taps = ring * 8;
        for (int i = 0; i < taps; ++i) {
            float angle = 6.2831853 * float(i) / float(taps);
            vec2 offset = vec2(cos(angle), sin(angle)) * radius * maxCoC;
            vec4 tap = texture(_MainTex, uv + offset * vec2(_NewCoCParams.w, 1.0));
            float reach = abs(DecodeCoC(tap.a));
            float weight = clamp((reach - radius) * 4.0 + 1.0, 0.0, 1.0);
            sum += tap.rgb * weight;
            total += weight;
        }
    }
    return vec4(sum / total, center.a);
}

void main() {
#if defined(DOF_GAUSSIAN_COC)
    float eye = SceneEyeDepth(uv);
    float coc = clamp((eye - _CoCParams.x) / max(_CoCParams.y - _CoCParams.x, 1.0e-4), 0.0, 1.0);
    fragColor = vec4(coc);
#elif defined(DOF_GAUSSIAN_PREFILTER)
    fragColor = Downsample();
#elif defined(DOF_GAUSSIAN_BLUR_H)
    fragColor = WeightedGaussian(vec2(1.0, 0.0));
#elif defined(DOF_GAUSSIAN_BLUR_V)
    fragColor = WeightedGaussian(vec2(0.0, 1.0));
#elif defined(DOF_GAUSSIAN_COMPOSITE)
    vec4 color = texture(_MainTex, uv);
    float coc = texture(_FullCoCTexture, uv).r;
    fragColor = vec4(mix(color.rgb, texture(_BlurTexture, uv).rgb, coc), color.a);
#elif defined(DOF_KERNEL_COC)
    float eye = SceneEyeDepth(uv);
    float coc = (eye - _NewCoCParams.x) * _NewCoCParams.y / max(eye, 1.0e-4);
    coc = clamp(coc, -_NewCoCParams.z, _NewCoCParams.z) / max(_NewCoCParams.z, 1.0e-6);
    fragColor = vec4(coc * 0.5 + 0.5);
#elif defined(DOF_KERNEL_PREFILTER)
    fragColor = vec4(Downsample().rgb, texture(_FullCoCTexture, uv).r);
#elif defined(DOF_KERNEL_COMPOSITE)
    vec4 color = texture(_MainTex, uv);
    float coc = abs(DecodeCoC(texture(_FullCoCTexture, uv).r));
    fragColor = vec4(mix(color.rgb, texture(_BlurTexture, uv).rgb, smoothstep(0.05, 0.5, coc)), color.a);
#elif defined(DOF_BOKEH)
    fragColor = Bokeh();
#elif defined(DOF_DIRECTIONAL_BLUR)
    vec2 step = _Offsets.xy;
    vec4 sum = texture(_MainTex, uv) * 0.2270270270;
    sum += (texture(_MainTex, uv + step * 1.3846153846) + texture(_MainTex, uv - step * 1.3846153846)) * 0.3162162162;
    sum += (texture(_MainTex, uv + step * 3.2307692308) + texture(_MainTex, uv - step * 3.2307692308)) * 0.0702702703;
    fragColor = sum;
#else
    fragColor = texture(_MainTex, uv);
#endif
}
#endif
