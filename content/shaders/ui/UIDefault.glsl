#include "Core.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;      // Lower-left and upper-right corners, in the canvas's space.
uniform vec4 _ClipSoftness;  // Units over which the clipped edges fade, along x and y.

#ifdef VERTEX
out vec2 uv;
out vec4 tint;
out vec2 canvasPosition;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    tint = inColor * _Color;
    canvasPosition = inPosition.xy;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
in vec2 canvasPosition;
out vec4 fragColor;

float Inside(vec2 position) {
    vec2 soft = max(_ClipSoftness.xy, vec2(0.0001));
    vec2 low = clamp((position - _ClipRect.xy) / soft, 0.0, 1.0);
    vec2 high = clamp((_ClipRect.zw - position) / soft, 0.0, 1.0);
    vec2 both = low * high;
    return both.x * both.y;
}

void main() {
    vec4 color = texture(_MainTex, uv) * tint;
#ifdef UI_CLIP_RECT
    color.a *= Inside(canvasPosition);
    if (color.a <= 0.001) {
        discard;
    }
#endif
#ifdef UI_ALPHA_CLIP
    // Masks write the stencil only where they are seen.
    if (color.a <= 0.001) {
        discard;
    }
#endif
    fragColor = color;
}
#endif
