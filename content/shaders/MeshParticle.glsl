// Mesh particles: colour from _VertColor, the tile of _UVAnimationSheet (offset xy, tile counts zw), a second
// texture scrolled by _UV0_ZW, and with ENABLE_BILLBOARD the mesh turned to the camera at _BillboardScale.xyz.
#include "Core.glsl"
#include "Fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _SecondTex;
uniform vec4 _VertColor;
uniform vec4 _BillboardScale;
uniform vec4 _UVAnimationSheet;
uniform vec4 _UV0_ZW;

#ifdef VERTEX
out vec2 uv;
out vec2 uv2;
out float fogFactor;
void main() {
#ifdef ENABLE_BILLBOARD
    vec3 centre = ObjectToWorldPosition(vec3(0.0));
    vec3 right = vec3(_MatrixV[0][0], _MatrixV[1][0], _MatrixV[2][0]);
    vec3 up = vec3(_MatrixV[0][1], _MatrixV[1][1], _MatrixV[2][1]);
    vec3 toward = vec3(_MatrixV[0][2], _MatrixV[1][2], _MatrixV[2][2]);
    vec3 scaled = inPosition * _BillboardScale.xyz;
    vec3 world = centre + right * scaled.x + up * scaled.y + toward * scaled.z;
#else
    vec3 world = ObjectToWorldPosition(inPosition);
#endif
    gl_Position = WorldToClip(world);
    vec2 tiles = max(_UVAnimationSheet.zw, vec2(1.0));
    uv = TransformTexture(inUV0, _MainTex_ST) / tiles + _UVAnimationSheet.xy;
    uv2 = inUV0 + _UV0_ZW.xy;
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec2 uv2;
in float fogFactor;
out vec4 fragColor;
void main() {
    vec4 color = texture(_MainTex, uv) * texture(_SecondTex, uv2) * _VertColor;
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a);
}
#endif
