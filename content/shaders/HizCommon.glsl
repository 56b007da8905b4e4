// The full-screen draws of the Hi-Z pyramid without compute: the farthest depth over a texel's footprint.
#include "Core.glsl"

uniform highp sampler2D _MainTex;
uniform vec4 _MainTexParams;  // 1 / width, 1 / height of the level read, the level read, 0

#ifdef VERTEX
void main() {
    gl_Position = WorldToClip(ObjectToWorldPosition(inPosition));
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;

// The source texels [first, last) that the destination texel covers along one axis.
ivec2 Footprint(int texel, int sourceSize, int destSize) {
    int first = (texel * sourceSize) / destSize;
    int last = ((texel + 1) * sourceSize + destSize - 1) / destSize;
    return ivec2(first, max(last, first + 1));
}

float Farthest(int level, ivec2 destSize) {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 source = textureSize(_MainTex, level);
    ivec2 xs = Footprint(pixel.x, source.x, destSize.x);
    ivec2 ys = Footprint(pixel.y, source.y, destSize.y);
    float farthest = 0.0;
    for (int y = ys.x; y < ys.y; ++y) {
        for (int x = xs.x; x < xs.y; ++x) {
            farthest = max(farthest, texelFetch(_MainTex, ivec2(x, y), level).r);
        }
    }
    return farthest;
}
#endif
