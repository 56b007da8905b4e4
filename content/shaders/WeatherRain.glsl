// Rain on the pyramid that follows the camera: four layers of streaks, each scrolled down by its own phase, scaled
// and weighted; with a height mask, no rain below the baked ground.
#include "Core.glsl"

uniform sampler2D _RainTex;
uniform vec4 _RainColor;
uniform vec4 _RainTntensity;
uniform vec4 _RainTexScale;
uniform vec4 _RainDepth;
uniform vec4 _RainTime;
uniform vec4 _RainHeightMaskMin;
uniform vec4 _RainHeightMaskMax;
uniform sampler2D _TerrainHeightTex;

#ifdef VERTEX
out vec2 uv;
out vec3 worldPosition;
void main() {
    worldPosition = ObjectToWorldPosition(inPosition);
    gl_Position = WorldToClip(worldPosition);
    uv = inUV0;
}
#endif

#ifdef FRAGMENT
in vec2 uv;
in vec3 worldPosition;
out vec4 fragColor;

float Layer(float scale, float phase, float depth, float weight) {
    vec2 at = vec2(uv.x * scale, uv.y * scale * (0.5 + depth) + phase);
    return texture(_RainTex, at).r * weight;
}

void main() {
    float rain = Layer(_RainTexScale.x, _RainTime.x, _RainDepth.x, _RainTntensity.x) +
                 Layer(_RainTexScale.y, _RainTime.y, _RainDepth.y, _RainTntensity.y) +
                 Layer(_RainTexScale.z, _RainTime.z, _RainDepth.z, _RainTntensity.z) +
                 Layer(_RainTexScale.w, _RainTime.w, _RainDepth.w, _RainTntensity.w);
#ifdef ENABLE_RAIN_HEIGHTMASK
    vec3 span = max(_RainHeightMaskMax.xyz - _RainHeightMaskMin.xyz, vec3(1e-3));
    vec3 inBox = (worldPosition - _RainHeightMaskMin.xyz) / span;
    if (all(greaterThanEqual(inBox, vec3(0.0))) && all(lessThanEqual(inBox, vec3(1.0)))) {
        float ground = texture(_TerrainHeightTex, inBox.xz).r;
        rain *= step(ground, inBox.y);
    }
#endif
    fragColor = vec4(_RainColor.rgb, clamp(rain, 0.0, 1.0) * _RainColor.a);
}
#endif
