#include "platform/wide_names_win32.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Longer names are not Windows names; converting them back needs no heap.
constexpr int kLongestName = 512;

// With a UTF-8 code page the system allows no conversion flags and no
// default-character report; every name converts and the round trip decides.
bool AnsiIsUtf8() { return GetACP() == CP_UTF8; }

int ToAnsi(const wchar_t* name, int length, char* out, int size, BOOL* usedDefault) {
    const bool utf8 = AnsiIsUtf8();
    return WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, name, length, out, size,
                               utf8 ? nullptr : "?", utf8 ? nullptr : usedDefault);
}

}  // namespace

bool ToAnsiExactly(const wchar_t* name, int length, char* out, int size) {
    if (size < 1 || length < 0 || length > kLongestName) return false;
    BOOL usedDefault = FALSE;
    const int written = ToAnsi(name, length, out, size - 1, &usedDefault);
    if (written <= 0 || usedDefault) return false;
    out[written] = '\0';
    wchar_t back[kLongestName + 1];
    const int read =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out, written, back, kLongestName + 1);
    return read == length && std::wmemcmp(back, name, static_cast<size_t>(length)) == 0;
}

bool ToAnsiEscaped(const wchar_t* name, int length, char* out, int size) {
    int used = 0;
    for (int i = 0; i < length; ++i) {
        char bytes[8];
        // '<' itself is escaped too, so that every "<hhhh>" is an escape.
        if (name[i] != L'<' && ToAnsiExactly(&name[i], 1, bytes, sizeof bytes)) {
            const int n = static_cast<int>(std::strlen(bytes));
            if (used + n >= size) return false;
            std::memcpy(out + used, bytes, static_cast<size_t>(n));
            used += n;
        } else {
            if (used + 6 >= size) return false;
            snprintf(out + used, 7, "<%04X>", static_cast<unsigned>(name[i]));
            used += 6;
        }
    }
    if (used >= size) return false;
    out[used] = '\0';
    return true;
}

void ToAnsiMarked(const wchar_t* name, int length, char* out, int size) {
    if (size < 1) return;
    const int room = size - static_cast<int>(sizeof kUnreadableMark);  // the mark always fits
    BOOL usedDefault = FALSE;
    int written = room > 0 ? ToAnsi(name, length, out, room, &usedDefault) : 0;
    if (written < 0) written = 0;
    std::memcpy(out + written, kUnreadableMark, sizeof kUnreadableMark);
}

std::wstring WideLongPath(const char* path) {
    const int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (characters <= 1) return std::wstring();
    std::wstring converted(static_cast<size_t>(characters), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &converted[0], characters);
    converted.resize(static_cast<size_t>(characters) - 1);
    std::wstring wide;
    for (size_t i = 0; i < converted.size(); ++i) {
        unsigned code = 0;
        if (converted[i] == L'<' && i + 5 < converted.size() && converted[i + 5] == L'>' &&
            swscanf(converted.c_str() + i + 1, L"%4x", &code) == 1 &&
            std::iswxdigit(converted[i + 4])) {
            wide += static_cast<wchar_t>(code);
            i += 5;
        } else {
            wide += converted[i] == L'/' ? L'\\' : converted[i];
        }
    }
    if (wide.compare(0, 4, L"\\\\?\\") == 0) return wide;

    std::wstring full;
    if (wide.size() >= 2 && wide[1] == L':' && (wide.size() == 2 || wide[2] == L'\\')) {
        full = wide;
    } else if (wide.compare(0, 2, L"\\\\") == 0) {
        full = wide;
    } else {
        const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        if (needed == 0) return std::wstring();
        full.assign(needed, L'\0');
        const DWORD got = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
        if (got == 0 || got >= needed) return std::wstring();
        full.resize(got);
    }
    // The prefix turns off the system's own clean-up of the path.
    std::wstring prefixed;
    size_t start = 0;
    if (full.compare(0, 2, L"\\\\") == 0) {
        prefixed = L"\\\\?\\UNC\\";
        start = 2;
    } else {
        prefixed = L"\\\\?\\";
    }
    for (size_t i = start; i < full.size(); ++i) {
        if (full[i] == L'\\' && !prefixed.empty() && prefixed.back() == L'\\') continue;
        prefixed += full[i];
    }
    if (prefixed.size() == 6 && prefixed[5] == L':') prefixed += L'\\';  // "\\?\C:" names no folder
    return prefixed;
}
