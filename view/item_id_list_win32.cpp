/*
 * Walks shell item-id lists by reading each item's leading 16-bit count and stepping that many
 * bytes. The walk stops at a zero count or a null list. Counting, indexing and copying all build
 * on that walk. SplitItemIdList uses them to bind the list's parent through the desktop folder and
 * to copy the last item. Copies come from calloc with two spare zero bytes, so each ends
 * terminated. COM interfaces taken along the way are released by a scope holder.
 */
#include "view/item_id_list_win32.h"

#include <cstdlib>
#include <cstring>

namespace {

USHORT ItemBytes(LPCITEMIDLIST item) {
    USHORT bytes;
    std::memcpy(&bytes, item, sizeof bytes);  // items need not be aligned
    return bytes;
}

LPCITEMIDLIST NextItem(LPCITEMIDLIST item) {
    // The count includes the item's own two bytes. A zero count would not advance, so each walk
    // stops before it.
    return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(item) + ItemBytes(item));
}

// Releases a COM interface for one scope.
template <typename Interface>
class Held {
public:
    explicit Held(Interface* object) : object(object) {}
    ~Held() {
        if (object) object->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface* operator->() const { return object; }

private:
    Interface* object;
};

}  // namespace

UINT ItemIdListSize(LPCITEMIDLIST list) {
    UINT size = 0;
    // A null list or one that starts with the terminator gives 0.
    for (LPCITEMIDLIST item = list; item && ItemBytes(item) != 0; item = NextItem(item))
        size += ItemBytes(item);
    return size;
}

int ItemIdListCount(LPCITEMIDLIST list) {
    int count = 0;
    for (LPCITEMIDLIST item = list; item && ItemBytes(item) != 0; item = NextItem(item)) ++count;
    return count;
}

LPCITEMIDLIST ItemIdListItem(LPCITEMIDLIST list, int k) {
    // Counting walks the whole list first. k equal to the count is allowed and yields the
    // terminator itself.
    if (!list || k < 0 || k > ItemIdListCount(list)) return nullptr;
    LPCITEMIDLIST item = list;
    for (int i = 0; i < k; ++i) item = NextItem(item);
    return item;
}

LPITEMIDLIST CopyItemIdList(LPCITEMIDLIST list, int bytes) {
    // -1 copies every item. With 0, calloc gives just the two zero bytes and nothing is copied.
    const size_t size = bytes < 0 ? ItemIdListSize(list) : static_cast<size_t>(bytes);
    // Two spare zero bytes terminate the copy.
    auto* copy = static_cast<BYTE*>(std::calloc(size + sizeof(USHORT), 1));
    if (copy && size > 0) std::memcpy(copy, list, size);
    return reinterpret_cast<LPITEMIDLIST>(copy);
}

HRESULT SplitItemIdList(LPCITEMIDLIST absolute, REFIID iid, void** folder, LPITEMIDLIST* last) {
    if (!absolute || !folder || !last) return E_POINTER;
    *folder = nullptr;
    *last = nullptr;
    const int count = ItemIdListCount(absolute);
    // A list that is only the terminator names the desktop itself, which has no parent to split
    // off.
    if (count == 0) return E_POINTER;
    IShellFolder* desktopFolder = nullptr;
    const HRESULT gotDesktop = SHGetDesktopFolder(&desktopFolder);
    if (FAILED(gotDesktop) || !desktopFolder) return FAILED(gotDesktop) ? gotDesktop : E_FAIL;
    const Held<IShellFolder> desktop(desktopFolder);

    LPCITEMIDLIST lastItem = ItemIdListItem(absolute, count - 1);
    // One item: the desktop is the parent, so it is queried for iid, and the whole list is the
    // last item.
    if (count == 1) {
        const HRESULT result = desktop->QueryInterface(iid, folder);
        if (FAILED(result)) return result;
        *last = CopyItemIdList(absolute);
        return result;
    }
    // The last item's offset is the size of every item before it. With items of 20, 30 and 40
    // bytes, the parent copy is 50 bytes.
    const int parentBytes = static_cast<int>(reinterpret_cast<const BYTE*>(lastItem) -
                                             reinterpret_cast<const BYTE*>(absolute));
    LPITEMIDLIST parentList = CopyItemIdList(absolute, parentBytes);
    if (!parentList) return E_OUTOFMEMORY;
    IShellFolder* boundFolder = nullptr;
    // The parent list is relative to the desktop, so the desktop binds it. The copy is freed right
    // after, whatever the result.
    HRESULT result = desktop->BindToObject(parentList, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(&boundFolder));
    std::free(parentList);
    if (FAILED(result) || !boundFolder) return FAILED(result) ? result : E_FAIL;
    const Held<IShellFolder> parent(boundFolder);
    result = parent->QueryInterface(iid, folder);
    // The last item is copied only when the parent answered for iid.
    if (SUCCEEDED(result)) *last = CopyItemIdList(lastItem);
    return result;
}
