// Depth alone: the pre-pass, and the shadow caster with its biases.
#include "Core.glsl"
#include "Skinning.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;
uniform vec4 _ShadowBias;
uniform vec4 _LightDirection;

#ifdef VERTEX
out vec2 uv;
void main() {
    vec3 position = inPosition;
    vec3 normal = inNormal;
    vec4 tangent = inTangent;
    Skin(position, normal, tangent);
    vec3 world = ObjectToWorldPosition(position);
#ifdef SHADOW_CASTER
    // Push the surface away from the light, and along its normal, against acne.
    vec3 worldNormal = ObjectToWorldNormal(normal);
    float invNdotL = 1.0 - clamp(dot(_LightDirection.xyz, worldNormal), 0.0, 1.0);
    world += _LightDirection.xyz * _ShadowBias.x + worldNormal * invNdotL * _ShadowBias.y;
#endif
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
out vec4 fragColor;
void main() {
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
    if (texture(_MainTex, uv).a * _Color.a < _Cutoff) {
        discard;
    }
#endif
    fragColor = vec4(0.0);
}
#endif
