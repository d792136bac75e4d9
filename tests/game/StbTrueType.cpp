// The one translation unit of the tests that compiles the stb font library.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
