// Builds the grading table: each texel of the 1024 x 32 strip stands for one colour of a 32 x 32 x 32 grid in the
// logarithmic encoding, which is decoded, white balanced, filtered, contrasted, hue shifted, saturated and tone mapped
// by the keywords that the grading step switched on. The draw reads no texture.
#include "FullscreenPass.glsl"
#include "ColorGrading.glsl"

uniform vec4 _Lut_Params;      // Height, half a texel of the width, half a texel of the height, height / (height - 1).
uniform vec4 _ColorBalance;    // Coefficients of the cone responses.
uniform vec4 _HueSatCon;       // Hue shift in turns, saturation, contrast.
uniform vec4 _ColorFilter;     // Linear.
uniform vec4 _TonemapParams1;  // Curve factors A to D.
uniform vec4 _TonemapParams2;  // Curve factors E and F, white level, white clip.

#ifdef FRAGMENT
const mat3 kLinearToLms = mat3(0.390405, 0.0708416, 0.0231082, 0.549941, 0.963172, 0.128021, 0.00892632, 0.00135775,
                               0.936245);
const mat3 kLmsToLinear = mat3(2.85847, -0.210182, -0.0418120, -1.62879, 1.15820, -0.118169, -0.0248910, 0.000324281,
                               1.06867);
const float kMidGrey = 0.4135884;  // 0.18 in the logarithmic encoding.

// The grid colour of this texel, each channel 0 to 1.
vec3 StripColor() {
    vec2 at = uv - _Lut_Params.yz;
    vec3 color;
    color.r = fract(at.x * _Lut_Params.x);
    color.b = at.x - color.r / _Lut_Params.x;
    color.g = at.y;
    return color * _Lut_Params.w;
}

float Luminance(vec3 color) {
    return dot(color, vec3(0.2126729, 0.7151522, 0.0721750));
}

vec3 RgbToHsv(vec3 c) {
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-4;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 HsvToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

vec3 NeutralCurve(vec3 x, float a, float b, float c, float d, float e, float f) {
    return ((x * (a * x + c * b) + d * e) / (x * (a * x + b) + d * f)) - e / f;
}

vec3 NeutralTonemap(vec3 x) {
    float a = _TonemapParams1.x;
    float b = _TonemapParams1.y;
    float c = _TonemapParams1.z;
    float d = _TonemapParams1.w;
    float e = _TonemapParams2.x;
    float f = max(_TonemapParams2.y, 1.0e-4);
    // A white level of 0 would map white to nothing and divide by it.
    vec3 whiteScale = vec3(1.0) / max(NeutralCurve(vec3(_TonemapParams2.z), a, b, c, d, e, f), vec3(1.0e-4));
    x = NeutralCurve(x * whiteScale, a, b, c, d, e, f) * whiteScale;
    return x / max(_TonemapParams2.w, 1.0e-4);
}

void main() {
    vec3 color = LogCToLinear(StripColor());
#ifdef _WHITE_BALANCE
    color = kLmsToLinear * ((kLinearToLms * color) * _ColorBalance.xyz);
#endif
#ifdef _COLOR_ADJUSTMENT
    color *= _ColorFilter.rgb;
    color = LogCToLinear((LinearToLogC(color) - kMidGrey) * _HueSatCon.z + kMidGrey);
    color = max(color, 0.0);
    vec3 hsv = RgbToHsv(color);
    hsv.x = fract(hsv.x + _HueSatCon.x);
    color = HsvToRgb(hsv);
    float luma = Luminance(color);
    color = max(vec3(luma) + _HueSatCon.y * (color - vec3(luma)), 0.0);
#endif
#ifdef _TONEMAP_NEUTRAL
    color = NeutralTonemap(max(color, 0.0));
#endif
    fragColor = vec4(max(color, 0.0), 1.0);
}
#endif
