// Darkens the opaque picture where the main light is shadowed: rebuilds each pixel's world position from the camera
// depth and the camera's inverse view-projection, and samples the shadow atlas there.
#include "FullscreenPass.glsl"
#define _MAIN_LIGHT_SHADOWS 1
#include "Shadows.glsl"

uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform mat4 _ScreenShadowInvVP;
uniform float _ScreenShadowIntensity;
uniform vec4 _ScreenShadowColor;

#ifdef FRAGMENT
void main() {
    vec4 color = texture(_MainTex, uv);
    float depth = texture(_CameraDepthTexture, uv).r;
    if (depth >= 1.0) {
        // Nothing was drawn here: the sky receives no shadow.
        fragColor = color;
        return;
    }
    vec4 world = _ScreenShadowInvVP * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    float lit = MainLightShadow(world.xyz / world.w);
    float shade = (1.0 - lit) * _ScreenShadowIntensity;
    fragColor = vec4(mix(color.rgb, color.rgb * _ScreenShadowColor.rgb, shade), color.a);
}
#endif
