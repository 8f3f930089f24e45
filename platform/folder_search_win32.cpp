#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/descent_guard_win32.h"
#include "platform/folder_search.h"
#include "platform/wide_names_win32.h"

namespace {

// Entries come from the folder's handle in large batches, each entry with its
// file id and short name, which a search by name pattern does not give.
constexpr DWORD kBatchBytes = 64 * 1024;

struct FolderSearch {
    HANDLE folder = INVALID_HANDLE_VALUE;
    std::string path;       // the folder, "\" separators, as the caller named it
    std::wstring widePath;  // the same folder as the wide calls name it
    alignas(8) unsigned char batch[kBatchBytes];
    const FILE_ID_BOTH_DIR_INFO* next = nullptr;
    uint32_t volume = 0;
    int64_t fileId = 0;  // of the entry given last
    int64_t created = 0;

    ~FolderSearch() {
        if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    }
};

// Reads the next batch into the search; false at the end or on failure.
bool ReadBatch(FolderSearch* search, bool first) {
    if (!GetFileInformationByHandleEx(
            search->folder, first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo,
            search->batch, kBatchBytes)) {
        search->next = nullptr;
        return false;
    }
    search->next = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(search->batch);
    return true;
}

// The next raw entry, reading on as needed; null at the end.
const FILE_ID_BOTH_DIR_INFO* TakeEntry(FolderSearch* search) {
    if (search->next == nullptr && !ReadBatch(search, false)) return nullptr;
    const FILE_ID_BOTH_DIR_INFO* entry = search->next;
    search->next =
        entry->NextEntryOffset == 0
            ? nullptr
            : reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(
                  reinterpret_cast<const unsigned char*>(entry) + entry->NextEntryOffset);
    return entry;
}

bool IsSelf(const FILE_ID_BOTH_DIR_INFO& entry) {
    return entry.FileNameLength == sizeof(wchar_t) && entry.FileName[0] == L'.';
}

// Whether the short name opens the listed entry itself and no other: Wine
// makes short names of four characters and a hash, so two entries often share
// one, and a real entry may be named like another's short name.
bool ShortNameOpensEntry(const FolderSearch& search, const FILE_ID_BOTH_DIR_INFO& entry,
                         int shortLength) {
    std::wstring path = search.widePath;
    if (path.back() != L'\\') path += L'\\';
    path.append(entry.ShortName, static_cast<size_t>(shortLength));
    // The entry itself even when it is a link: the listing gives the link's id.
    const HANDLE opened = CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool read = GetFileInformationByHandle(opened, &info) != 0;
    CloseHandle(opened);
    const uint64_t id = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return read && id == static_cast<uint64_t>(entry.FileId.QuadPart);
}

// The name that reopens the entry: the name itself when it converts exactly,
// else the short name when it does and opens this very entry, else the name
// with escapes, else (a name too long for its escapes) a marked text that no
// search accepts. Only names without an exact text pay for the short name's
// check.
void HandUpName(const FolderSearch& search, const FILE_ID_BOTH_DIR_INFO& entry, char* out,
                int size) {
    const int length = static_cast<int>(entry.FileNameLength / sizeof(wchar_t));
    if (IsWindowsName(entry.FileName, length) && ToAnsiExactly(entry.FileName, length, out, size))
        return;
    const int shortLength = entry.ShortNameLength / static_cast<int>(sizeof(wchar_t));
    if (shortLength > 0 && IsWindowsName(entry.ShortName, shortLength) &&
        ToAnsiExactly(entry.ShortName, shortLength, out, size) &&
        ShortNameOpensEntry(search, entry, shortLength)) {
        return;
    }
    if (ToAnsiEscaped(entry.FileName, length, out, size)) return;
    ToAnsiMarked(entry.FileName, length, out, size);
}

void Fill(FolderSearch* search, const FILE_ID_BOTH_DIR_INFO& entry, WIN32_FIND_DATAA* out) {
    std::memset(out, 0, sizeof *out);
    out->dwFileAttributes = entry.FileAttributes;
    const uint64_t size = (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                              ? 0
                              : static_cast<uint64_t>(entry.EndOfFile.QuadPart);
    out->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    HandUpName(*search, entry, out->cFileName, sizeof out->cFileName);
    search->fileId = entry.FileId.QuadPart;
    search->created = entry.CreationTime.QuadPart;
    const DWORD linkFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((entry.FileAttributes & linkFolder) == linkFolder) {
        DescentGuard::ThisThread().AddLink(search->path, out->cFileName);
    }
}

// A folder that is a link, junction or mount point, found below the descent's
// root: listed by its parent, never entered.
bool IsLinkFolder(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

uint32_t VolumeSerial(HANDLE folder) {
    DWORD serial = 0;
    if (!GetVolumeInformationByHandleW(folder, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return 0;
    return serial;
}

// The folder's own identity, from its "." entry in the first batch; false
// when the folder lists none (a drive's root).
bool OwnIdentity(const FolderSearch& search, uint32_t volume, FolderIdentity* identity) {
    for (auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(search.batch);;
         entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(
             reinterpret_cast<const unsigned char*>(entry) + entry->NextEntryOffset)) {
        if (IsSelf(*entry)) {
            *identity =
                FolderIdentity{volume, entry->FileId.QuadPart, entry->CreationTime.QuadPart};
            return true;
        }
        if (entry->NextEntryOffset == 0) return false;
    }
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE FindFirstEntry(const char* pattern, WIN32_FIND_DATAA* entry) {
    const size_t n = pattern && entry ? std::strlen(pattern) : 0;
    if (n < 2 || pattern[n - 1] != '*' || (pattern[n - 2] != '\\' && pattern[n - 2] != '/')) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    auto search = std::make_unique<FolderSearch>();
    search->path.assign(pattern, n - 2);
    for (char& c : search->path) c = c == '/' ? '\\' : c;
    if (search->path.empty()) search->path = "\\";
    // A name that could only be handed up marked: no such folder is searched.
    if (search->path.find(kUnreadableMark) != std::string::npos) return Fail(ERROR_INVALID_NAME);

    DescentGuard& guard = DescentGuard::ThisThread();
    const DescentGuard::Entry place = guard.Enter(search->path);
    const std::wstring wide = WideLongPath(search->path.c_str());
    if (wide.empty()) return Fail(ERROR_INVALID_NAME);
    // A link below the descent's root is listed by its parent, never entered.
    if (place == DescentGuard::Entry::BelowListedAsLink ||
        (place == DescentGuard::Entry::BelowUnknown && IsLinkFolder(wide))) {
        return Fail(ERROR_CANT_ACCESS_FILE);
    }
    search->widePath = wide;
    search->folder = CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (search->folder == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    if (!ReadBatch(search.get(), true)) return Fail(ERROR_FILE_NOT_FOUND);

    const uint32_t volume = guard.Volume() != 0 ? guard.Volume() : VolumeSerial(search->folder);
    search->volume = volume;
    FolderIdentity identity;
    if (OwnIdentity(*search, volume, &identity)) {
        if (!guard.Identify(identity)) return Fail(ERROR_CANT_RESOLVE_FILENAME);  // already above
    } else {
        guard.Identify(FolderIdentity{volume, 0, 0});
    }
    const FILE_ID_BOTH_DIR_INFO* first = TakeEntry(search.get());
    if (first == nullptr) return Fail(ERROR_FILE_NOT_FOUND);
    Fill(search.get(), *first, entry);
    return search.release();
}

BOOL FindNextEntry(HANDLE handle, WIN32_FIND_DATAA* entry) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || entry == nullptr) return FALSE;
    auto* search = static_cast<FolderSearch*>(handle);
    const FILE_ID_BOTH_DIR_INFO* next = TakeEntry(search);
    if (next == nullptr) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(search, *next, entry);
    return TRUE;
}

BOOL FindEntryClose(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
    delete static_cast<FolderSearch*>(handle);
    return TRUE;
}

void StartNewDescent() { DescentGuard::ThisThread().Leave(); }

bool FindEntryIdentity(HANDLE handle, uint64_t* device, uint64_t* inode) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const auto* search = static_cast<const FolderSearch*>(handle);
    if (search->fileId == 0) return false;
    // Two file systems joined under one drive may reuse an id; the creation
    // time tells their files apart.
    *device =
        (static_cast<uint64_t>(search->volume) << 32) ^ static_cast<uint64_t>(search->created);
    *inode = static_cast<uint64_t>(search->fileId);
    return true;
}
