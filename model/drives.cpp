#include "model/drives.h"

#include <cctype>
#include <cstring>
#include <string>

#include "model/enumeration.h"
#include "platform/volumes.h"

namespace {

constexpr DWORD kDriveListChars = 1024;

// Keeps the system from asking for a disk while drives without media are listed.
class CriticalErrorsSilenced {
public:
    CriticalErrorsSilenced() { SetErrorMode(SEM_FAILCRITICALERRORS); }
    ~CriticalErrorsSilenced() { SetErrorMode(0); }
};

}  // namespace

void ListDrives(StringList* list) {
    char buffer[kDriveListChars];
    const DWORD written = GetLogicalDriveStringsA(kDriveListChars, buffer);
    // A list that does not fit is not written at all: nothing to read then.
    if (written < 1 || written >= kDriveListChars) return;
    ListDriveStrings(buffer, list);
}

void ListDriveStrings(const char* strings, StringList* list) {
    for (const char* drive = strings; *drive != '\0'; drive += strlen(drive) + 1) {
        // The name without its trailing separator ("C:\" gives "C:"), copied
        // whole: a host mount point may be longer than a drive name.
        std::string name(drive);
        name.pop_back();
        list->AddText(name.c_str());
    }
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of the text without its trailing separators; a root of
// separators alone ("/") keeps one.
size_t WithoutTrailingSeparators(const char* text) {
    size_t length = std::strlen(text);
    while (length > 1 && IsSeparator(text[length - 1])) --length;
    return length;
}

bool SameDrive(const char* a, const char* b) {
    const size_t length = WithoutTrailingSeparators(a);
    if (length != WithoutTrailingSeparators(b)) return false;
    for (size_t i = 0; i < length; ++i) {
        const bool same = IsSeparator(a[i]) ? IsSeparator(b[i])
                                            : std::tolower(static_cast<unsigned char>(a[i])) ==
                                                  std::tolower(static_cast<unsigned char>(b[i]));
        if (!same) return false;
    }
    return true;
}

}  // namespace

bool IsDriveRootOf(const TextString& path, const StringList& drives) {
    if (path.Length() == 0) return false;
    for (int32_t i = 0; i < drives.Count(); ++i) {
        // A host drive list names "/" by the empty text.
        const char* drive = drives.At(i)->Length() > 0 ? drives.At(i)->Text() : "/";
        if (SameDrive(path.Text(), drive)) return true;
    }
    return false;
}

bool IsDriveRoot(const TextString& path) {
    StringList drives;
    ListDrives(&drives);
    return IsDriveRootOf(path, drives);
}

double UsedSpace(const TextString& path) {
    ULARGE_INTEGER available, total, totalFree;
    if (!GetDiskFreeSpaceExA(path.Text(), &available, &total, &totalFree)) return 0.0;
    return static_cast<double>(static_cast<int64_t>(total.QuadPart)) -
           static_cast<double>(static_cast<int64_t>(totalFree.QuadPart));
}

double EnumerateDrives(FolderNode* computer, double* runningTotal, ScanTotals* totals) {
    StringList drives;
    ListDrives(&drives);
    return EnumerateDriveList(computer, drives, runningTotal, totals);
}

double EnumerateDriveList(FolderNode* computer, const StringList& drives, double* runningTotal,
                          ScanTotals* totals) {
    folderTemplate.path.Release();
    CriticalErrorsSilenced silenced;
    computer->position = *runningTotal;
    totals->referenceSize = 0.0;
    double folders = computer->foldersSize;
    for (int32_t i = 0; i < drives.Count(); ++i) {
        const TextString& drive = *drives.At(i);
        // Each drive's progress is given against its own used bytes.
        totals->referenceSize = UsedSpace(drive);
        totals->totalFolders += 1;
        FolderNode* child = computer->AddChild(folderTemplate);
        child->path.Assign(drive.Text());
        // Summed aside: a lend overwrites the sum with what is found so far.
        folders += Enumerate(*child, runningTotal, totals);
        computer->foldersSize = folders;
    }
    computer->path.Assign("Computer");
    return computer->Size();
}
