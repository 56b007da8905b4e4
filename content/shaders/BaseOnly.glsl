// The base colour without lighting, for cheap views such as reflections.
#include "Core.glsl"
#include "Skinning.glsl"
#include "Fog.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;

#ifdef VERTEX
out vec2 uv;
out float fogFactor;
void main() {
    vec3 position = inPosition;
    vec3 normal = inNormal;
    vec4 tangent = inTangent;
    Skin(position, normal, tangent);
    vec3 world = ObjectToWorldPosition(position);
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in float fogFactor;
out vec4 fragColor;
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef _ALPHATEST_ON
    if (color.a < _Cutoff) {
        discard;
    }
#endif
    fragColor = vec4(ApplyFog(color.rgb, fogFactor), color.a);
}
#endif
