#include "view/file_commands.h"

#include <cstring>
#include <memory>

#include "foundation/path_ops.h"
#include "model/folder_change.h"
#include "model/folder_files.h"
#include "scan/disk_document.h"
#include "view/map_commands.h"

namespace {

FilesChangedListener filesChanged = nullptr;

TextString FolderOf(const TextString& file) {
    std::unique_ptr<FilePath> parent(ParentPath(file));
    return parent ? TextString(parent->Text()) : TextString();
}

bool SameListing(const std::vector<ListedFile>& a, const std::vector<ListedFile>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].bytes != b[i].bytes || a[i].modified != b[i].modified) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SetFilesChangedListener(FilesChangedListener listener) { filesChanged = listener; }

bool RevealFile(ZoomView& view, const TextString& file) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree || view.Document()->Root() == nullptr || view.Document()->TreeIsPartial())
        return false;
    const std::vector<FolderNode*> chain = FolderChain(view.Document()->Root(), FolderOf(file));
    if (chain.empty()) return false;
    FolderNode* folder = chain.back();
    // The folder's children move: the hover may be one of them.
    view.DropHovered();
    ShowFiles(*folder);
    FolderNode* shown = nullptr;
    for (int32_t i = 0; FolderNode* child = folder->ChildAt(i); ++i) {
        if (child->Kind() == NodeKind::File && std::strcmp(child->path.Text(), file.Text()) == 0) {
            shown = child;
        }
    }
    view.Fit(folder);
    if (shown == nullptr) return false;
    // The label where a pointer over the file's own box would put it.
    const int32_t depth = static_cast<int32_t>(chain.size());
    ShowNodeFigures(view, *shown, view.ColumnMiddle(depth), view.RowOf(shown->position));
    view.RepaintLabel();
    return true;
}

std::vector<ListedFile> ListFilesBeside(const TextString& file) {
    return ListOwnFiles(FolderOf(file));
}

bool ApplyShellChange(ZoomView& view, const TextString& file,
                      const std::vector<ListedFile>& before) {
    const TextString folder = FolderOf(file);
    const std::vector<ListedFile> after = ListOwnFiles(folder);
    if (SameListing(before, after)) return false;
    {
        const TreeLock tree = view.Document()->TryTakeTree();
        if (!tree || view.Document()->Root() == nullptr || !view.Document()->IsComplete())
            return false;
        // Held by path: the change moves the nodes.
        const FolderNode* fitted = view.FittedNode();
        const TextString fittedFolder(
            fitted && fitted->Kind() != NodeKind::File ? fitted->path.Text() : "");
        if (!ApplyFolderChange(view.Document()->Root(), folder, before, after,
                               &view.Document()->Totals())) {
            return false;
        }
        // Siblings were ordered anew all the way up: a node that the view
        // held may now stand in another's place.
        view.DropHovered();
        view.Select(nullptr);
        // A folder the view was fitted to stays fitted at its new size.
        FolderNode* refit =
            fittedFolder.Length() > 0 ? FindFolder(view.Document()->Root(), fittedFolder) : nullptr;
        if (refit) {
            view.Fit(refit);
        } else {
            view.Redraw();
        }
        // The figures are those of the changed tree at once, not at the next move.
        ShowFiguresAtPointer(view);
    }
    if (filesChanged) filesChanged();
    return true;
}
