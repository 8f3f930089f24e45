/*
 * Turns map keys into hover moves, fits, zooms and scrolls, each only while the tree can be taken
 * and has a root. Each command first rebuilds the chain from the root down to the hovered node,
 * with each node's index among its parent's children. Up and Down use that chain to find the
 * nearest folder in the same column, Left goes to the parent and Right to the largest child
 * folder. After a move, the hover is placed at the node's middle column and row and its figures
 * are shown. After a zoom, fit or scroll, the keys' node keeps the hover only while it is still in
 * view.
 */
#include "view/keyboard_commands.h"

#include <algorithm>
#include <vector>

#include "view/map_commands.h"

namespace {

// A node and its index among its parent's children (0 for the root).
struct Step {
    FolderNode* node;
    // ColumnNeighbour steps from this index to the siblings on either side.
    int32_t index;
};
using Chain = std::vector<Step>;

// The nodes from the root down to target. Children lie within their parent's
// span, so only the children whose span holds the target's start are entered.
bool FindChain(FolderNode* node, const FolderNode* target, int32_t index, Chain* chain) {
    // Pushed before the test and popped on failure. A found target leaves exactly its path in the
    // chain, and a missing one leaves the chain as it was.
    chain->push_back({node, index});
    if (node == target) return true;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        // Both ends are inclusive, so a sibling ending where the target starts may be entered. Its
        // search then fails and is popped.
        if (child->position <= target->position &&
            target->position <= child->position + child->Size() &&
            FindChain(child, target, i, chain)) {
            return true;
        }
    }
    chain->pop_back();
    return false;
}

bool IsFolder(const FolderNode* node) { return node->Kind() != NodeKind::File; }

// The first (or last) folder exactly levels below node, in map order.
FolderNode* EdgeFolderBelow(FolderNode* node, int32_t levels, bool last) {
    // At the wanted level the node counts only when it is a folder.
    if (levels == 0) return IsFolder(node) ? node : nullptr;
    const int32_t count = node->ChildCount();
    for (int32_t k = 0; k < count; ++k) {
        FolderNode* child = node->ChildAt(last ? count - 1 - k : k);
        if (!IsFolder(child)) continue;
        if (FolderNode* found = EdgeFolderBelow(child, levels - 1, last)) return found;
    }
    return nullptr;
}

// The folder next to the chain's last node in its column: up the chain to the
// nearest level with a sibling on that side that reaches the column.
FolderNode* ColumnNeighbour(const Chain& chain, bool below) {
    const int32_t depth = static_cast<int32_t>(chain.size()) - 1;
    // The root, at level 0, has no siblings, so the climb stops above it.
    for (int32_t level = depth; level > 0; --level) {
        FolderNode* parent = chain[level - 1].node;
        const int32_t count = parent->ChildCount();
        for (int32_t i = chain[level].index + (below ? 1 : -1); i >= 0 && i < count;
             i += below ? 1 : -1) {
            FolderNode* sibling = parent->ChildAt(i);
            if (!IsFolder(sibling)) continue;
            // The search goes as many levels down as were climbed, so the found folder keeps the
            // node's depth and column. Going down it takes the sibling's first folder, going up
            // its last. A node at depth 3 whose sibling is found at level 2 looks 1 level into
            // that sibling.
            if (FolderNode* found = EdgeFolderBelow(sibling, depth - level, !below)) return found;
        }
    }
    return nullptr;
}

FolderNode* LargestChildFolder(const FolderNode& node) {
    FolderNode* largest = nullptr;
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        // Files are passed over, and the strict comparison keeps the first of equal sizes. The
        // answer is null when there is no child folder.
        if (IsFolder(child) && (!largest || child->Size() > largest->Size())) largest = child;
    }
    return largest;
}

// The middle of the node's rows within the view.
int32_t MiddleRow(const ZoomView& view, const FolderNode& node) {
    // Rows are clamped to the view, so a partly shown node gets the middle of its visible part.
    // Rows -50 to 30 in a 100-row view give 15.
    const int32_t last = std::max(view.Height() - 1, 0);
    const int32_t first = std::min(std::max(view.RowOf(node.position), 0), last);
    const int32_t end = std::min(std::max(view.RowOf(node.position + node.Size()), 0), last);
    return first + (end - first) / 2;
}

int32_t MiddleColumn(const ZoomView& view, int32_t depth) {
    const int32_t x = view.ColumnMiddle(depth);
    return view.Width() > 0 ? std::min(x, view.Width() - 1) : x;
}

// Names the chain's last node as the hover, where it now stands.
void ShowKeyHover(ZoomView& view, const Chain& chain) {
    FolderNode* node = chain.back().node;
    const int32_t x = MiddleColumn(view, static_cast<int32_t>(chain.size()) - 1);
    const int32_t y = MiddleRow(view, *node);
    view.HoverFromKeys(node, x, y);
    ShowNodeFigures(view, *node, x, y);
    view.RepaintLabel();
}

bool InView(const ZoomView& view, const FolderNode& node) {
    // True when any part of the node lies between row 0 and the view's height.
    return view.RowOf(node.position + node.Size()) > 0 && view.RowOf(node.position) < view.Height();
}

// The hover after the map moved: the keys' node stays named while it shows,
// else the hover is what is under the pointer.
void RefreshAfterMove(ZoomView& view) {
    Chain chain;
    FolderNode* root = view.Document()->Root();
    if (view.HoverIsFromKeys() && view.Hovered() && root && InView(view, *view.Hovered()) &&
        FindChain(root, view.Hovered(), 0, &chain)) {
        ShowKeyHover(view, chain);
    } else {
        RefreshHover(view);
    }
}

void MoveHover(ZoomView& view, Chain chain, MapKey key) {
    FolderNode* target = nullptr;
    switch (key) {
        case MapKey::Up:
        case MapKey::Down:
            target = ColumnNeighbour(chain, key == MapKey::Down);
            break;
        case MapKey::Left:
            // Left at the root finds no target, so the hover stays on the root.
            if (chain.size() > 1) target = chain[chain.size() - 2].node;
            break;
        case MapKey::Right:
            target = LargestChildFolder(*chain.back().node);
            break;
        default:
            break;
    }
    // With no target the old chain is shown again, which re-places the hover where the node now
    // stands.
    if (target) {
        chain.clear();
        FindChain(view.Document()->Root(), target, 0, &chain);
        view.Reveal(*target);
    }
    ShowKeyHover(view, chain);
}

void ZoomAt(ZoomView& view, const Chain& chain, int delta, int32_t pointerRow) {
    const bool atNode = !chain.empty();
    // With a hovered node the zoom centres on its middle row, otherwise on the row given.
    view.Zoom(delta, atNode ? MiddleRow(view, *chain.back().node) : pointerRow);
    RefreshAfterMove(view);
}

}  // namespace

void KeyCommand(ZoomView& view, MapKey key) {
    const TreeLock tree = view.Document()->TryTakeTree();
    FolderNode* root = view.Document()->Root();
    if (!tree || !root) return;
    Chain chain;
    if (view.Hovered()) FindChain(root, view.Hovered(), 0, &chain);
    switch (key) {
        case MapKey::Up:
        case MapKey::Down:
        case MapKey::Left:
        case MapKey::Right:
            // With nothing hovered, the first arrow key hovers the root.
            if (chain.empty()) return ShowKeyHover(view, {{root, 0}});
            return MoveHover(view, chain, key);
        case MapKey::FitHovered:
            if (chain.empty()) return;
            view.Fit(chain.back().node);
            return RefreshAfterMove(view);
        case MapKey::FitParent:
            if (chain.empty()) return;
            // At the root there is no parent, so the root itself is fitted.
            view.Fit(chain[chain.size() > 1 ? chain.size() - 2 : 0].node);
            return RefreshAfterMove(view);
        case MapKey::Home:
            view.Fit(root);
            return ShowKeyHover(view, {{root, 0}});
        case MapKey::ZoomIn:
        case MapKey::ZoomOut:
            // With nothing hovered, the keyboard zoom centres on the view's middle row.
            return ZoomAt(view, chain, key == MapKey::ZoomIn ? 1 : -1, view.Height() / 2);
        case MapKey::PageUp:
        case MapKey::PageDown:
            // As the scroll bar's page requests.
            view.Scroll(key == MapKey::PageUp ? 2 : 3, 0);
            return RefreshAfterMove(view);
    }
}

void ZoomAtHoveredCommand(ZoomView& view, int delta, int32_t pointerRow) {
    const TreeLock tree = view.Document()->TryTakeTree();
    FolderNode* root = view.Document()->Root();
    if (!tree || !root) return;
    Chain chain;
    // A hovered node no longer in the tree leaves the chain empty, so the zoom centres on
    // pointerRow.
    if (view.Hovered()) FindChain(root, view.Hovered(), 0, &chain);
    ZoomAt(view, chain, delta, pointerRow);
}

bool SelectHovered(ZoomView& view, NodeKind* kind, TextString* path, int32_t* x, int32_t* y) {
    const TreeLock tree = view.Document()->TryTakeTree();
    FolderNode* root = view.Document()->Root();
    Chain chain;
    // Fails while the tree is partial or when the hover is not found in it.
    if (!tree || !root || view.Document()->TreeIsPartial() || !view.Hovered() ||
        !FindChain(root, view.Hovered(), 0, &chain)) {
        return false;
    }
    FolderNode* node = chain.back().node;
    // Only a folder becomes the selection, but a file still answers its kind, path and point.
    if (IsFolder(node)) view.Select(node);
    *kind = node->Kind();
    path->Assign(node->path.Text());
    *x = MiddleColumn(view, static_cast<int32_t>(chain.size()) - 1);
    *y = MiddleRow(view, *node);
    return true;
}
