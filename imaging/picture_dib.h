#pragma once
// A decoded picture laid out as a packed, top-down, 24-bit device-independent
// bitmap, and the GDI bitmap made from it.

#include <windows.h>

#include <cstddef>

#include "imaging/global_block.h"
#include "imaging/jpeg_picture.h"

struct PictureDib {
    // A BITMAPV4HEADER (108 bytes) in a block with room for 256 colour entries.
    GlobalBlock header;
    // stride * height bytes; each row blue, green, red per pixel, then zeros up
    // to the next multiple of 4 bytes.
    GlobalBlock rows;
    size_t stride = 0;

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.Bytes()); }
};

// Lays `picture` out in `dib`. Colour pictures are swapped from the decoder's
// red, green, blue to the bitmap's blue, green, red, so they show in their true
// colours; a grey byte becomes three equal ones. False for any other number of
// components (CMYK among them), an empty or oversized picture, or a failed
// allocation.
bool MakePictureDib(const JpegPicture& picture, PictureDib* dib);

// A bitmap compatible with `dc` showing `picture`, or null; the caller deletes it.
HBITMAP JpegPictureToBitmap(HDC dc, const JpegPicture* picture);
