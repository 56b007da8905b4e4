// An outline around glyphs that were grown by the outline width: the first coordinates run past the glyph's own
// rectangle in the atlas (second and third coordinates), and what lies outside it is drawn in the outline colour
// where a glyph texel lies within the width.
#include "Core.glsl"
#include "ui/UIClip.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Color;
uniform vec4 _OutlineColor;
uniform float _OutlineWidth;

#ifdef VERTEX
layout(location = 6) in vec2 inUV2;
out vec2 uv;
out vec4 glyphRect;
out vec4 tint;
out vec2 canvasPosition;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    glyphRect = vec4(inUV1, inUV2);
    tint = inColor * _Color;
    canvasPosition = inPosition.xy;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 glyphRect;
in vec4 tint;
in vec2 canvasPosition;
out vec4 fragColor;

float GlyphAlpha(vec2 at) {
    bool inside = all(greaterThanEqual(at, glyphRect.xy)) && all(lessThanEqual(at, glyphRect.zw));
    return inside ? texture(_MainTex, at).a : 0.0;
}

void main() {
    float glyph = GlyphAlpha(uv);
    float around = 0.0;
    if (_OutlineWidth > 0.0) {
        vec2 step = _MainTex_TexelSize.xy * _OutlineWidth;
        for (int i = 0; i < 8; ++i) {
            float angle = 0.78539816 * float(i);
            around = max(around, GlyphAlpha(uv + vec2(cos(angle), sin(angle)) * step));
        }
    }
    vec4 outline = vec4(_OutlineColor.rgb, _OutlineColor.a * around * tint.a);
    vec4 color = mix(outline, vec4(tint.rgb, 1.0), glyph);
    color.a = max(glyph * tint.a, outline.a);
    ClipFragment(color, canvasPosition);
    fragColor = color;
}
#endif
