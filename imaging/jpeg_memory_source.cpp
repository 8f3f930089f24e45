#include "imaging/jpeg_memory_source.h"

#include "jerror.h"

namespace {

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

// Called only once the block is used up: the stream is cut short.
boolean SupplyEndOfImage(j_decompress_ptr info) {
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

// A segment length may claim more bytes than are left.
void SkipInput(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
        source->next_input_byte += source->bytes_in_buffer;
        source->bytes_in_buffer = 0;
        SupplyEndOfImage(info);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

}  // namespace

void UseMemorySource(j_decompress_ptr info, jpeg_source_mgr* source, const unsigned char* data,
                     size_t size) {
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
    source->init_source = StartSource;
    source->fill_input_buffer = SupplyEndOfImage;
    source->skip_input_data = SkipInput;
    // The library's own resynchronisation warns about a broken restart marker,
    // so a damaged picture is refused rather than shown with blank blocks.
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = EndSource;
    info->src = source;
}
