// The culling kernels' view of the camera: the frustum, last frame's Hi-Z pyramid and the facing tests.
#include "ClusterCommon.glsl"

uniform vec4 _FrustumPlanes[6];
uniform int _IsUseFrustumCulling;
uniform int _IsUseHizCulling;
uniform highp sampler2D _HizMipmap;
uniform mat4 _LastCameraVPMatrix;
uniform vec4 _HizResParams;  // Width and height of level 0, level count.
uniform int _IsUseBackfaceCulling;
uniform vec4 _CameraDir;  // The camera's forward direction.

const int kMaxHizTexels = 8;

bool ClusterInFrustum(vec3 center, vec3 extents) {
    if (_IsUseFrustumCulling == 0) {
        return true;
    }
    for (int plane = 0; plane < 6; ++plane) {
        vec4 p = _FrustumPlanes[plane];
        if (dot(p.xyz, center) + p.w + dot(abs(p.xyz), extents) < 0.0) {
            return false;
        }
    }
    return true;
}

// Hidden when the box's nearest depth lies behind the farthest depth of every texel that it covers in the last
// frame's pyramid.
bool ClusterHiddenByHiz(vec3 center, vec3 extents) {
    if (_IsUseHizCulling == 0) {
        return false;
    }
    vec2 low = vec2(1.0);
    vec2 high = vec2(0.0);
    float nearest = 1.0;
    for (int corner = 0; corner < 8; ++corner) {
        vec3 signs =
            vec3((corner & 1) != 0 ? 1.0 : -1.0, (corner & 2) != 0 ? 1.0 : -1.0, (corner & 4) != 0 ? 1.0 : -1.0);
        vec4 clip = _LastCameraVPMatrix * vec4(center + signs * extents, 1.0);
        if (clip.w <= 0.0) {
            return false;  // Crosses the camera plane: keep.
        }
        vec3 ndc = clip.xyz / clip.w;
        low = min(low, ndc.xy * 0.5 + 0.5);
        high = max(high, ndc.xy * 0.5 + 0.5);
        nearest = min(nearest, ndc.z * 0.5 + 0.5);
    }
    low = clamp(low, 0.0, 1.0);
    high = clamp(high, 0.0, 1.0);
    vec2 size = (high - low) * _HizResParams.xy;
    float level = clamp(ceil(log2(max(max(size.x, size.y), 1.0))), 0.0, _HizResParams.z - 1.0);
    ivec2 levelSize = max(ivec2(_HizResParams.xy) >> int(level), ivec2(1));
    ivec2 first = clamp(ivec2(low * vec2(levelSize)), ivec2(0), levelSize - 1);
    ivec2 last = clamp(ivec2(high * vec2(levelSize)), ivec2(0), levelSize - 1);
    if (last.x - first.x >= kMaxHizTexels || last.y - first.y >= kMaxHizTexels) {
        return false;
    }
    float farthest = 0.0;
    for (int y = first.y; y <= last.y; ++y) {
        for (int x = first.x; x <= last.x; ++x) {
            farthest = max(farthest, texelFetch(_HizMipmap, ivec2(x, y), int(level)).r);
        }
    }
    return nearest > farthest;
}

// The sine of the widest angle between the camera's forward direction and a ray through the view, from the side
// planes of the frustum (each tilted from the forward direction by its half field of view); 1 without planes.
float ClusterSinHalfView() {
    vec3 forward = _CameraDir.xyz;
    float tangents[2];
    for (int axis = 0; axis < 2; ++axis) {
        float sine = 0.0;
        for (int side = 0; side < 2; ++side) {
            vec3 normal = _FrustumPlanes[axis * 2 + side].xyz;
            float length2 = dot(normal, normal);
            if (length2 <= 0.0) {
                return 1.0;
            }
            sine = max(sine, abs(dot(normal, forward)) / sqrt(length2));
        }
        sine = min(sine, 0.9999);
        tangents[axis] = sine / sqrt(1.0 - sine * sine);
    }
    float tangent2 = tangents[0] * tangents[0] + tangents[1] * tangents[1];
    return sqrt(tangent2 / (1.0 + tangent2));
}

// Every triangle of the cluster faces away: the cone that holds their normals, widened by the view's half angle,
// lies within the half space the camera looks into. Only for objects scaled alike on every axis, under which the
// cone keeps its angle; a sine of 1 marks clusters that are seen from both sides.
bool ClusterBackfacing(mat4 objectToWorld, vec3 coneAxis, float sinConeAngle) {
    if (_IsUseBackfaceCulling == 0 || _IsUseFrustumCulling == 0 || sinConeAngle >= 1.0) {
        return false;
    }
    mat3 linear = mat3(objectToWorld);
    vec3 scales = vec3(length(linear[0]), length(linear[1]), length(linear[2]));
    float largest = max(max(scales.x, scales.y), scales.z);
    float smallest = min(min(scales.x, scales.y), scales.z);
    if (smallest <= 0.0 || largest > smallest * 1.01 || dot(coneAxis, coneAxis) <= 0.0) {
        return false;
    }
    vec3 axis = normalize(transpose(inverse(linear)) * coneAxis);
    float cone = asin(clamp(sinConeAngle, -1.0, 1.0));
    float view = asin(ClusterSinHalfView());
    float widened = cone + view;
    if (widened >= 1.5707) {
        return false;
    }
    return dot(axis, normalize(_CameraDir.xyz)) > sin(widened);
}
