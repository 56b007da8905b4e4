// Chat text: font glyphs, emoji cells of an atlas, solid underlines and flashing glyphs, told apart by the texture
// coordinates. The second coordinates are (0, 0) on glyphs, (-1, -1) on flashing glyphs and the atlas cell on emoji;
// a quad whose first and second coordinates are both (0, 0) is an underline, drawn in its colour. A glyph grown for an
// outline carries its own rectangle of the atlas in the tangent, and samples nothing outside it.
#include "Core.glsl"
#include "ui/UIClip.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _EmojiTex;
uniform vec4 _Color;

#ifdef VERTEX
out vec2 uv;
out vec2 cell;
out vec4 glyphRect;
out vec4 tint;
out vec2 canvasPosition;
void main() {
    glyphRect = inTangent;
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
out vec4 fragColor;

vec4 Glyph(vec2 at) {
    bool grown = glyphRect.z >= glyphRect.x && glyphRect.w >= glyphRect.y;
    bool inside = all(greaterThanEqual(at, glyphRect.xy)) && all(lessThanEqual(at, glyphRect.zw));
    return !grown || inside ? texture(_MainTex, at) : vec4(0.0);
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
    } else {
        color = Glyph(uv) * tint;
    }
    ClipFragment(color, canvasPosition);
    fragColor = color;
}
#endif
