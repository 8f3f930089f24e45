// The picture loader hands jpeg_CreateDecompress the version and structure
// size of the API 62 library; a library built another way would refuse them.

#include <gtest/gtest.h>

#include <cstdio>

#include "jpeglib.h"

TEST(JpegLibrary, IsTheApi62BuildWithItsStructureSize) {
    EXPECT_EQ(JPEG_LIB_VERSION, 62);
    EXPECT_EQ(sizeof(jpeg_decompress_struct), 432u);

    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_CreateDecompress(&info, 62, 432);
    EXPECT_EQ(info.global_state, 200);  // DSTATE_START: the library took the object
    jpeg_destroy_decompress(&info);
}
