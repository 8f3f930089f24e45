#pragma once
// Shell item-id lists: items that each begin with a 16-bit byte count (the
// count included), ended by a 16-bit zero. Our own copies come from the C
// runtime (free them with free); the shell's from its allocator.

#include <shlobj.h>
#include <windows.h>

// Bytes of the items, the terminator not included; 0 for none.
UINT ItemIdListSize(LPCITEMIDLIST list);
// Items before the terminator; 0 for none.
int ItemIdListCount(LPCITEMIDLIST list);
// The item after k steps: the terminator when k is the count, null beyond it.
LPCITEMIDLIST ItemIdListItem(LPCITEMIDLIST list, int k);
// The first bytes of the list (all of it for -1), zero-terminated; null when
// out of memory.
LPITEMIDLIST CopyItemIdList(LPCITEMIDLIST list, int bytes = -1);

// Splits an absolute list into its parent folder, as the interface iid, and a
// copy of its last item. A one-item list has the desktop as its parent.
// E_POINTER for no list, no output or no items.
HRESULT SplitItemIdList(LPCITEMIDLIST absolute, REFIID iid, void** folder, LPITEMIDLIST* last);
