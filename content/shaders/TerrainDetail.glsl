// Grass and small objects scattered over a terrain, drawn instanced: from a batch of matrices in constant storage
// (the CPU path), or from the matrix and index textures that the culling kernels fill (TERRAIN_DETAIL_GPU_DRIVEN).
// DETAIL_QUALITY 3 lights per pixel with shadows, 2 per pixel without shadows, 1 per vertex.
#include "Core.glsl"
#include "Fog.glsl"
#include "Lighting.glsl"
#include "Shadows.glsl"

#ifndef DETAIL_QUALITY
#define DETAIL_QUALITY 3
#endif
#if DETAIL_QUALITY < 3
#undef _MAIN_LIGHT_SHADOWS
#endif

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _TouchRadius;    // Metres around a touch point within which details bend.
uniform float _TouchStrength;  // How far a tip at one metre above its root leans, in metres.

#define DETAIL_BATCH_SIZE 511
#ifdef TERRAIN_DETAIL_GPU_DRIVEN
uniform highp sampler2D terrain_ObjectToWorldRWTex;         // 16 texels a point, column after column
uniform highp sampler2D terrain_ObjectToWorldIndicesRWTex;  // point indices, one region per LOD batch
uniform int terrain_ObjectToWorldIndexOffset;
#else
uniform mat4 terrainDetail_InstanceMatrices[DETAIL_BATCH_SIZE];
#endif

#ifdef ENABLE_TERRAIN_EFFECT_TOUCH
uniform float terrainEffect_TouchCount;
uniform vec4 terrainEffect_TouchPositions[1];
#endif

#ifdef VERTEX
#ifdef TERRAIN_DETAIL_GPU_DRIVEN
float FetchTexel(highp sampler2D texture2d, int index) {
    int width = textureSize(texture2d, 0).x;
    return texelFetch(texture2d, ivec2(index % width, index / width), 0).r;
}

mat4 InstanceMatrix() {
    int point = int(FetchTexel(terrain_ObjectToWorldIndicesRWTex, terrain_ObjectToWorldIndexOffset + gl_InstanceID));
    mat4 matrix;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            matrix[column][row] = FetchTexel(terrain_ObjectToWorldRWTex, point * 16 + column * 4 + row);
        }
    }
    // The last element carries the point's tile for the kernels.
    matrix[3][3] = 1.0;
    return matrix;
}
#else
mat4 InstanceMatrix() {
    return terrainDetail_InstanceMatrices[gl_InstanceID];
}
#endif

// Leans the vertex away from the touch point, the more the higher it stands above its root.
vec3 Touch(vec3 world, vec3 root, float heightAboveRoot) {
#ifdef ENABLE_TERRAIN_EFFECT_TOUCH
    if (terrainEffect_TouchCount > 0.5) {
        vec2 away = root.xz - terrainEffect_TouchPositions[0].xz;
        float distanceToTouch = length(away);
        float reach = clamp(1.0 - distanceToTouch / max(_TouchRadius, 1e-3), 0.0, 1.0);
        vec2 direction = distanceToTouch > 1e-4 ? away / distanceToTouch : vec2(0.0, 1.0);
        float lean = reach * _TouchStrength * max(heightAboveRoot, 0.0);
        world.xz += direction * lean;
        world.y -= lean * 0.5;
    }
#endif
    return world;
}
#endif

#ifdef VERTEX
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;
out vec3 vertexLight;
out float fogFactor;

void main() {
    mat4 objectToWorld = InstanceMatrix();
    vec3 root = objectToWorld[3].xyz;
    vec3 world = (objectToWorld * vec4(inPosition, 1.0)).xyz;
    world = Touch(world, root, world.y - root.y);
    worldPosition = world;
    worldNormal = normalize(mat3(objectToWorld) * inNormal + vec3(0.0, 1e-6, 0.0));
    gl_Position = WorldToClip(world);
    uv = TransformTexture(inUV0, _MainTex_ST);
    vertexLight = vec3(0.0);
#if DETAIL_QUALITY == 1
    vertexLight = _MainLightColor.rgb * max(dot(worldNormal, _MainLightDirection.xyz), 0.0);
#endif
    fogFactor = FogFactor(world);
}
#endif

#ifdef FRAGMENT
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 uv;
in vec3 vertexLight;
in float fogFactor;
out vec4 fragColor;

void main() {
    vec4 base = texture(_MainTex, uv) * _Color;
#if defined(_ALPHATEST_ON) && !defined(_OFF_ALPHA_TEST)
    if (base.a < _Cutoff) {
        discard;
    }
#endif
#ifdef DEPTH_ONLY
    fragColor = vec4(0.0);
#else
    // Blades are lit from both sides: the normal is turned towards the light.
    vec3 normal = normalize(worldNormal);
    float facing = abs(dot(normal, _MainLightDirection.xyz));
#if DETAIL_QUALITY == 1
    vec3 direct = vertexLight;
#else
    vec3 direct = _MainLightColor.rgb * facing;
#endif
#ifdef _MAIN_LIGHT_SHADOWS
    direct *= MainLightShadow(worldPosition);
#endif
    vec3 color = base.rgb * (direct + SampleAmbient(vec3(0.0, 1.0, 0.0)));
    fragColor = vec4(ApplySceneFog(color, fogFactor, worldPosition), 1.0);
#endif
}
#endif
