// The background dome: its texture graded by brightness, saturation and contrast, drawn on the far plane around the
// eye, fading toward the fog colour while its texture changes.
#include "Core.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Brightness;
uniform float _Saturation;
uniform float _Contrast;
uniform float _HeightScale;
uniform float _Transparency;
uniform vec4 _FogColor;

#ifdef VERTEX
out vec2 uv;
void main() {
    vec3 position = inPosition * vec3(1.0, _HeightScale, 1.0);
    vec4 clip = WorldToClip(_WorldSpaceCameraPos.xyz + ObjectToWorldPosition(position));
    gl_Position = clip.xyww;
    uv = TransformTexture(inUV0, _MainTex_ST);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
out vec4 fragColor;
void main() {
    vec3 color = texture(_MainTex, uv).rgb * _Brightness;
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(grey), color, _Saturation);
    color = (color - 0.5) * _Contrast + 0.5;
    fragColor = vec4(mix(_FogColor.rgb, max(color, vec3(0.0)), clamp(_Transparency, 0.0, 1.0)), 1.0);
}
#endif
