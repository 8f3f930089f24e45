#include "platform/wide_names_win32.h"

#include <cwchar>
#include <vector>

namespace {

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
    if (size < 1) return false;
    BOOL usedDefault = FALSE;
    const int written = ToAnsi(name, length, out, size - 1, &usedDefault);
    if (written <= 0 || usedDefault) return false;
    out[written] = '\0';
    std::vector<wchar_t> back(static_cast<size_t>(length) + 1);
    const int read =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, out, written, back.data(), length + 1);
    return read == length && std::wmemcmp(back.data(), name, static_cast<size_t>(length)) == 0;
}

void ToAnsiMarked(const wchar_t* name, int length, char* out, int size) {
    if (size < 2) {
        if (size == 1) out[0] = '\0';
        return;
    }
    BOOL usedDefault = FALSE;
    int written = ToAnsi(name, length, out, size - 2, &usedDefault);
    if (written < 0) written = 0;
    out[written] = '\0';
    bool marked = false;
    for (int i = 0; i < written; ++i) marked = marked || out[i] == '?';
    // Whatever made the round trip fail, the text must not name an entry.
    if (!marked) {
        out[written] = '?';
        out[written + 1] = '\0';
    }
}

std::wstring WideLongPath(const char* path) {
    const int characters = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (characters <= 1) return std::wstring();
    std::wstring wide(static_cast<size_t>(characters), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], characters);
    wide.resize(static_cast<size_t>(characters) - 1);
    for (wchar_t& c : wide) c = c == L'/' ? L'\\' : c;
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
