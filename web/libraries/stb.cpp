// The stb functions the front end calls (sprites in, screenshots out), compiled from Debian's
// headers: on the desktop they come with Debian's libstb.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
