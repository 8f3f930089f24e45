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

}  // namespace

bool HoldsControlCharacter(const std::wstring& path) {
    for (wchar_t c : path) {
        if (c < 0x20) return true;
    }
    return false;
}

std::wstring WineUnixPath(const std::wstring& path) {
    size_t control = 0;
    while (control < path.size() && path[control] >= 0x20) ++control;
    const size_t split = path.rfind(L'\\', control);
    if (control == path.size() || split == std::wstring::npos || split < 4) return std::wstring();
    const std::wstring folder = LinuxPathOf(path.substr(0, split));
    if (folder.empty() || folder[0] != L'\\') return std::wstring();
    return L"\\\\?\\unix" + folder + path.substr(split);
}
