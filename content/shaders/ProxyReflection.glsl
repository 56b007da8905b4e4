// A static model's stand-in in reflections: its base colour, cut out where an alpha-tested model's texture is
// transparent.
#ifdef ENABLE_ALPHA_TEST
#define _ALPHATEST_ON 1
#endif
#include "BaseOnly.glsl"
