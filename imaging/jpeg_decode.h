#pragma once
// Decoding a JPEG stream held in memory into a JpegPicture.

#include <cstddef>

#include "imaging/jpeg_picture.h"

// Decodes the `size` bytes at `data`; the caller frees the result with
// FreeJpegPicture. Null for a stream that is damaged, cut short, holds no
// picture, or whose pixels would not fit in 2 GB. Any warning of the decoder
// counts as damage. Nothing is printed and the process always goes on.
JpegPicture* DecodeJpeg(const unsigned char* data, size_t size);
