// One direction of a Gaussian blur: nine texels folded into five bilinear taps along _Offsets (in texture units).
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Offsets;

#ifdef FRAGMENT
void main() {
    vec2 step = _Offsets.xy;
    vec4 sum = texture(_MainTex, uv) * 0.2270270270;
    sum += (texture(_MainTex, uv + step * 1.3846153846) + texture(_MainTex, uv - step * 1.3846153846)) * 0.3162162162;
    sum += (texture(_MainTex, uv + step * 3.2307692308) + texture(_MainTex, uv - step * 3.2307692308)) * 0.0702702703;
    fragColor = sum;
}
#endif
