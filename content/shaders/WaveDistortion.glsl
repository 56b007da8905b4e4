// Bends a picture by a ripple: strength (x) of the picture's size, scaled by the overall factor (y), with waves
// of the given width (z) moving with time.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Distortion_Params;

#ifdef FRAGMENT
void main() {
    float width = max(_Distortion_Params.z, 1e-3);
    vec2 ripple = vec2(sin((uv.y + _Time.y * 0.1) * 6.2831853 / width), cos((uv.x + _Time.y * 0.1) * 6.2831853 / width));
    fragColor = texture(_MainTex, uv + ripple * _Distortion_Params.x * _Distortion_Params.y);
}
#endif
