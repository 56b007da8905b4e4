// The rectangular clip that UI graphics share, and the dropping of fragments that are not seen.

uniform vec4 _ClipRect;      // Lower-left and upper-right corners, in the canvas's space.
uniform vec4 _ClipSoftness;  // Units over which the clipped edges fade, along x and y.
uniform float _SoftMaskLeft;    // Units over which the left edge of the clip rectangle fades in; 0 or less for none.
uniform float _SoftMaskBottom;  // The same for the bottom edge.

#ifdef FRAGMENT
float Inside(vec2 position) {
    vec2 soft = max(_ClipSoftness.xy, vec2(0.0001));
    vec2 low = clamp((position - _ClipRect.xy) / soft, 0.0, 1.0);
    vec2 high = clamp((_ClipRect.zw - position) / soft, 0.0, 1.0);
    vec2 both = low * high;
    float inside = both.x * both.y;
    if (_SoftMaskLeft > 0.0) {
        inside *= clamp((position.x - _ClipRect.x) / _SoftMaskLeft, 0.0, 1.0);
    }
    if (_SoftMaskBottom > 0.0) {
        inside *= clamp((position.y - _ClipRect.y) / _SoftMaskBottom, 0.0, 1.0);
    }
    return inside;
}

// Fades the colour by the clip rectangle with UI_CLIP_RECT (or ENABLE_UI_CLIP, which a material asks for), and drops
// what is not seen with either or UI_ALPHA_CLIP: masks write the stencil only where they are seen.
void ClipFragment(inout vec4 color, vec2 canvasPosition) {
#if defined(UI_CLIP_RECT) || defined(ENABLE_UI_CLIP)
    color.a *= Inside(canvasPosition);
#endif
#if defined(UI_CLIP_RECT) || defined(ENABLE_UI_CLIP) || defined(UI_ALPHA_CLIP)
    if (color.a <= 0.001) {
        discard;
    }
#endif
}
#endif
