// Multiplies the receivers by the projector's texture inside its frustum. _ProjectionMatrix takes world space to the
// projector's texture space: x and y over w from 0 to 1 across, z from 0 at the near plane to 1 at the far one. A
// shadow projector darkens instead where its casters drew into _ProjectionShadowTexture.
#include "Core.glsl"

uniform mat4 _ProjectionMatrix;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform sampler2D _ProjectionShadowTexture;

#ifdef VERTEX
out vec4 projected;
void main() {
    vec3 world = ObjectToWorldPosition(inPosition);
    gl_Position = WorldToClip(world);
    projected = _ProjectionMatrix * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 projected;
out vec4 fragColor;
void main() {
    // z is linear and not divided: it alone tells whether the point lies between the planes.
    if (projected.z < 0.0 || projected.z > 1.0) {
        discard;
    }
    vec2 uv = projected.xy / projected.w;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) {
        discard;
    }
#ifdef _SHADOW_PROJECTOR
    float cover = texture(_ProjectionShadowTexture, uv).r * texture(_MainTex, uv).a * _Color.a;
    fragColor = vec4(mix(vec3(1.0), _Color.rgb, cover), 1.0);
#else
    vec4 texel = texture(_MainTex, uv) * _Color;
    fragColor = vec4(mix(vec3(1.0), texel.rgb, texel.a), 1.0);
#endif
}
#endif
