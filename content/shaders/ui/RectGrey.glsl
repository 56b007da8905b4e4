// UI graphics in grey: the colour's luminance, with its alpha.
#define UI_GREY 1
#include "ui/UIDefault.glsl"
