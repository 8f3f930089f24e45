/*
 * Turns a decoded JpegPicture into a 24-bit top-down DIB: rows are copied into a padded
 * GlobalBlock with their channels reordered, and a second block holds the header. MakePictureDib
 * fills the PictureDib only on success, and JpegPictureToBitmap hands both blocks to
 * CreateDIBitmap.
 */
#include "imaging/picture_dib.h"

#include <cstdint>
#include <utility>

namespace {

// Room for a 256-entry colour table follows the header, left zeroed by the block's allocation.
constexpr size_t kHeaderBlockBytes = sizeof(BITMAPV4HEADER) + 256 * sizeof(RGBQUAD);
static_assert(sizeof(BITMAPV4HEADER) == 108 && kHeaderBlockBytes == 1132, "packed DIB header");

// The bitmap built from the rows must stay addressable with 32-bit offsets.
constexpr uint64_t kMaxRowsBytes = 0x7FFFFFFF;

void CopyColourRow(const unsigned char* from, unsigned char* to, int32_t width) {
    for (int32_t x = 0; x < width; ++x, from += 3, to += 3) {
        // The decoder gives red, green, blue; a DIB stores blue, green, red.
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

void CopyGreyRow(const unsigned char* from, unsigned char* to, int32_t width) {
    // A grey byte fills all three channels.
    for (int32_t x = 0; x < width; ++x, ++from, to += 3) to[0] = to[1] = to[2] = *from;
}

}  // namespace

bool MakePictureDib(const JpegPicture& picture, PictureDib* dib) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return false;
    // Only grey and colour pass; four-component pictures are refused here.
    if (picture.components != 1 && picture.components != 3) return false;
    // Rows of a DIB start on 4-byte boundaries.
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(picture.width)} * 3 + 3) / 4 * 4;
    const uint64_t rowsBytes = stride * static_cast<uint32_t>(picture.height);
    if (rowsBytes > kMaxRowsBytes) return false;

    GlobalBlock rows(static_cast<size_t>(rowsBytes));
    GlobalBlock header(kHeaderBlockBytes);
    if (!rows || !header) return false;
    const size_t pictureRow = static_cast<size_t>(picture.width) * picture.components;
    for (int32_t y = 0; y < picture.height; ++y) {
        const unsigned char* from = picture.pixels + y * pictureRow;
        unsigned char* to = rows.Bytes() + y * stride;
        if (picture.components == 3) {
            CopyColourRow(from, to, picture.width);
        } else {
            CopyGreyRow(from, to, picture.width);
        }
    }

    auto* info = reinterpret_cast<BITMAPV4HEADER*>(header.Bytes());
    info->bV4Size = sizeof(BITMAPV4HEADER);
    info->bV4Width = picture.width;
    info->bV4Height = -picture.height;  // negative: the first row is the top one
    info->bV4Planes = 1;
    info->bV4BitCount = 24;
    info->bV4V4Compression = BI_RGB;

    // Moved in only after every step succeeded, so a failed call leaves dib untouched.
    dib->header = std::move(header);
    dib->rows = std::move(rows);
    dib->stride = static_cast<size_t>(stride);
    return true;
}

HBITMAP JpegPictureToBitmap(HDC dc, const JpegPicture* picture) {
    PictureDib dib;
    if (picture == nullptr || !MakePictureDib(*picture, &dib)) return nullptr;
    return CreateDIBitmap(dc, &dib.Info()->bmiHeader, CBM_INIT, dib.rows.Bytes(), dib.Info(),
                          DIB_RGB_COLORS);
}
