// The Ogg Vorbis decoder itself, compiled once for every target (the page has no system copy
// of the library); OggDecoder.cpp is the only file that calls it. No file is ever opened by it:
// the game reads the bytes and hands them over.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
