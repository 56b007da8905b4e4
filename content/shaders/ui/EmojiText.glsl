// Chat text: font glyphs, emoji cells of an atlas, solid underlines and flashing glyphs, told apart by the texture
// coordinates. The second coordinates are (0, 0) on glyphs, (-1, -1) on flashing glyphs and the atlas cell on emoji;
// a quad whose first and second coordinates are both (0, 0) is an underline, drawn in its colour. A glyph grown for an
// outline carries its own rectangle of the atlas in the tangent, and samples nothing outside it; its third coordinates
// hold its corner, the outline width in atlas texels and the gradient exponent, its fourth the outline colour. Where
// a glyph texel lies within the width, what lies outside the glyph is drawn in the outline colour.
#include "Core.glsl"
#include "ui/UIClip.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _EmojiTex;
uniform vec4 _Color;

#ifdef VERTEX
layout(location = 6) in vec4 inUV2;
layout(location = 7) in vec4 inUV3;
out vec2 uv;
out vec2 cell;
out vec4 glyphRect;
out vec4 tint;
out vec2 canvasPosition;
out float outlineWidth;
out vec4 outlineColor;
void main() {
    glyphRect = inTangent;
    outlineWidth = inUV2.z;
    outlineColor = inUV3;
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    cell = inUV1;
    tint = inColor * _Color;
    canvasPosition = inPosition.xy;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec2 cell;
in vec4 glyphRect;
in vec4 tint;
in vec2 canvasPosition;
in float outlineWidth;
in vec4 outlineColor;
out vec4 fragColor;

bool Grown() {
    return glyphRect.z >= glyphRect.x && glyphRect.w >= glyphRect.y;
}

vec4 Glyph(vec2 at) {
    bool inside = all(greaterThanEqual(at, glyphRect.xy)) && all(lessThanEqual(at, glyphRect.zw));
    return !Grown() || inside ? texture(_MainTex, at) : vec4(0.0);
}

/// The glyph in its colour over an outline of the glyph texels within the width around it.
vec4 Outlined(vec2 at) {
    float glyph = Glyph(at).a;
    float around = 0.0;
    vec2 step = _MainTex_TexelSize.xy * outlineWidth;
    for (int i = 0; i < 8; ++i) {
        float angle = 0.78539816 * float(i);
        around = max(around, Glyph(at + vec2(cos(angle), sin(angle)) * step).a);
    }
    vec4 outline = vec4(outlineColor.rgb, outlineColor.a * around * tint.a);
    vec4 color = mix(outline, vec4(tint.rgb, 1.0), glyph);
    color.a = max(glyph * tint.a, outline.a);
    return color;
}

const float kFlashesPerSecond = 2.0;

void main() {
    vec4 color;
    if (cell.x < -0.5 && cell.y < -0.5) {
        color = Glyph(uv) * tint;
        color.a *= 0.5 + 0.5 * cos(6.2831853 * kFlashesPerSecond * _Time.y);
    } else if (cell != vec2(0.0)) {
        color = texture(_EmojiTex, cell) * vec4(1.0, 1.0, 1.0, tint.a);
    } else if (uv == vec2(0.0)) {
        color = tint;
    } else if (Grown() && outlineWidth > 0.0) {
        color = Outlined(uv);
    } else {
        color = Glyph(uv) * tint;
    }
    ClipFragment(color, canvasPosition);
    fragColor = color;
}
#endif
