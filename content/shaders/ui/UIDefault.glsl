// UI graphics: the texture times the vertex and material colours, in the clip rectangle. With UI_GREY, in grey: the
// colour's luminance, with its alpha.
#include "Core.glsl"
#include "ui/UIClip.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

#ifdef VERTEX
out vec2 uv;
out vec4 tint;
out vec2 canvasPosition;
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
    uv = inUV0;
    tint = inColor * _Color;
    canvasPosition = inPosition.xy;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec4 tint;
in vec2 canvasPosition;
out vec4 fragColor;

void main() {
    vec4 color = texture(_MainTex, uv) * tint;
#ifdef UI_GREY
    color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    ClipFragment(color, canvasPosition);
    fragColor = color;
}
#endif
