#pragma once
// Pictures stored among the program's resources as JPEG files, under the
// resource type "JPEG_RESOURCE" and a numeric id.

#include <windows.h>

#include <cstdint>

// A decoded picture: rows top to bottom, each width * components bytes with no
// gap, components in the decoder's order (red, green, blue; or one grey byte).
// The record and its pixels are GlobalAlloc blocks; FreeJpegPicture releases both.
struct JpegPicture {
    int32_t width;
    int32_t height;
    int32_t components;
    unsigned char* pixels;
};

// Decodes picture `id` of the program's own module. Null when it is absent or
// is not a whole, undamaged JPEG picture; nothing is printed either way.
JpegPicture* LoadJpegResource(WORD id);

// Releases the pixels and the record; null does nothing.
void FreeJpegPicture(JpegPicture* picture);

int32_t JpegPictureWidth(const JpegPicture* picture);                // -1 for null
int32_t JpegPictureHeight(const JpegPicture* picture);               // -1 for null
const unsigned char* JpegPicturePixels(const JpegPicture* picture);  // null for null

// Picture `id` as a bitmap compatible with `dc`, which the caller deletes with
// DeleteObject. Null when the picture cannot be loaded, or is neither colour nor
// grey (CMYK pictures are refused).
HBITMAP JpegResourceToBitmap(HDC dc, WORD id);
