#pragma once
// A libjpeg data source over a block of memory that holds a whole JPEG stream.

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared

#include "jpeglib.h"

// Points info->src at `source`, which reads the `size` bytes at `data`; both
// must outlive the decode. The whole stream is handed over at once, so a
// well-formed picture never asks for more. A stream that runs short gets a
// warning (JWRN_JPEG_EOF) and then an end-of-image marker, and a skip past the
// end stops there: the decoder never reads outside the block.
void UseMemorySource(j_decompress_ptr info, jpeg_source_mgr* source, const unsigned char* data,
                     size_t size);
