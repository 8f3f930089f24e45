#pragma once
// Folders and files named by the program's own paths (UTF-8 names, "<hhhh>"
// escapes), made through the wide path that the listing opens, so that they
// may lie past MAX_PATH or hold names that no ANSI call reaches; removed in
// the reverse order, which the fixture tree's ANSI removal cannot do.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wide_names_win32.h"

class WidePaths {
public:
    WidePaths() = default;
    ~WidePaths() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (!RemoveDirectoryW(it->c_str())) DeleteFileW(it->c_str());
        }
    }
    WidePaths(const WidePaths&) = delete;
    WidePaths& operator=(const WidePaths&) = delete;

    bool AddFolder(const std::string& path) {
        const std::wstring wide = WideLongPath(path.c_str());
        if (wide.empty() || !CreateDirectoryW(wide.c_str(), nullptr)) return false;
        made.push_back(wide);
        return true;
    }

    bool AddFile(const std::string& path, int64_t size) {
        const std::wstring wide = WideLongPath(path.c_str());
        if (wide.empty()) return false;
        HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        made.push_back(wide);
        LARGE_INTEGER end;
        end.QuadPart = size;
        const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        return sized;
    }

    // A second name for the file.
    bool AddHardLink(const std::string& path, const std::string& existing) {
        const std::wstring wide = WideLongPath(path.c_str());
        if (wide.empty() ||
            !CreateHardLinkW(wide.c_str(), WideLongPath(existing.c_str()).c_str(), nullptr))
            return false;
        made.push_back(wide);
        return true;
    }

private:
    std::vector<std::wstring> made;
};

// Two folder names that take a path well past MAX_PATH.
inline std::string LongFolderPath(const std::string& root) {
    return root + "\\" + std::string(150, 'l') + "\\" + std::string(150, 'm');
}
