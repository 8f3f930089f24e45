/*
 * Opens what a WideRoute reaches, starting with the start path through CreateFileW and then each
 * name below it, opened from the handle of the folder above. A name that Wine opens by itself goes
 * through NtCreateFile relative to that folder handle. Any other name is found by listing the
 * folder for its exact text and is then opened by its file id. Every folder on the way gets only
 * the access needed to list and pass it, and only the last step gets the caller's access and
 * flags; each step's handle replaces and closes the one before it.
 */
#include "platform/wide_route_win32.h"

#include <winternl.h>

#include <cstdint>
#include <cwchar>
#include <memory>

#include "platform/wine_unix_path_win32.h"

namespace {

// Every open here shares read, write and delete, so an entry that another process holds open still
// opens.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A folder on the way is listed when the next name is found by its file id.
constexpr DWORD kPassAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE;
// One listing call fills up to this many bytes of entries; FileIdOf allocates the buffer as
// uint64_t so that the entries start 8-byte aligned.
constexpr DWORD kBatchBytes = 64 * 1024;

// Closes the handle it holds unless that is INVALID_HANDLE_VALUE; Release hands the handle out
// without closing it. Copies are deleted so that each handle is closed once.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle(handle) {}
    ~OwnedHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE Get() const { return handle; }
    void Reset(HANDLE next) {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        handle = next;
    }
    HANDLE Release() {
        const HANDLE kept = handle;
        handle = INVALID_HANDLE_VALUE;
        return kept;
    }

private:
    HANDLE handle;
};

// Wine opens a name from the folder above it by the name itself unless it
// holds a separator or a character it opens only by the Linux path.
bool OpensByName(const std::wstring& name) {
    for (wchar_t c : name) {
        if (c == L'\\' || c == L'/' || OpensOnlyOnLinux(c)) return false;
    }
    return true;
}

HANDLE OpenByName(HANDLE folder, const std::wstring& name, DWORD access, DWORD flags) {
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.c_str());
    // Length counts bytes and leaves out the terminator.
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    // The name is taken relative to the folder handle.
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    ULONG options = FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT;
    // This keeps a link at the final step from being followed, matching what the flag means to
    // CreateFileW.
    if (flags & FILE_FLAG_OPEN_REPARSE_POINT) options |= FILE_OPEN_REPARSE_POINT;
    IO_STATUS_BLOCK io;
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS status = NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr,
                                         0, kShareAll, FILE_OPEN, options, nullptr, 0);
    if (NT_SUCCESS(status)) return opened;
    // Turns the NTSTATUS into a Win32 error so that callers read the same kind of last error as
    // from the other steps.
    SetLastError(RtlNtStatusToDosError(status));
    return INVALID_HANDLE_VALUE;
}

// The file id of the entry of that exact name in the folder; false, with the
// last error, when the folder cannot be listed or holds no such entry.
bool FileIdOf(HANDLE folder, const std::wstring& name, int64_t* id) {
    const std::unique_ptr<uint64_t[]> batch(new uint64_t[kBatchBytes / sizeof(uint64_t)]);
    // The first call uses the restart class so that the listing begins at the folder's first entry
    // even if this handle was listed before; later calls continue from where the last one stopped.
    for (bool first = true;; first = false) {
        const FILE_INFO_BY_HANDLE_CLASS infoClass =
            first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
        if (!GetFileInformationByHandleEx(folder, infoClass, batch.get(), kBatchBytes)) {
            // A listing that ends without a match is reported as a path that does not exist.
            if (GetLastError() == ERROR_NO_MORE_FILES) SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        const auto* at = reinterpret_cast<const unsigned char*>(batch.get());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            const size_t length = entry->FileNameLength / sizeof(wchar_t);
            // The match is exact, case and all, unlike OpenByName's case-insensitive open.
            if (length == name.size() && std::wmemcmp(entry->FileName, name.c_str(), length) == 0) {
                *id = entry->FileId.QuadPart;
                return true;
            }
            // An offset of 0 marks the last entry of this batch; the outer loop then fetches the
            // next batch.
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
}

HANDLE OpenById(HANDLE folder, const std::wstring& name, DWORD access, DWORD flags) {
    FILE_ID_DESCRIPTOR descriptor = {};
    descriptor.dwSize = sizeof descriptor;
    descriptor.Type = FileIdType;
    int64_t id = 0;
    if (!FileIdOf(folder, name, &id)) return INVALID_HANDLE_VALUE;
    descriptor.FileId.QuadPart = id;
    return OpenFileById(folder, &descriptor, access, kShareAll, nullptr,
                        flags | FILE_FLAG_BACKUP_SEMANTICS);
}

}  // namespace

HANDLE OpenWideRoute(const WideRoute& route, DWORD access, DWORD flags) {
    // With no names below, the start is the target itself and gets the caller's access and flags.
    const bool direct = route.below.empty();
    OwnedHandle at(CreateFileW(route.start.c_str(), direct ? access : kPassAccess, kShareAll,
                               nullptr, OPEN_EXISTING,
                               (direct ? flags : 0) | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // The loop stops at the first failed step, so that at holds INVALID_HANDLE_VALUE and Release
    // returns it with that step's error.
    for (size_t i = 0; i < route.below.size() && at.Get() != INVALID_HANDLE_VALUE; ++i) {
        const bool last = i + 1 == route.below.size();
        const std::wstring& name = route.below[i];
        const DWORD stepAccess = last ? access : kPassAccess;
        const DWORD stepFlags = last ? flags : 0;
        const HANDLE next = OpensByName(name) ? OpenByName(at.Get(), name, stepAccess, stepFlags)
                                              : OpenById(at.Get(), name, stepAccess, stepFlags);
        // Closing the folder above must not change the error of a failed step.
        const DWORD error = GetLastError();
        at.Reset(next);
        if (next == INVALID_HANDLE_VALUE) SetLastError(error);
    }
    return at.Release();
}

DWORD WideRouteAttributes(const WideRoute& route) {
    if (route.below.empty()) return GetFileAttributesW(route.start.c_str());
    // The reparse flag makes a link at the end report its own attributes, not its target's.
    OwnedHandle opened(OpenWideRoute(route, FILE_READ_ATTRIBUTES, FILE_FLAG_OPEN_REPARSE_POINT));
    BY_HANDLE_FILE_INFORMATION info;
    if (opened.Get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(opened.Get(), &info))
        return INVALID_FILE_ATTRIBUTES;
    return info.dwFileAttributes;
}
