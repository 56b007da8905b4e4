// The rectangular clip that UI graphics share, and the dropping of fragments that are not seen.

uniform vec4 _ClipRect;      // Lower-left and upper-right corners, in the canvas's space.
uniform vec4 _ClipSoftness;  // Units over which the clipped edges fade, along x and y.

#ifdef FRAGMENT
float Inside(vec2 position) {
    vec2 soft = max(_ClipSoftness.xy, vec2(0.0001));
    vec2 low = clamp((position - _ClipRect.xy) / soft, 0.0, 1.0);
    vec2 high = clamp((_ClipRect.zw - position) / soft, 0.0, 1.0);
    vec2 both = low * high;
    return both.x * both.y;
}

// Fades the colour by the clip rectangle with UI_CLIP_RECT, and drops what is not seen with it or UI_ALPHA_CLIP:
// masks write the stencil only where they are seen.
void ClipFragment(inout vec4 color, vec2 canvasPosition) {
#ifdef UI_CLIP_RECT
    color.a *= Inside(canvasPosition);
#endif
#if defined(UI_CLIP_RECT) || defined(UI_ALPHA_CLIP)
    if (color.a <= 0.001) {
        discard;
    }
#endif
}
#endif
