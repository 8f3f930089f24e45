#include "platform/wine_unix_path_win32.h"

#include <windows.h>

namespace {

// Exported by Wine's kernel32 only; answers a heap block the caller frees.
using UnixFileNameFunction = char* (*)(const wchar_t*);

UnixFileNameFunction WineUnixFileName() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<UnixFileNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
}

// The Linux path of a folder Wine can open, with "\" separators.
std::wstring LinuxPathOf(const std::wstring& folder) {
    static const UnixFileNameFunction convert = WineUnixFileName();
    if (convert == nullptr) return std::wstring();
    char* unix = convert(folder.c_str());
    if (unix == nullptr) return std::wstring();
    // The Linux side runs with a UTF-8 locale, as the run scripts set it.
    std::wstring wide;
    const int characters = MultiByteToWideChar(CP_UTF8, 0, unix, -1, nullptr, 0);
    if (characters > 1) {
        wide.assign(static_cast<size_t>(characters), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, unix, -1, &wide[0], characters);
        wide.resize(static_cast<size_t>(characters) - 1);
    }
    HeapFree(GetProcessHeap(), 0, unix);
    for (wchar_t& c : wide) c = c == L'/' ? L'\\' : c;
    return wide;
}

// Where the names of a "\\?\" path begin: its prefix holds a '?'.
constexpr size_t kPrefixLength = 4;

size_t FirstLinuxOnly(const std::wstring& path) {
    size_t at = kPrefixLength;
    while (at < path.size() && !OpensOnlyOnLinux(path[at])) ++at;
    return at;
}

}  // namespace

bool OpensOnlyOnLinux(wchar_t c) {
    switch (c) {
        case L'*':
        case L'?':
        case L'<':
        case L'>':
        case L'|':
        case L'"':
            return true;
        default:
            return c < 0x20;
    }
}

bool NeedsLinuxPath(const std::wstring& path) { return FirstLinuxOnly(path) < path.size(); }

std::wstring WineUnixPath(const std::wstring& path) {
    const size_t at = FirstLinuxOnly(path);
    const size_t split = path.rfind(L'\\', at);
    if (at >= path.size() || split == std::wstring::npos || split < kPrefixLength)
        return std::wstring();
    std::wstring folder = path.substr(0, split);
    // "\\?\E:" names no folder; the drive's root is converted through its own
    // link, which may be any folder (Z: alone is the Linux root).
    if (folder.size() == kPrefixLength + 2 && folder.back() == L':') folder += L'\\';
    std::wstring onLinux = LinuxPathOf(folder);
    if (onLinux.empty() || onLinux[0] != L'\\') return std::wstring();
    while (!onLinux.empty() && onLinux.back() == L'\\') onLinux.pop_back();
    return L"\\\\?\\unix" + onLinux + path.substr(split);
}
