// Temporal anti-aliasing: this frame's jittered picture, undone of its jitter, blended with the history that the
// last frame left, reprojected through the depth map and held to the colours around the pixel so that moving edges
// leave no ghosts. Where the history holds nothing (alpha 0) the current picture stands.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _TAA_Pretexture;
uniform highp sampler2D _CameraDepthTexture;
uniform vec4 _TAA_Params;  // jitter over the pixel size (xy), weight of the history (z)
uniform mat4 _PrevViewProjM_TAA;
uniform mat4 _I_V_Current_jittered;
uniform mat4 _I_P_Current_jittered;

#ifdef FRAGMENT
vec2 Reprojected(vec2 at) {
    float depth = texture(_CameraDepthTexture, at).r;
    vec4 view = _I_P_Current_jittered * vec4(at * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 world = _I_V_Current_jittered * vec4(view.xyz / view.w, 1.0);
    vec4 previous = _PrevViewProjM_TAA * world;
    // Before a first frame the previous matrices are empty: the history stays where it is.
    if (abs(previous.w) < 1e-6) {
        return at;
    }
    return previous.xy / previous.w * 0.5 + 0.5;
}

void main() {
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 at = uv - _TAA_Params.xy;
    vec4 current = texture(_MainTex, at);
    vec3 low = current.rgb;
    vec3 high = current.rgb;
#if defined(_HIGH_TAA) || defined(_MIDDLE_TAA)
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
#ifdef _MIDDLE_TAA
            if (x != 0 && y != 0) {
                continue;
            }
#endif
            vec3 near = texture(_MainTex, at + vec2(float(x), float(y)) * texel).rgb;
            low = min(low, near);
            high = max(high, near);
        }
    }
#endif
    vec4 history = texture(_TAA_Pretexture, Reprojected(uv));
    if (history.a <= 0.0) {
        fragColor = vec4(current.rgb, 1.0);
        return;
    }
    vec3 held = clamp(history.rgb, low, high);
    fragColor = vec4(mix(current.rgb, held, clamp(_TAA_Params.z, 0.0, 1.0)), 1.0);
}
#endif
