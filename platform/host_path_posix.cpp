/*
 * Converts names and paths between host and Windows form: EscapeHostName writes each "\" and each
 * escape byte as a two-byte escape, and HostPath turns "\" into "/" and restores those escapes.
 */
#include "platform/host_path.h"

bool EscapeHostName(const char* name, char* out, size_t size) {
    size_t n = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        const bool escaped = *c == '\\' || *c == kNameEscape;
        // The ">=" keeps one byte free for the terminator, so an escape needs room for three
        // bytes.
        if (n + (escaped ? 2 : 1) >= size) return false;
        if (escaped) {
            out[n++] = kNameEscape;
            out[n++] = *c == '\\' ? 'S' : 'E';
        } else {
            out[n++] = *c;
        }
    }
    if (n >= size) return false;
    out[n] = '\0';
    return true;
}

bool HostPath(const char* path, char* out, size_t size) {
    size_t n = 0;
    for (const char* c = path; *c != '\0'; ++c) {
        char host = *c == '\\' ? '/' : *c;
        // An escape byte followed by anything other than 'S' or 'E' (or by the terminator) is
        // copied as it stands.
        if (*c == kNameEscape && (c[1] == 'S' || c[1] == 'E')) {
            host = c[1] == 'S' ? '\\' : kNameEscape;
            ++c;
        }
        if (n + 1 >= size) return false;
        out[n++] = host;
    }
    if (n >= size) return false;
    out[n] = '\0';
    return true;
}
