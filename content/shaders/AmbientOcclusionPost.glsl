// Screen-space ambient occlusion. Pass 0 rebuilds each pixel's view-space point and normal from the depth map and
// counts how many of up to 12 points in the hemisphere above it (out to _ScreenSpaceOcclusionParams.y metres) lie
// behind what the depth map holds, scaled by the intensity (x); w is the sample count. Passes 1 to 3 blur it, and
// pass 4 tints the picture towards _ScreenSpaceOcclusionColor by it.
#include "FullscreenPass.glsl"
#include "PostDepth.glsl"

uniform sampler2D _MainTex;
uniform sampler2D _ScreenSpaceOcclusionTexture;
uniform vec4 _ScreenSpaceOcclusionParams;
uniform vec4 _ScreenSpaceOcclusionColor;

#ifdef FRAGMENT
const int kMaxSamples = 12;

vec2 Texel() {
    return 1.0 / vec2(textureSize(_MainTex, 0));
}

// Noise that differs from pixel to pixel and that the blur evens out.
float InterleavedGradientNoise(vec2 pixel) {
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

// The direction of sample i on the unit sphere, turned by the pixel's noise.
vec3 SampleDirection(int i, float noise) {
    float index = float(i) + noise;
    float z = 1.0 - 2.0 * fract(index * 0.618034 + noise * 0.5);
    float angle = 6.2831853 * fract(index * 0.381966 + noise);
    float ring = sqrt(max(1.0 - z * z, 0.0));
    return vec3(cos(angle) * ring, sin(angle) * ring, z);
}

// The normal of the surface at uv from its neighbours; of the two differences each way, the smaller, so that an
// edge does not bend it.
vec3 SceneNormal(vec2 at, vec3 center) {
    vec2 texel = 1.0 / vec2(textureSize(_CameraDepthTexture2, 0));
    vec3 right = SceneViewPosition(at + vec2(texel.x, 0.0)) - center;
    vec3 left = center - SceneViewPosition(at - vec2(texel.x, 0.0));
    vec3 up = SceneViewPosition(at + vec2(0.0, texel.y)) - center;
    vec3 down = center - SceneViewPosition(at - vec2(0.0, texel.y));
    vec3 dx = abs(right.z) < abs(left.z) ? right : left;
    vec3 dy = abs(up.z) < abs(down.z) ? up : down;
    vec3 normal = normalize(cross(dy, dx));
    return dot(normal, center) > 0.0 ? -normal : normal;
}

float Occlusion() {
    vec3 center = SceneViewPosition(uv);
    if (center.z >= _DepthProjectionParams.y * 0.99) {
        return 0.0;  // The sky.
    }
    vec3 normal = SceneNormal(uv, center);
    float radius = max(_ScreenSpaceOcclusionParams.y, 1.0e-3);
    int samples = clamp(int(_ScreenSpaceOcclusionParams.w + 0.5), 1, kMaxSamples);
    float noise = InterleavedGradientNoise(gl_FragCoord.xy);
    float occlusion = 0.0;
    for (int i = 0; i < kMaxSamples; ++i) {
        if (i >= samples) {
            break;
        }
        vec3 direction = SampleDirection(i, noise);
        direction = dot(direction, normal) < 0.0 ? -direction : direction;
        float scale = (float(i) + 1.0) / float(samples);
        vec3 point = center + normal * radius * 0.05 + direction * radius * mix(0.1, 1.0, scale * scale);
        if (point.z <= _DepthProjectionParams.x) {
            continue;  // Before the near plane: it projects nowhere.
        }
        vec2 at = point.xy / (point.z * _DepthProjectionParams.zw) * 0.5 + 0.5;
        float scene = SceneEyeDepth(at);
        float inFront = step(scene, point.z - radius * 0.02);
        float inRange = clamp(radius / max(abs(center.z - scene), 1.0e-4), 0.0, 1.0);
        occlusion += inFront * inRange;
    }
    return clamp(occlusion / float(samples) * _ScreenSpaceOcclusionParams.x * 2.0, 0.0, 1.0);
}

float Blur(vec2 direction) {
    vec2 step = direction * Texel();
    float sum = texture(_MainTex, uv).r * 0.2270270270;
    sum += (texture(_MainTex, uv + step * 1.3846153846).r + texture(_MainTex, uv - step * 1.3846153846).r) *
           0.3162162162;
    sum += (texture(_MainTex, uv + step * 3.2307692308).r + texture(_MainTex, uv - step * 3.2307692308).r) *
           0.0702702703;
    return sum;
}

void main() {
#if defined(SSAO_OCCLUSION)
    fragColor = vec4(Occlusion());
#elif defined(SSAO_BLUR_H)
    fragColor = vec4(Blur(vec2(1.0, 0.0)));
#elif defined(SSAO_BLUR_V)
    fragColor = vec4(Blur(vec2(0.0, 1.0)));
#elif defined(SSAO_BLUR_FINAL)
    vec2 texel = Texel() * 0.5;
    float sum = texture(_MainTex, uv + vec2(-texel.x, -texel.y)).r + texture(_MainTex, uv + vec2(texel.x, -texel.y)).r +
                texture(_MainTex, uv + vec2(-texel.x, texel.y)).r + texture(_MainTex, uv + vec2(texel.x, texel.y)).r;
    fragColor = vec4(sum * 0.25);
#else
    vec4 color = texture(_MainTex, uv);
    float occlusion = clamp(texture(_ScreenSpaceOcclusionTexture, uv).r, 0.0, 1.0);
    fragColor = vec4(mix(color.rgb, _ScreenSpaceOcclusionColor.rgb, occlusion), color.a);
#endif
}
#endif
