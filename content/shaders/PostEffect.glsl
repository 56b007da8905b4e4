// The post-effect stage shared by the role and effect shaders. With ENABLE_POST_EFFECT each bit of _PostEffectType
// switches one step on: 1 samples the finest mip, 2 greys by luminance, 4 tints by _PostEffectParam, 8 dissolves
// where _PostEffectTex.r is below _PostEffectParam.x with a bright edge, 16 pulls the grey towards
// _PostEffectParam.rgb by .w, 32 adds the frozen rim, 64 clips to _ClipRect, 512 lets the additional lights in.
uniform float _PostEffectType;
uniform vec4 _PostEffectParam;
uniform sampler2D _PostEffectTex;
uniform vec4 _PostEffectTex_ST;
uniform vec4 _RimBingDongColor;
uniform float _RimBingDongIntensity;
uniform float _RimBingDongFresnel;
uniform vec4 _ClipRect;

const int kPostHDTexture = 1;
const int kPostNormalGray = 2;
const int kPostMultiColor = 4;
const int kPostDissolve = 8;
const int kPostSpecialGray = 16;
const int kPostRim = 32;
const int kPostClipRect = 64;
const int kPostAdditionalLights = 512;
const float kDissolveEdge = 0.05;

bool PostEffectHas(int bit) {
#ifdef ENABLE_POST_EFFECT
    return (int(_PostEffectType + 0.5) & bit) != 0;
#else
    return false;
#endif
}

#ifdef FRAGMENT
vec4 SampleMain(sampler2D map, vec2 uv) {
    return PostEffectHas(kPostHDTexture) ? textureLod(map, uv, 0.0) : texture(map, uv);
}

float Luminance(vec3 color) {
    return dot(color, vec3(0.299, 0.587, 0.114));
}

/// Discards what the dissolve and the clip rectangle remove; gives the edge glow of the dissolve.
vec3 PostEffectClip(vec2 uv, vec3 worldPosition) {
    vec3 glow = vec3(0.0);
    if (PostEffectHas(kPostClipRect)) {
        if (worldPosition.x < _ClipRect.x || worldPosition.y < _ClipRect.y || worldPosition.x > _ClipRect.z ||
            worldPosition.y > _ClipRect.w) {
            discard;
        }
    }
    if (PostEffectHas(kPostDissolve)) {
        float noise = texture(_PostEffectTex, uv * _PostEffectTex_ST.xy + _PostEffectTex_ST.zw).r;
        if (noise < _PostEffectParam.x) {
            discard;
        }
        if (_PostEffectParam.x > 0.0 && noise < _PostEffectParam.x + kDissolveEdge) {
            glow = vec3(1.0, 0.8, 0.4) * 2.0;
        }
    }
    return glow;
}

vec4 ApplyPostEffect(vec4 color, vec3 normal, vec3 toView) {
    if (PostEffectHas(kPostMultiColor)) {
        color *= _PostEffectParam;
    }
    if (PostEffectHas(kPostRim)) {
        float rim = pow(1.0 - clamp(dot(normal, toView), 0.0, 1.0), _RimBingDongFresnel);
        color.rgb += _RimBingDongColor.rgb * _RimBingDongIntensity * rim;
    }
    if (PostEffectHas(kPostNormalGray)) {
        color.rgb = vec3(Luminance(color.rgb));
    }
    if (PostEffectHas(kPostSpecialGray)) {
        color.rgb = mix(vec3(Luminance(color.rgb)), _PostEffectParam.rgb, clamp(_PostEffectParam.w, 0.0, 1.0));
    }
    return color;
}
#endif
