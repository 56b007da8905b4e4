// Copies _MainTex over the target with a full-screen quad drawn with identity matrices.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;

#ifdef FRAGMENT
vec3 LinearToSrgb(vec3 color) {
    vec3 low = color * 12.92;
    vec3 high = 1.055 * pow(max(color, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), color));
}

void main() {
    vec4 color = texture(_MainTex, uv);
#ifdef _LINEAR_TO_SRGB_CONVERSION
    color.rgb = LinearToSrgb(color.rgb);
#endif
    fragColor = color;
}
#endif
