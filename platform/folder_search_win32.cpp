#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/descent_guard_win32.h"
#include "platform/folder_search.h"
#include "platform/wide_names_win32.h"

namespace {

// Entries come from the folder's handle in large batches, each entry with its
// file id and short name, which a search by name pattern does not give.
constexpr DWORD kBatchBytes = 64 * 1024;

DirectoryInfoFunction directoryInfo = GetFileInformationByHandleEx;

// How the folder is read: by id and short name where the file system allows,
// else (some network redirectors) by the entries' full information, else by a
// search with a name pattern. The last two give no file ids.
enum class ListingKind { IdBoth, Full, NamePattern };

// One entry as every way of reading gives it.
struct RawEntry {
    const wchar_t* name = nullptr;
    int nameLength = 0;
    const wchar_t* shortName = nullptr;
    int shortLength = 0;
    DWORD attributes = 0;
    int64_t size = 0;
    int64_t fileId = 0;  // 0: not known
    int64_t created = 0;
    int64_t lastWrite = 0;
};

struct FolderSearch {
    // Provided, so that making one does not first zero the batch: 64 KB a
    // folder, which cost a scan more than its counting.
    FolderSearch() {}

    HANDLE folder = INVALID_HANDLE_VALUE;
    HANDLE patternSearch = INVALID_HANDLE_VALUE;
    ListingKind kind = ListingKind::IdBoth;
    std::string path;       // the folder, "\" separators, as the caller named it
    std::wstring widePath;  // the same folder as the wide calls name it; empty when
                            // only a route reaches it (a name holding a "\")
    alignas(8) unsigned char batch[kBatchBytes];
    const unsigned char* next = nullptr;  // in the batch
    WIN32_FIND_DATAW found;               // of the pattern search
    bool foundPending = false;            // the pattern search's first entry, not yet taken
    uint32_t volume = 0;
    int64_t fileId = 0;  // of the entry given last
    int64_t created = 0;

    ~FolderSearch() {
        if (patternSearch != INVALID_HANDLE_VALUE) FindClose(patternSearch);
        if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    }
};

// Reads the next batch into the search; false at the end or on failure.
bool ReadBatch(FolderSearch* search, bool first) {
    FILE_INFO_BY_HANDLE_CLASS infoClass;
    if (search->kind == ListingKind::IdBoth) {
        infoClass = first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
    } else {
        infoClass = first ? FileFullDirectoryRestartInfo : FileFullDirectoryInfo;
    }
    if (!directoryInfo(search->folder, infoClass, search->batch, kBatchBytes)) {
        search->next = nullptr;
        return false;
    }
    search->next = search->batch;
    return true;
}

// Starts the listing the first way the file system allows; false, with the
// last way's error, when none does. The end of an empty folder is no refusal.
bool StartListing(FolderSearch* search) {
    if (ReadBatch(search, true)) return true;
    if (GetLastError() == ERROR_NO_MORE_FILES) return false;
    search->kind = ListingKind::Full;
    if (ReadBatch(search, true)) return true;
    if (GetLastError() == ERROR_NO_MORE_FILES) return false;
    // A search by pattern needs a path.
    if (search->widePath.empty()) return false;
    search->kind = ListingKind::NamePattern;
    std::wstring pattern = search->widePath;
    if (pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    search->patternSearch = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &search->found,
                                             FindExSearchNameMatch, nullptr, 0);
    search->foundPending = search->patternSearch != INVALID_HANDLE_VALUE;
    return search->foundPending;
}

void ReadBatchEntry(const FolderSearch& search, const unsigned char* at, RawEntry* raw) {
    if (search.kind == ListingKind::IdBoth) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
        raw->name = entry->FileName;
        raw->nameLength = static_cast<int>(entry->FileNameLength / sizeof(wchar_t));
        raw->shortName = entry->ShortName;
        raw->shortLength = entry->ShortNameLength / static_cast<int>(sizeof(wchar_t));
        raw->attributes = entry->FileAttributes;
        raw->size = entry->EndOfFile.QuadPart;
        raw->fileId = entry->FileId.QuadPart;
        raw->created = entry->CreationTime.QuadPart;
        raw->lastWrite = entry->LastWriteTime.QuadPart;
    } else {
        const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(at);
        *raw = RawEntry{};
        raw->name = entry->FileName;
        raw->nameLength = static_cast<int>(entry->FileNameLength / sizeof(wchar_t));
        raw->attributes = entry->FileAttributes;
        raw->size = entry->EndOfFile.QuadPart;
        raw->created = entry->CreationTime.QuadPart;
        raw->lastWrite = entry->LastWriteTime.QuadPart;
    }
}

// Both batch records begin with the offset of the next one.
DWORD NextEntryOffset(const unsigned char* at) {
    DWORD offset;
    std::memcpy(&offset, at, sizeof offset);
    return offset;
}

// The next raw entry, reading on as needed; false at the end.
bool TakeEntry(FolderSearch* search, RawEntry* raw) {
    if (search->kind == ListingKind::NamePattern) {
        if (!search->foundPending && !FindNextFileW(search->patternSearch, &search->found))
            return false;
        search->foundPending = false;
        const WIN32_FIND_DATAW& found = search->found;
        *raw = RawEntry{};
        raw->name = found.cFileName;
        raw->nameLength = static_cast<int>(std::wcslen(found.cFileName));
        raw->attributes = found.dwFileAttributes;
        raw->size = static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) |
                                         found.nFileSizeLow);
        raw->lastWrite = static_cast<int64_t>(
            (static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
            found.ftLastWriteTime.dwLowDateTime);
        return true;
    }
    if (search->next == nullptr && !ReadBatch(search, false)) return false;
    const unsigned char* at = search->next;
    const DWORD offset = NextEntryOffset(at);
    search->next = offset == 0 ? nullptr : at + offset;
    ReadBatchEntry(*search, at, raw);
    return true;
}

bool IsSelf(const RawEntry& entry) { return entry.nameLength == 1 && entry.name[0] == L'.'; }

// Whether the short name opens the listed entry itself and no other: Wine
// makes short names of four characters and a hash, so two entries often share
// one, and a real entry may be named like another's short name.
bool ShortNameOpensEntry(const FolderSearch& search, const RawEntry& entry) {
    if (search.widePath.empty()) return false;
    std::wstring path = search.widePath;
    if (path.back() != L'\\') path += L'\\';
    path.append(entry.shortName, static_cast<size_t>(entry.shortLength));
    // The entry itself even when it is a link: the listing gives the link's id.
    const HANDLE opened = CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool read = GetFileInformationByHandle(opened, &info) != 0;
    CloseHandle(opened);
    const uint64_t id = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return read && id == static_cast<uint64_t>(entry.fileId);
}

// The name that reopens the entry: the name itself when it converts exactly,
// else the short name when it does and opens this very entry (only a listing
// that gives ids can tell), else the name with escapes, else (a name too long
// for its escapes) a marked text that no search accepts. Only names without
// an exact text pay for the short name's check.
void HandUpName(const FolderSearch& search, const RawEntry& entry, char* out, int size) {
    if (IsWindowsName(entry.name, entry.nameLength) &&
        ToAnsiExactly(entry.name, entry.nameLength, out, size))
        return;
    if (entry.shortLength > 0 && entry.fileId != 0 &&
        IsWindowsName(entry.shortName, entry.shortLength) &&
        ToAnsiExactly(entry.shortName, entry.shortLength, out, size) &&
        ShortNameOpensEntry(search, entry)) {
        return;
    }
    if (ToAnsiEscaped(entry.name, entry.nameLength, out, size)) return;
    ToAnsiMarked(entry.name, entry.nameLength, out, size);
}

void Fill(FolderSearch* search, const RawEntry& entry, WIN32_FIND_DATAA* out) {
    std::memset(out, 0, sizeof *out);
    out->dwFileAttributes = entry.attributes;
    const uint64_t size =
        (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : static_cast<uint64_t>(entry.size);
    out->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    out->ftLastWriteTime.dwLowDateTime = static_cast<DWORD>(entry.lastWrite & 0xFFFFFFFF);
    out->ftLastWriteTime.dwHighDateTime =
        static_cast<DWORD>(static_cast<uint64_t>(entry.lastWrite) >> 32);
    HandUpName(*search, entry, out->cFileName, sizeof out->cFileName);
    search->fileId = entry.fileId;
    search->created = entry.created;
    const DWORD linkFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((entry.attributes & linkFolder) == linkFolder) {
        DescentGuard::ThisThread().AddLink(search->path, out->cFileName);
    }
}

// A folder that is a link, junction or mount point, found below the descent's
// root: listed by its parent, never entered.
bool IsLinkFolder(const WideRoute& folder) {
    const DWORD attributes = WideRouteAttributes(folder);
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
// when the folder lists none (a drive's root) or the listing gives no ids.
bool OwnIdentity(const FolderSearch& search, uint32_t volume, FolderIdentity* identity) {
    if (search.kind != ListingKind::IdBoth) return false;
    for (const unsigned char* at = search.batch;;) {
        RawEntry entry;
        ReadBatchEntry(search, at, &entry);
        if (IsSelf(entry)) {
            *identity = FolderIdentity{volume, entry.fileId, entry.created};
            return true;
        }
        const DWORD offset = NextEntryOffset(at);
        if (offset == 0) return false;
        at += offset;
    }
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

void SetDirectoryInfoFunction(DirectoryInfoFunction function) {
    directoryInfo = function ? function : GetFileInformationByHandleEx;
}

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
    WideRoute route;
    if (!WideRouteOf(search->path.c_str(), &route)) return Fail(ERROR_INVALID_NAME);
    // A link below the descent's root is listed by its parent, never entered.
    if (place == DescentGuard::Entry::BelowListedAsLink ||
        (place == DescentGuard::Entry::BelowUnknown && IsLinkFolder(route))) {
        return Fail(ERROR_CANT_ACCESS_FILE);
    }
    if (route.below.empty()) search->widePath = route.start;
    search->folder = OpenWideRoute(route, FILE_LIST_DIRECTORY, 0);
    if (search->folder == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    // A folder that lists nothing is no refusal: told apart from one that vanished.
    if (!StartListing(search.get())) return Fail(ERROR_NO_MORE_FILES);

    const uint32_t volume = guard.Volume() != 0 ? guard.Volume() : VolumeSerial(search->folder);
    search->volume = volume;
    FolderIdentity identity;
    if (OwnIdentity(*search, volume, &identity)) {
        if (!guard.Identify(identity)) return Fail(ERROR_CANT_RESOLVE_FILENAME);  // already above
    } else {
        guard.Identify(FolderIdentity{volume, 0, 0});
    }
    RawEntry first;
    if (!TakeEntry(search.get(), &first)) return Fail(ERROR_NO_MORE_FILES);
    Fill(search.get(), first, entry);
    return search.release();
}

BOOL FindNextEntry(HANDLE handle, WIN32_FIND_DATAA* entry) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || entry == nullptr) return FALSE;
    auto* search = static_cast<FolderSearch*>(handle);
    RawEntry next;
    if (!TakeEntry(search, &next)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(search, next, entry);
    return TRUE;
}

BOOL FindEntryClose(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
    delete static_cast<FolderSearch*>(handle);
    return TRUE;
}

ListingRefusal WhyNoSearch() {
    switch (GetLastError()) {
        case ERROR_NO_MORE_FILES:
            return ListingRefusal::None;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return ListingRefusal::AccessDenied;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
            return ListingRefusal::Vanished;
        case ERROR_INVALID_NAME:
            return ListingRefusal::NoOpeningName;
        case ERROR_CANT_ACCESS_FILE:
            return ListingRefusal::LinkNotEntered;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ListingRefusal::EnteredAbove;
        case ERROR_FILENAME_EXCED_RANGE:
            return ListingRefusal::TooLong;
        default:
            return ListingRefusal::Other;
    }
}

void StartNewDescent() { DescentGuard::ThisThread().Leave(); }

struct DescentCopy {
    DescentGuard guard;
};

DescentCopy* CopyDescent(const char* folder) {
    // The folder as its own search named it (see FindFirstEntry).
    std::string path = folder;
    for (char& c : path) c = c == '/' ? '\\' : c;
    if (path.empty()) path = "\\";
    auto copy = std::make_unique<DescentCopy>();
    if (!DescentGuard::ThisThread().CopyDownTo(path, &copy->guard)) return nullptr;
    return copy.release();
}

void TakeUpDescent(const DescentCopy* copy) {
    DescentGuard& guard = DescentGuard::ThisThread();
    if (copy == nullptr) {
        guard.Leave();
    } else {
        guard.TakeUp(copy->guard);
    }
}

void FreeDescentCopy(DescentCopy* copy) { delete copy; }

// The guard knows folders by the descent above them alone.
unsigned long FoldersMetAgain() { return 0; }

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
