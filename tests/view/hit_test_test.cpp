// Which node lies under a point: the pruned search against the full
// post-order walk it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/reference_hit.h"
#include "view/zoom_view.h"
#include "view_test_support.h"

namespace {

using Hit = ReferenceHit;

Hit Pruned(ZoomView& view, int32_t x, int32_t y) {
    Hit h{false, nullptr, nullptr};
    h.hit = view.NodeAt(x, y, &h.node, &h.parent);
    return h;
}

// The walk NodeAt must agree with: every node in post order, first hit wins.
Hit Reference(ZoomView& view, FolderNode* root, int32_t x, int32_t y) {
    return ReferenceHitAt(view, root, x, y);
}

std::string Name(const FolderNode* node) { return node ? node->DisplayName() : "(none)"; }

struct PointCase {
    int32_t x;  // in columns of the minimum width (see InColumns)
    int32_t y;
    const char* node;  // null: no hit
    const char* parent;
};

void ExpectHits(ZoomView& view, const std::vector<PointCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        const int32_t x = InColumns(view, c.x);
        const Hit h = Pruned(view, x, c.y);
        EXPECT_EQ(view.HoverX(), x);
        EXPECT_EQ(view.HoverY(), c.y);
        EXPECT_EQ(h.hit, c.node != nullptr);
        EXPECT_EQ(Name(h.node), c.node ? c.node : "(none)");
        EXPECT_EQ(Name(h.parent), c.parent ? c.parent : "(none)");
        const Hit r = Reference(view, view.Document()->Root(), x, c.y);
        EXPECT_EQ(r.node, h.node);
        EXPECT_EQ(r.parent, h.parent);
    }
}

// Root 0..300, A 0..180 and B 180..300 in the second column.
TEST_F(ViewTest, NodeAtOnTheWorkedExample) {
    UseWorkedExample();
    ASSERT_EQ(view->Scale(), 0.3);
    ASSERT_EQ(view->Top(), 0.0);
    ExpectHits(*view, {
                          {130, 180, "A", "data"},  // the shared row goes to the earlier sibling
                          {130, 181, "B", "data"},
                          {130, 0, "A", "data"},
                          {130, 300, "B", "data"},
                          {130, 301, nullptr, nullptr},
                          {130, -1, nullptr, nullptr},
                          {120, 50, "A", "data"},  // the shared column edge goes to the child
                          {120, 250, "B", "data"},
                          {240, 50, "A", "data"},
                          {241, 50, nullptr, nullptr},
                          {119, 50, "data", nullptr},
                          {60, 150, "data", nullptr},
                          {0, 0, "data", nullptr},
                          {0, 300, "data", nullptr},
                          {-1, 150, nullptr, nullptr},
                          {60, 301, nullptr, nullptr},
                          {300, 10, nullptr, nullptr},  // third column, nothing that deep
                      });
    EXPECT_EQ(surface.repaints + surface.labelRepaints + surface.scrollBarUpdates, 0);
}

TEST_F(ViewTest, NodeAtWithoutATreeStillRecordsThePoint) {
    UseHeight300();
    FolderNode* node = &folderTemplate;
    FolderNode* parent = &folderTemplate;
    EXPECT_FALSE(view->NodeAt(55, 66, &node, &parent));
    EXPECT_EQ(view->HoverX(), 55);
    EXPECT_EQ(view->HoverY(), 66);
    EXPECT_EQ(node, &folderTemplate);
    EXPECT_EQ(parent, &folderTemplate);
}

TEST_F(ViewTest, NodeAtAcceptsNullOutputs) {
    UseWorkedExample();
    EXPECT_TRUE(view->NodeAt(InColumns(*view, 130), 50, nullptr, nullptr));
    EXPECT_FALSE(view->NodeAt(InColumns(*view, 300), 50, nullptr, nullptr));
}

// B holds an empty folder Z at its first byte, row 180: Z is a one-row line.
TEST_F(ViewTest, AnEmptyNodeIsHitOnItsOneRowOnly) {
    FolderNode* root = UseWorkedExample();
    AddFolder(root->ChildAt(1), "Z", 0.0);
    LayOutChildren(root->ChildAt(1));
    ASSERT_EQ(view->RowOf(NodeNamed(root, "Z")->position), 180);
    ExpectHits(*view, {
                          {250, 179, nullptr, nullptr},
                          {250, 180, "Z", "B"},
                          {250, 181, nullptr, nullptr},
                          {360, 180, "Z", "B"},
                          {361, 180, nullptr, nullptr},
                          {240, 180, "A", "data"},  // A comes before B's subtree
                          {240, 181, "B", "data"},
                          {130, 180, "A", "data"},
                      });
}

// Zoomed in to a byte a pixel, rows of distant bytes leave the 32-bit range:
// they must saturate, never wrap round onto the view.
TEST_F(ViewTest, NodeAtFarFromTheTopSaturates) {
    const double kWrap = 4294967296.0;
    auto* root = new FolderNode;
    root->path.Assign("C:\\big");
    AddFolder(root, "A", kWrap + 150);  // in 32 bits its end would be row 150
    AddFolder(root, "B", 1000.0);
    root->foldersSize = kWrap + 1150;
    LayOutChildren(root);
    document.SetRoot(root);
    UseHeight300();
    view->SetMapping(1.0, 0.0);
    ExpectHits(*view, {
                          {130, 150, "A", "big"},
                          {130, 200, "A", "big"},
                          {130, 299, "A", "big"},
                          {130, INT32_MAX, "A", "big"},
                          {60, 200, "big", nullptr},
                      });
    // Near the end of A, four billion bytes of it lie above the view.
    view->SetMapping(view->Scale(), kWrap + 100);
    ExpectHits(*view, {
                          {130, 49, "A", "big"},
                          {130, 50, "A", "big"},
                          {130, 51, "B", "big"},
                          {130, 1050, "B", "big"},
                          {130, 1051, nullptr, nullptr},
                          {130, INT32_MIN, "A", "big"},
                          {60, -1000000, "big", nullptr},
                      });
}

// A point at a column edge, a row boundary of some node, anywhere on or near
// the view, or on a saturated row.
int32_t RandomX(std::mt19937& random, int32_t maxDepth) {
    const int32_t edge = 120 * static_cast<int32_t>(Below(random, maxDepth + 2));
    switch (Below(random, 3)) {
        case 0:
            return edge;
        case 1:
            return edge + static_cast<int32_t>(Below(random, 3)) - 1;
        default:
            return static_cast<int32_t>(Below(random, 120 * (maxDepth + 2) + 6)) - 3;
    }
}

int32_t RandomY(std::mt19937& random, const ZoomView& view, const std::vector<Visit>& nodes) {
    const FolderNode& node = *nodes[Below(random, static_cast<uint32_t>(nodes.size()))].node;
    switch (Below(random, 8)) {
        case 0:
            return view.RowOf(node.position);
        case 1:
            return view.RowOf(node.position + node.Size());
        case 2: {
            const int64_t row =
                view.RowOf(node.position) + static_cast<int64_t>(Below(random, 3)) - 1;
            return static_cast<int32_t>(
                std::min<int64_t>(std::max<int64_t>(row, INT32_MIN), INT32_MAX));
        }
        case 3:
            return Below(random, 2) ? INT32_MAX : INT32_MIN;
        default:
            return static_cast<int32_t>(Below(random, view.Height() + 7)) - 3;
    }
}

// Fits a random node, zooms a little and moves the top to near a random
// node's first byte; extreme puts a million rows on a byte instead.
void RandomView(std::mt19937& random, ZoomView& view, const std::vector<Visit>& nodes,
                bool extreme) {
    view.Resize(800, 131 + static_cast<int>(Below(random, 600)));
    view.Fit(nodes[Below(random, static_cast<uint32_t>(nodes.size()))].node);
    for (uint32_t z = Below(random, 10); z > 0; --z) view.Zoom(Below(random, 3) ? 120 : -120);
    if (extreme) view.SetMapping(1e6, view.Top());
    const FolderNode& edge = *nodes[Below(random, static_cast<uint32_t>(nodes.size()))].node;
    const double rows = static_cast<double>(Below(random, 81)) - 40;
    const double top = edge.position + (extreme ? rows / 64 : rows / view.Scale());
    view.SetMapping(view.Scale(), top < 0 ? 0 : top);
}

void ExpectPrunedMatchesReference(ZoomView& view, DiskDocument& document, uint32_t seed,
                                  bool extreme) {
    std::mt19937 random(seed);
    int hits = 0;
    int points = 0;
    for (int tree = 0; tree < 20; ++tree) {
        document.SetRoot(RandomTree(random, 9, 800, Below(random, 2) ? 0.0 : 987654321.0));
        FolderNode* root = document.Root();
        const std::vector<Visit> nodes = AllNodes(root);
        int32_t maxDepth = 0;
        for (const Visit& v : nodes) maxDepth = v.depth > maxDepth ? v.depth : maxDepth;
        for (int trial = 0; trial < 15; ++trial) {
            RandomView(random, view, nodes, extreme);
            for (int p = 0; p < 60; ++p) {
                const int32_t x = RandomX(random, maxDepth);
                const int32_t y = RandomY(random, view, nodes);
                const Hit h = Pruned(view, x, y);
                const Hit r = Reference(view, root, x, y);
                ASSERT_TRUE(h.hit == r.hit && h.node == r.node && h.parent == r.parent)
                    << "tree " << tree << " trial " << trial << " scale " << view.Scale() << " top "
                    << view.Top() << " point (" << x << ", " << y << "): pruned " << h.hit
                    << " reference " << r.hit;
                hits += h.hit;
                ++points;
            }
        }
    }
    // Both outcomes were tried often.
    EXPECT_GT(hits, points / 10);
    EXPECT_LT(hits, points - points / 10);
}

TEST_F(ViewTest, PrunedNodeAtMatchesTheFullWalk) {
    ExpectPrunedMatchesReference(*view, document, 1234, false);
}

TEST_F(ViewTest, PrunedNodeAtMatchesTheFullWalkAtExtremeZoom) {
    ExpectPrunedMatchesReference(*view, document, 4321, true);
}

}  // namespace
