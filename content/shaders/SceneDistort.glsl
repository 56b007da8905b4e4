// The scene distortion: where the mask that the distorting objects drew is set, the picture is looked up through a
// moving ripple, _Strength of the screen at most.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _DistortMask;
uniform float _Strength;
uniform float _Speed;

#ifdef FRAGMENT
void main() {
    float mask = texture(_DistortMask, uv).r;
    vec2 ripple = vec2(sin(uv.y * 90.0 + _Time.y * _Speed), cos(uv.x * 90.0 + _Time.y * _Speed * 0.8));
    fragColor = texture(_MainTex, uv + ripple * mask * _Strength);
}
#endif
