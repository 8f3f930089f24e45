#pragma once
// What the largest-files list and the shell's menu do to the map, on the
// user-interface thread; each takes the tree and does nothing while a scan
// holds it.

#include <vector>

#include "model/folder_change.h"
#include "view/zoom_view.h"

// Shows the file in the map: its folder fitted with its files shown, the
// label on the file and its figures in the status bar. False when the file
// is not in the tree (gone since the scan) or a scan holds the tree.
bool RevealFile(ZoomView& view, const TextString& file);

// Before a shell command on the file: its folder's files as they are now.
std::vector<ListedFile> ListFilesBeside(const TextString& file);
// After it: applies what changed in the file's folder since that listing to
// the tree and the document's figures, and repaints. False when nothing
// changed or the tree could not be taken.
bool ApplyShellChange(ZoomView& view, const TextString& file,
                      const std::vector<ListedFile>& before);

// Told after ApplyShellChange changed the figures, so that the lists built
// from them are built again. One listener: the largest-files window.
using FilesChangedListener = void (*)();
void SetFilesChangedListener(FilesChangedListener listener);
