/*
 * Finds a JPEG_RESOURCE in the running module and decodes it with DecodeJpeg, with accessors that
 * accept null. JpegResourceToBitmap chains load, conversion and free, so the decoded picture never
 * outlives that call.
 */
#include "imaging/jpeg_picture.h"

#include "imaging/jpeg_decode.h"
#include "imaging/picture_dib.h"

namespace {

const char kJpegResourceType[] = "JPEG_RESOURCE";

}  // namespace

JpegPicture* LoadJpegResource(WORD id) {
    HMODULE module = GetModuleHandleA(nullptr);
    // A null module name means the executable itself, not a DLL.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), kJpegResourceType);
    if (found == nullptr) return nullptr;
    // Resource data is mapped with the module and stays until it unloads: there
    // is nothing to release.
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return nullptr;
    return DecodeJpeg(static_cast<const unsigned char*>(data), SizeofResource(module, found));
}

void FreeJpegPicture(JpegPicture* picture) {
    if (picture == nullptr) return;
    if (picture->pixels != nullptr) GlobalFree(picture->pixels);
    GlobalFree(picture);
}

int32_t JpegPictureWidth(const JpegPicture* picture) {
    // -1 tells a null picture apart from any real width.
    return picture != nullptr ? picture->width : -1;
}

int32_t JpegPictureHeight(const JpegPicture* picture) {
    return picture != nullptr ? picture->height : -1;
}

const unsigned char* JpegPicturePixels(const JpegPicture* picture) {
    return picture != nullptr ? picture->pixels : nullptr;
}

HBITMAP JpegResourceToBitmap(HDC dc, WORD id) {
    JpegPicture* picture = LoadJpegResource(id);
    HBITMAP bitmap = JpegPictureToBitmap(dc, picture);
    // CreateDIBitmap has copied the pixels already, and FreeJpegPicture accepts null, so the
    // picture is released whether or not a bitmap was made.
    FreeJpegPicture(picture);
    return bitmap;
}
