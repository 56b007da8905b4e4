// Clouds in a box. The march pass walks each pixel's ray through the box, up to the scene's depth, and keeps the
// cloud's cover (r) and how much light reaches it from the light's direction (g); the composite lays the cover over
// the picture in a colour between the underside's and the top's; the radial pass smears the result toward a point.
#include "FullscreenPass.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _CloudTex;
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _WeatherTex;
uniform sampler3D _ShapeNoiseTex;
uniform sampler3D _DetailNoiseTex;
uniform mat4 _InvVP;
uniform vec4 _BoundsMin;
uniform vec4 _BoundsMax;
uniform vec4 _Step;
uniform vec4 _TopColor;
uniform vec4 _BotColor;
uniform float _CloudColorRemap;
uniform float _CloudColorDensity;
uniform vec4 _WeatherTexFlow;
uniform vec4 _ShapeNoiseMove;
uniform vec4 _ShapeNoiseScale;
uniform float _BaseShapeOffset;
uniform float _HeightWeight;
uniform float _SoftLayerCloud;
uniform vec4 _DetailNoiseMove;
uniform vec4 _DetailNoiseScale;
uniform float _CloudAbsIntensity;
uniform float _DetailWeights;
uniform float _DensityMultiplier;
uniform vec4 _RadialCenter;
uniform vec4 _VirtualLightDir;
uniform float _Depth_Reversed_Z;

#ifdef FRAGMENT
vec3 ClipToWorld(vec3 clip) {
    vec4 world = _InvVP * vec4(clip, 1.0);
    return world.xyz / world.w;
}

// Where the ray enters and leaves the box, as distances along it; none when far <= near.
vec2 BoxSpan(vec3 origin, vec3 direction) {
    vec3 inverse = 1.0 / direction;
    vec3 a = (_BoundsMin.xyz - origin) * inverse;
    vec3 b = (_BoundsMax.xyz - origin) * inverse;
    vec3 low = min(a, b);
    vec3 high = max(a, b);
    float near = max(max(low.x, low.y), max(low.z, 0.0));
    float far = min(min(high.x, high.y), high.z);
    return vec2(near, far);
}

float Density(vec3 position) {
    vec3 size = max(_BoundsMax.xyz - _BoundsMin.xyz, vec3(1e-3));
    vec3 inBox = (position - _BoundsMin.xyz) / size;
    float time = _Time.y;
    float cover = texture(_WeatherTex, inBox.xz + _WeatherTexFlow.zw * time).r;
    float shape = texture(_ShapeNoiseTex, position * _ShapeNoiseScale.xyz + _ShapeNoiseMove.xyz * time).r;
    float detail = texture(_DetailNoiseTex, position * _DetailNoiseScale.xyz + _DetailNoiseMove.xyz * time).r;
    // Rounded at the bottom and top of the layer.
    float layer = clamp(inBox.y * 4.0, 0.0, 1.0) * clamp((1.0 - inBox.y) * 3.0, 0.0, 1.0);
    layer = mix(layer, 1.0, _SoftLayerCloud);
    float density = cover * shape * layer - detail * 0.3 * _DetailWeights + _HeightWeight * inBox.y;
    return max(density, 0.0) * _DensityMultiplier;
}
#endif

#if defined(FRAGMENT) && defined(CLOUD_MARCH)
void main() {
    vec3 origin = ClipToWorld(vec3(uv * 2.0 - 1.0, -1.0));
    vec3 direction = normalize(ClipToWorld(vec3(uv * 2.0 - 1.0, 1.0)) - origin);
    float raw = texture(_CameraDepthTexture, uv).r;
    if (_Depth_Reversed_Z > 0.5) {
        raw = 1.0 - raw;
    }
    float sceneDistance = length(ClipToWorld(vec3(uv * 2.0 - 1.0, raw * 2.0 - 1.0)) - origin);
    vec2 span = BoxSpan(origin, direction);
    span.y = min(span.y, sceneDistance);
    if (span.y <= span.x) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    const int kSteps = 24;
    float stepLength = (span.y - span.x) / float(kSteps);
    vec3 toLight = normalize(_VirtualLightDir.xyz + vec3(0.0, 1e-4, 0.0));
    float transmittance = 1.0;
    float light = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        vec3 position = origin + direction * (span.x + (float(i) + 0.5) * stepLength);
        float density = Density(position);
        if (density <= 0.0) {
            continue;
        }
        float towardLight = Density(position + toLight * stepLength * _Step.y);
        float lit = exp(-towardLight * stepLength * _Step.x * 0.05);
        float absorbed = exp(-density * stepLength * _CloudAbsIntensity * 0.05);
        light += transmittance * (1.0 - absorbed) * lit;
        transmittance *= absorbed;
        if (transmittance < _Step.z) {
            break;
        }
    }
    float cover = 1.0 - transmittance;
    fragColor = vec4(cover, cover > 0.0 ? light / cover : 0.0, 0.0, 1.0);
}
#endif

#if defined(FRAGMENT) && defined(CLOUD_COMPOSITE)
void main() {
    vec3 scene = texture(_MainTex, uv).rgb;
    vec2 cloud = texture(_CloudTex, uv).rg;
    float shade = clamp(pow(cloud.g, max(_CloudColorDensity * 0.25, 0.01)) + _CloudColorRemap * (1.0 - cloud.g), 0.0, 1.0);
    vec3 color = mix(_BotColor.rgb, _TopColor.rgb, shade);
    fragColor = vec4(mix(scene, color, cloud.r), 1.0);
}
#endif

#if defined(FRAGMENT) && defined(CLOUD_RADIAL)
void main() {
    vec2 toCentre = (_RadialCenter.xy - uv) * _RadialCenter.z;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 6; ++i) {
        sum += texture(_MainTex, uv + toCentre * float(i)).rgb;
    }
    vec3 smeared = sum / 6.0;
    float reach = clamp(length(uv - _RadialCenter.xy) / max(_RadialCenter.w, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(texture(_MainTex, uv).rgb, smeared, reach), 1.0);
}
#endif
