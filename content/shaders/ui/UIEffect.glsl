#include "Core.glsl"
#include "ui/UIClip.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Color;
uniform float _BlurDistance;
uniform sampler2D _OverlayTex;
uniform float _OverlayColorMode;  // 0 blend, 1 additive, 2 screen: as the highlight and shadow modes.
uniform float _OverlaySpeed;
uniform vec4 _HighlightColor;
uniform float _HighlightColorMode;
uniform vec4 _ShadowColor;
uniform float _ShadowColorMode;
uniform vec4 _HighlightOffset;
uniform float _GrayLerp;

#ifdef VERTEX
out vec2 uv;
out vec2 effectUV;
out vec4 tint;
out vec2 canvasPosition;
out vec4 bevelDirections;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    // Mesh effects put overlay coordinates in the second channel, and bevel directions in the tangent.
    effectUV = inUV1;
    bevelDirections = inTangent;
    tint = inColor * _Color;
    canvasPosition = inPosition.xy;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec2 effectUV;
in vec4 tint;
in vec2 canvasPosition;
in vec4 bevelDirections;
out vec4 fragColor;

vec3 Combine(vec3 base, vec4 effect, float mode) {
    if (mode < 0.5) {
        return mix(base, effect.rgb, effect.a);
    }
    if (mode < 1.5) {
        return base + effect.rgb * effect.a;
    }
    return mix(base, 1.0 - (1.0 - base) * (1.0 - effect.rgb), effect.a);
}

vec4 Sample(vec2 at) {
#ifdef UIEFFECT_BLUR
    vec2 step = _MainTex_TexelSize.xy * _BlurDistance;
    vec4 sum = vec4(0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(_MainTex, at + vec2(float(x), float(y)) * step);
        }
    }
    return sum / 9.0;
#else
    return texture(_MainTex, at);
#endif
}

void main() {
    vec4 color = Sample(uv) * tint;
#if defined(UIEFFECT_OVERLAY) || defined(UIEFFECT_OVERLAY_ANIMATION)
    vec2 overlayUV = effectUV;
#ifdef UIEFFECT_OVERLAY_ANIMATION
    overlayUV.x += _Time.y * _OverlaySpeed;
#endif
    color.rgb = Combine(color.rgb, texture(_OverlayTex, overlayUV), _OverlayColorMode);
#endif
#ifdef UIEFFECT_INNER_BEVEL
    // Where the shape ends towards the light the edge is lit, where it ends away from it the edge is shaded.
    vec2 offset = _HighlightOffset.xy * _MainTex_TexelSize.xy;
    float towards = texture(_MainTex, uv + offset).a;
    float away = texture(_MainTex, uv - offset).a;
    color.rgb = Combine(color.rgb, vec4(_HighlightColor.rgb, _HighlightColor.a * clamp(color.a - towards, 0.0, 1.0)),
                        _HighlightColorMode);
    color.rgb = Combine(color.rgb, vec4(_ShadowColor.rgb, _ShadowColor.a * clamp(color.a - away, 0.0, 1.0)),
                        _ShadowColorMode);
#endif
#if defined(UIEFFECT_GRAYSCALE) || defined(UIEFFECT_GRAYSCALE_LERP)
    float gray = dot(color.rgb, vec3(0.299, 0.587, 0.114));
#ifdef UIEFFECT_GRAYSCALE
    color.rgb = vec3(gray);
#else
    color.rgb = mix(vec3(gray), color.rgb, _GrayLerp);
#endif
#endif
    ClipFragment(color, canvasPosition);
    fragColor = color;
}
#endif
