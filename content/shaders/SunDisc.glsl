// The sun's disc: the sun mesh in the light's colour and strength, tinted, added to the sky behind it.
#include "Core.glsl"

uniform vec4 _AtmoSunColor;      // rgb colour, w intensity
uniform vec4 _AtmoSunTintColor;  // rgb tint, w tint strength
uniform vec4 _AtmoSunDirectionDown;

#ifdef VERTEX
out vec3 localPosition;
void main() {
    localPosition = inPosition;
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
}
#endif

#ifdef FRAGMENT
in vec3 localPosition;
out vec4 fragColor;
void main() {
    vec3 tint = mix(vec3(1.0), _AtmoSunTintColor.rgb, clamp(_AtmoSunTintColor.w, 0.0, 1.0));
    fragColor = vec4(_AtmoSunColor.rgb * _AtmoSunColor.w * tint, 1.0);
}
#endif
