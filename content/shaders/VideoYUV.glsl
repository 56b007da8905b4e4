// Turns a video frame's three planes (luma in _MainTex, the two chroma planes beside it) into colour, over the
// picture's part of the coded frame, by the studio range of BT.601.
#include "Core.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _UTex;
uniform sampler2D _VTex;
uniform vec4 _PictureRect;

#ifdef VERTEX
out vec2 uv;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = _PictureRect.xy + inUV0 * _PictureRect.zw;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
out vec4 fragColor;

void main() {
    float y = 1.164383 * (texture(_MainTex, uv).r - 16.0 / 255.0);
    float u = texture(_UTex, uv).r - 128.0 / 255.0;
    float v = texture(_VTex, uv).r - 128.0 / 255.0;
    vec3 rgb = vec3(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u);
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
#endif
