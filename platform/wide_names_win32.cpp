#include "platform/wide_names_win32.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/name_code_page_win32.h"
#include "platform/wine_unix_path_win32.h"

namespace {

// Longer names are not Windows names; converting them back needs no heap.
constexpr int kLongestName = 512;

// With a UTF-8 code page the system allows no conversion flags and no
// default-character report; every name converts and the round trip decides.
int ToAnsi(const wchar_t* name, int length, char* out, int size, BOOL* usedDefault) {
    const bool utf8 = NamesAreUtf8();
    return WideCharToMultiByte(NameCodePage(), utf8 ? 0 : WC_NO_BEST_FIT_CHARS, name, length, out,
                               size, utf8 ? nullptr : "?", utf8 ? nullptr : usedDefault);
}

// Asked of every listed name's characters, so no search of a list.
bool IsWindowsCharacter(wchar_t c) {
    switch (c) {
        case L'<':
        case L'>':
        case L':':
        case L'"':
        case L'/':
        case L'\\':
        case L'|':
        case L'?':
        case L'*':
            return false;
        default:
            return c >= 0x20;
    }
}

// Every ANSI code page, UTF-8 too, holds ASCII as itself, so a name of ASCII
// alone (nearly every name a scan meets) needs neither conversion nor the
// round trip. False when the name holds anything else or does not fit.
bool CopyAscii(const wchar_t* name, int length, char* out, int size) {
    if (length < 1 || length >= size) return false;
    for (int i = 0; i < length; ++i) {
        if (name[i] == 0 || name[i] >= 0x80) return false;
    }
    for (int i = 0; i < length; ++i) out[i] = static_cast<char>(name[i]);
    out[length] = '\0';
    return true;
}

bool IsSurrogatePair(const wchar_t* name, int at, int length) {
    return at + 1 < length && name[at] >= 0xD800 && name[at] <= 0xDBFF && name[at + 1] >= 0xDC00 &&
           name[at + 1] <= 0xDFFF;
}

// The character that the escape "<hhhh>" at text[at] stands for; -1 when
// there is no escape there.
int EscapeAt(const std::wstring& text, size_t at) {
    if (at + 6 > text.size() || text[at] != L'<' || text[at + 5] != L'>') return -1;
    int code = 0;
    for (size_t k = at + 1; k < at + 5; ++k) {
        const wchar_t c = text[k];
        const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                          : c >= L'A' && c <= L'F' ? c - L'A' + 10
                          : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                                   : -1;
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

// Turns the escapes back into the characters they stand for. This comes after
// every other step on the path, so that no escaped character is taken for a
// separator, a drive's colon or a folder's dots. False when an escape stands
// for a NUL or a "/", which no name holds, or for a "\" where the text is a
// path: the wide path would name another entry.
bool Unescape(std::wstring* path, bool oneName) {
    std::wstring plain;
    plain.reserve(path->size());
    for (size_t i = 0; i < path->size(); ++i) {
        const int code = EscapeAt(*path, i);
        if (code < 0) {
            plain += (*path)[i];
            continue;
        }
        if (code == 0 || code == L'/' || (code == L'\\' && !oneName)) return false;
        plain += static_cast<wchar_t>(code);
        i += 5;
    }
    path->swap(plain);
    return true;
}

// Whether the name holds an escaped "\".
bool HoldsEscapedSeparator(const std::wstring& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (EscapeAt(name, i) == L'\\') return true;
    }
    return false;
}

// The length of a "\\?\" path's root: "\\?\C:\", "\\?\UNC\server\share\", or
// the prefix alone.
size_t RootLength(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        const size_t server = path.find(L'\\', 8);
        if (server == std::wstring::npos) return path.size();
        const size_t share = path.find(L'\\', server + 1);
        return share == std::wstring::npos ? path.size() : share + 1;
    }
    if (path.size() >= 7 && path[5] == L':') return 7;
    return 4;
}

// The names of the path from index from on, empty ones (repeated
// separators) left out.
std::vector<std::wstring> NamesFrom(const std::wstring& path, size_t from) {
    std::vector<std::wstring> names;
    for (size_t begin = from; begin < path.size();) {
        size_t end = path.find(L'\\', begin);
        if (end == std::wstring::npos) end = path.size();
        if (end > begin) names.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return names;
}

// The root followed by the names, one "\" between each two.
std::wstring Joined(std::wstring root, const std::vector<std::wstring>& names, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) root += L'\\';
        root += names[i];
    }
    return root;
}

// Drops the names "." and ".." after the root as the system's own clean-up of
// a path does (".." at the root stays there), which the prefix turns off; other
// names, trailing dots and all, stay as they are.
void CollapseDots(std::wstring* path) {
    const size_t root = RootLength(*path);
    std::vector<std::wstring> names;
    bool dots = false;
    for (std::wstring& name : NamesFrom(*path, root)) {
        if (name == L".") {
            dots = true;
        } else if (name == L"..") {
            dots = true;
            if (!names.empty()) names.pop_back();
        } else {
            names.push_back(std::move(name));
        }
    }
    if (dots) *path = Joined(path->substr(0, root), names, names.size());
}

// The program's path as a full "\\?\" path with its escapes still in it;
// empty when it cannot be converted.
std::wstring PrefixedPath(const char* path) {
    const unsigned codePage = NameCodePage();
    const int characters = MultiByteToWideChar(codePage, 0, path, -1, nullptr, 0);
    if (characters <= 1) return std::wstring();
    std::wstring wide(static_cast<size_t>(characters), L'\0');
    MultiByteToWideChar(codePage, 0, path, -1, &wide[0], characters);
    wide.resize(static_cast<size_t>(characters) - 1);
    for (wchar_t& c : wide) c = c == L'/' ? L'\\' : c;
    // The prefix says the path is to be taken as it is.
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
    CollapseDots(&prefixed);
    return prefixed;
}

}  // namespace

bool IsWindowsName(const wchar_t* name, int length) {
    for (int i = 0; i < length; ++i) {
        if (!IsWindowsCharacter(name[i])) return false;
    }
    return true;
}

bool ToAnsiExactly(const wchar_t* name, int length, char* out, int size) {
    if (size < 1 || length < 0 || length > kLongestName) return false;
    if (CopyAscii(name, length, out, size)) return true;
    BOOL usedDefault = FALSE;
    const int written = ToAnsi(name, length, out, size - 1, &usedDefault);
    if (written <= 0 || usedDefault) return false;
    out[written] = '\0';
    wchar_t back[kLongestName + 1];
    const int read = MultiByteToWideChar(NameCodePage(), MB_ERR_INVALID_CHARS, out, written, back,
                                         kLongestName + 1);
    return read == length && std::wmemcmp(back, name, static_cast<size_t>(length)) == 0;
}

bool ToAnsiEscaped(const wchar_t* name, int length, char* out, int size) {
    int used = 0;
    for (int i = 0; i < length; ++i) {
        char bytes[16];
        // A character outside the basic plane converts as its pair or not at all.
        const int units = IsSurrogatePair(name, i, length) ? 2 : 1;
        if (IsWindowsCharacter(name[i]) && ToAnsiExactly(&name[i], units, bytes, sizeof bytes)) {
            const int n = static_cast<int>(std::strlen(bytes));
            if (used + n >= size) return false;
            std::memcpy(out + used, bytes, static_cast<size_t>(n));
            used += n;
            i += units - 1;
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

bool WideRouteOf(const char* path, WideRoute* route) {
    const std::wstring prefixed = PrefixedPath(path);
    if (prefixed.empty()) return false;
    // The route starts at the folder above the first name holding a "\".
    const size_t root = RootLength(prefixed);
    std::vector<std::wstring> names = NamesFrom(prefixed, root);
    size_t cut = 0;
    while (cut < names.size() && !HoldsEscapedSeparator(names[cut])) ++cut;
    std::wstring start =
        cut < names.size() ? Joined(prefixed.substr(0, root), names, cut) : prefixed;
    std::vector<std::wstring> below(names.begin() + static_cast<std::ptrdiff_t>(cut), names.end());
    for (std::wstring& name : below) {
        if (!Unescape(&name, true)) return false;
    }
    if (!Unescape(&start, false)) return false;
    // Only Wine lists such names; elsewhere the path is refused when opened.
    if (NeedsLinuxPath(start)) {
        std::wstring onLinux = WineUnixPath(start);
        if (!onLinux.empty()) start.swap(onLinux);
    }
    route->start.swap(start);
    route->below.swap(below);
    return true;
}

std::wstring WideLongPath(const char* path) {
    WideRoute route;
    if (!WideRouteOf(path, &route) || !route.below.empty()) return std::wstring();
    return route.start;
}

namespace {

// The path without its "\\?\" prefix, "\\?\UNC\" turned back into "\\".
std::wstring WithoutLongPrefix(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
    return path.substr(4);
}

bool FitsShell(const std::wstring& plain) { return plain.size() < MAX_PATH; }

}  // namespace

std::wstring WideShellPath(const char* path) {
    const std::wstring wide = WideLongPath(path);
    if (wide.compare(0, 4, L"\\\\?\\") != 0 || wide.compare(0, 9, L"\\\\?\\unix\\") == 0)
        return wide;
    const std::wstring plain = WithoutLongPrefix(wide);
    if (FitsShell(plain)) return plain;
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed > 0) {
        std::wstring shortPath(needed, L'\0');
        const DWORD got = GetShortPathNameW(wide.c_str(), &shortPath[0], needed);
        if (got > 0 && got < needed) {
            shortPath.resize(got);
            const std::wstring shortPlain = WithoutLongPrefix(shortPath);
            if (shortPath.compare(0, 4, L"\\\\?\\") == 0 && FitsShell(shortPlain))
                return shortPlain;
        }
    }
    return wide;
}
