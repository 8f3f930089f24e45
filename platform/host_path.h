#pragma once
// How the host half of this layer turns a path in Windows form into a host
// path, and a listed host name into a name of that form.
//
// "\" and "/" both separate components in Windows form, but a Linux name may
// hold a backslash. So that such a name stays one component, listed names are
// handed up with each "\" written as kNameEscape followed by 'S' (and the
// escape byte itself as kNameEscape, 'E'); paths are turned back the same way.

#include <cstddef>

constexpr char kNameEscape = '\x7F';

// Whether text[at] is the letter of such an escape: it stands for a byte, not
// for a letter, so it keeps its case where names are lower-cased.
inline bool IsNameEscapeLetter(const char* text, size_t at) {
    return at > 0 && text[at - 1] == kNameEscape && (text[at] == 'S' || text[at] == 'E');
}

// Writes the listed name in Windows form; false when it does not fit.
bool EscapeHostName(const char* name, char* out, size_t size);

// Writes the path with "\" turned into "/" and escaped names restored; false
// when it does not fit.
bool HostPath(const char* path, char* out, size_t size);
