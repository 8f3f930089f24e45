/*
 * Builds and removes test folder trees with Win32 ANSI calls. The constructor makes a numbered
 * folder in the system's temporary path. The Add methods create folders, sized files and hard
 * links below it through Path, which turns "/" into "\" with Native. RemoveTree deletes depth
 * first for both Remove and the destructor. A failed creation throws a runtime_error naming the
 * call and the path.
 */
#include <windows.h>

#include <stdexcept>

#include "tests/support/fixture_tree.h"

const char kSeparator = '\\';

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("fixture: " + what);
}

std::string Native(std::string path) {
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
}

}  // namespace

bool RemoveTree(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Resetting the attributes lets DeleteFileA remove a file that was marked read-only.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileA(path.c_str()) != 0;
    }
    // A link to a folder goes without its target's contents.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAA entry;
        // The "\*" pattern lists every entry, "." and ".." included; those two are skipped so the
        // walk never climbs back up.
        HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = entry.cFileName;
                if (name != "." && name != "..") RemoveTree(path + "\\" + name);
            } while (FindNextFileA(search, &entry));
            FindClose(search);
        }
    }
    return RemoveDirectoryA(path.c_str()) != 0;
}

FixtureTree::FixtureTree() {
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    // The call returns the length written, or the size it would need when the buffer is too small,
    // so n of sizeof temp or more means the path did not fit.
    Check(n > 0 && n < sizeof temp, "GetTempPathA");
    std::string base = temp;
    // The temporary path ends in a backslash; dropping it leaves one separator before the folder
    // name.
    if (!base.empty() && base.back() == '\\') base.pop_back();
    // Starts from a number mixed from the tick count and the process id and counts up until a name
    // is free; the modulo keeps at most six digits, so attempt 12345678 gives
    // "vellumap-test-345678".
    for (unsigned attempt = GetTickCount() ^ GetCurrentProcessId();; ++attempt) {
        root = base + "\\vellumap-test-" + std::to_string(attempt % 1000000);
        if (CreateDirectoryA(root.c_str(), nullptr)) return;
        // Only a name that already exists moves on to the next attempt; any other failure throws.
        Check(GetLastError() == ERROR_ALREADY_EXISTS, "CreateDirectoryA " + root);
    }
}

FixtureTree::~FixtureTree() { RemoveTree(root); }

std::string FixtureTree::Path(const std::string& relative) const {
    return root + "\\" + Native(relative);
}

void FixtureTree::AddFolder(const std::string& relative) {
    Check(CreateDirectoryA(Path(relative).c_str(), nullptr) != 0, "CreateDirectoryA " + relative);
}

void FixtureTree::AddFile(const std::string& relative, uint64_t size) {
    HANDLE file = CreateFileA(Path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "CreateFileA " + relative);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Moving the pointer to size and setting the end there gives the file exactly that length; the
    // handle is closed before Check can throw.
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    Check(sized, "SetEndOfFile " + relative);
}

void FixtureTree::AddHardLink(const std::string& existing, const std::string& relative) {
    Check(CreateHardLinkA(Path(relative).c_str(), Path(existing).c_str(), nullptr) != 0,
          "CreateHardLinkA " + relative);
}

void FixtureTree::Remove(const std::string& relative) {
    Check(RemoveTree(Path(relative)), "remove " + relative);
}
