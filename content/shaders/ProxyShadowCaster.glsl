// The shadow of a static model's stand-in: its depth from the light, cut out where an alpha-tested model's texture
// is transparent.
#ifdef ENABLE_ALPHA_TEST
#define _ALPHATEST_ON 1
#endif
#include "DepthOnly.glsl"
