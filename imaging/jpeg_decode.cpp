#include "imaging/jpeg_decode.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "imaging/jpeg_memory_source.h"
#include "jpeglib.h"

namespace {

// Larger pictures are refused before their pixels are allocated; a header may
// claim up to 65500 x 65500 x 4 bytes, which wraps in 32 bits.
constexpr uint64_t kMaxPixelBytes = 0x7FFFFFFF;

// The library's standard manager would print and end the process on a fatal
// error. Here every error and every warning jumps back to DecodeJpeg, which
// drops the picture; nothing is printed, since the program has no console.
struct RecoveringErrors {
    jpeg_error_mgr library;  // first: the library hands back &library as info->err
    jmp_buf recovery;
};

[[noreturn]] void GiveUp(j_common_ptr info) {
    longjmp(reinterpret_cast<RecoveringErrors*>(info->err)->recovery, 1);
}

// Level -1 is a warning (damaged data the library would patch up); higher
// levels are trace messages.
void GiveUpOnWarning(j_common_ptr info, int level) {
    if (level < 0) GiveUp(info);
}

void PrintNothing(j_common_ptr) {}

JpegPicture* NewPicture() {
    return static_cast<JpegPicture*>(GlobalAlloc(GPTR, sizeof(JpegPicture)));
}

// The decode proper, between setjmp and any longjmp: it keeps nothing that
// needs a destructor, and everything it allocates hangs off `picture`.
bool ReadPicture(j_decompress_ptr info, JpegPicture* picture) {
    jpeg_read_header(info, TRUE);
    picture->width = static_cast<int32_t>(info->image_width);
    picture->height = static_cast<int32_t>(info->image_height);
    picture->components = info->num_components;
    const uint64_t rowBytes =
        uint64_t{info->image_width} * static_cast<uint32_t>(info->num_components);
    const uint64_t bytes = rowBytes * info->image_height;
    if (bytes == 0 || bytes > kMaxPixelBytes) return false;
    picture->pixels = static_cast<unsigned char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(bytes)));
    if (picture->pixels == nullptr) return false;

    jpeg_start_decompress(info);
    // With the default settings the output has the header's shape; the rows
    // below are written on that promise, so hold the library to it.
    if (info->output_width != info->image_width || info->output_height != info->image_height ||
        info->output_components != info->num_components) {
        return false;
    }
    unsigned char* row = picture->pixels;
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
        row += rowBytes;
    }
    jpeg_finish_decompress(info);
    return true;
}

}  // namespace

JpegPicture* DecodeJpeg(const unsigned char* data, size_t size) {
    if (data == nullptr || size == 0) return nullptr;
    JpegPicture* const picture = NewPicture();
    if (picture == nullptr) return nullptr;

    // Zeroed, so that destroying it is safe even if creating it failed.
    jpeg_decompress_struct info{};
    RecoveringErrors errors{};
    jpeg_source_mgr source{};
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = GiveUp;
    errors.library.emit_message = GiveUpOnWarning;
    errors.library.output_message = PrintNothing;
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&info);
        FreeJpegPicture(picture);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    UseMemorySource(&info, &source, data, size);
    const bool decoded = ReadPicture(&info, picture);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        FreeJpegPicture(picture);
        return nullptr;
    }
    return picture;
}
