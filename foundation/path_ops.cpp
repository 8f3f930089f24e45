/*
 * Path helpers over TextString: joining, cutting and trimming path texts, plus listing and stat
 * calls. ChildPath and ParentPath return new FilePath objects that the caller owns, as
 * ListDirectory shows by deleting each child.
 */
#include "foundation/path_ops.h"

#include <string>

#include "foundation/folder_listing.h"
#include "platform/file_status.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

#ifdef _WIN32
constexpr unsigned kTypeMask = _S_IFMT;
constexpr unsigned kDirectoryType = _S_IFDIR;
#else
constexpr unsigned kTypeMask = kStatTypeMask;
constexpr unsigned kDirectoryType = kStatDirectory;
#endif

}  // namespace

void ListDirectory(const TextString& folder, StringList* list, bool directoriesOnly) {
    FolderListing listing(folder);
    while (listing.Next()) {
        // This skips "." and "..", and also every other name that begins with a dot.
        if (listing.Name()[0] == '.') continue;
        if (directoriesOnly) {
            FilePath* child = ChildPath(folder, listing.Name());
            // Each entry is tested by a stat on its full path rather than by the listing's own
            // attribute.
            const bool isFolder = IsDirectory(*child);
            delete child;
            if (!isFolder) continue;
        }
        list->AddText(listing.Name());
    }
}

FilePath* ChildPath(const TextString& path, const char* name) {
    auto* child = new FilePath;
    child->Assign(path.Text());
    const uint32_t n = child->Length();
    if (n == 0 || child->Text()[n - 1] != '/') child->Append("/");
    child->Append(name);
    return child;
}

void JoinChildPath(TextString* full, const TextString& parent, const char* name) {
    full->Assign(parent.Text());
    const uint32_t n = parent.Length();
    if (n == 0 || !IsSeparator(parent.Text()[n - 1])) full->Append("\\");
    full->Append(name);
}

FilePath* ParentPath(const TextString& path) {
    const char* text = path.Text();
    uint32_t n = path.Length();
    int separators = 0;
    for (uint32_t i = 0; i < n; ++i) separators += IsSeparator(text[i]) ? 1 : 0;
    // For example, "C:\x" has one separator, so it has no parent and the result is null.
    if (separators <= 1) return nullptr;
    // Drop one trailing separator, then cut at the last separator left. The
    // whole path is used, however long: a cut copy would name another folder.
    if (IsSeparator(text[n - 1])) --n;
    while (n > 0 && !IsSeparator(text[n - 1])) --n;
    // For example, "C:\a\b\" loses its trailing separator, is cut back to "C:\a\", and then drops
    // that separator to give "C:\a".
    if (n > 0) --n;
    auto* parent = new FilePath;
    parent->Assign(std::string(text, n).c_str());
    return parent;
}

const char* FileNamePart(const TextString& path) {
    const char* text = path.Text();
    // Starting one before the last character keeps a trailing separator from being the split
    // point: "C:\a\" yields "a\".
    for (int64_t i = static_cast<int64_t>(path.Length()) - 2; i >= 0; --i) {
        if (IsSeparator(text[i])) return text + i + 1;
    }
    return nullptr;
}

bool IsDirectory(const TextString& path) {
    struct _stat info;
    if (_stat(path.Text(), &info) != 0) return false;
    return (info.st_mode & kTypeMask) == kDirectoryType;
}

int64_t FileSize(TextString* path) {
    ToBackslashes(path);
    struct _stat64 info;
    if (_stat64(path->Text(), &info) != 0) return 0;
    return info.st_size;
}

void ToBackslashes(TextString* path) {
    char* text = path->MutableText();
    for (uint32_t i = 0; i < path->Length(); ++i) {
        if (text[i] == '/') text[i] = '\\';
    }
}

void TrimRootPath(TextString* path) {
    const char* text = path->Text();
    uint32_t n = path->Length();
    while (n > 1 && IsSeparator(text[n - 1]) && text[n - 2] != '?') --n;
    if (n < path->Length()) path->Assign(std::string(text, n).c_str());
}
