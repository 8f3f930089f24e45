// The view state: rows and columns, fitting, zooming, scrolling, the scroll
// bar, degenerate window heights and which nodes are drawn.
#include "view/zoom_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "view_test_support.h"

namespace {

TEST_F(ViewTest, RowOfTruncatesTowardZeroAndSaturates) {
    const struct {
        double scale;
        double top;
        double position;
        int32_t row;
    } cases[] = {
        {1.0, 0.0, 0.0, 0},
        {1.0, 0.0, 299.9, 299},
        {1.0, 10.0, 9.5, 0},  // less than a pixel above the top is row 0, not -1
        {1.0, 10.0, 8.5, -1},
        {1.0, 10.0, -5.75, -15},
        {0.3, 0.0, 600.0, 180},
        {0.3, 0.0, 1000.0, 300},
        {0.3, 100.0, 0.0, -30},
        {1.0, 0.0, 2147483646.5, 2147483646},
        {1.0, 0.0, 2147483647.0, INT32_MAX},
        {1.0, 0.0, 5e9, INT32_MAX},  // saturates rather than wrapping onto the view
        {1.0, 0.0, 1e300, INT32_MAX},
        {1.0, 0.0, -2147483647.5, -2147483647},
        {1.0, 0.0, -2147483648.0, INT32_MIN},
        {1.0, 0.0, -5e9, INT32_MIN},
        {1e6, 5e9, 0.0, INT32_MIN},
        {1e6, 5e9, 5e9 + 1e-3, 1000},
        {1e-7, 0.0, 4294967296.0 * 1000, 429496},
        {0.0, 0.0, 1e15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " top " << c.top << " position " << c.position);
        view->scale = c.scale;
        view->top = c.top;
        EXPECT_EQ(view->RowOf(c.position), c.row);
    }
    const int32_t columns[][2] = {{0, 0}, {1, 120}, {2, 240}, {12, 1440}, {-1, -120}};
    for (const auto& c : columns) EXPECT_EQ(view->ColumnOf(c[0]), c[1]);
}

TEST_F(ViewTest, ResizeKeepsTheFrameAroundTheView) {
    const struct {
        int outerWidth;
        int outerHeight;
        int32_t width;
        int32_t height;
    } cases[] = {
        {800, 430, 780, 300}, {1620, 1130, 1600, 1000}, {800, 131, 780, 1},
        {800, 130, 780, 0},   {800, 100, 780, -30},     {0, 0, -20, -130},  // a minimised window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outerWidth << "x" << c.outerHeight);
        surface = RecordingSurface();
        view->Resize(c.outerWidth, c.outerHeight);
        EXPECT_EQ(view->width, c.width);
        EXPECT_EQ(view->height, c.height);
        EXPECT_EQ(surface.moves, 1);
        EXPECT_EQ(surface.viewX, 10);
        EXPECT_EQ(surface.viewY, 50);
        EXPECT_EQ(surface.viewWidth, c.width);
        EXPECT_EQ(surface.viewHeight, c.height);
        EXPECT_EQ(surface.repaints, 1);
        EXPECT_EQ(surface.scrollBarUpdates, 1);

        // Place is the same without the repaint, for while a scan holds the tree.
        surface = RecordingSurface();
        view->Place(c.outerWidth + 2, c.outerHeight + 4);
        EXPECT_EQ(view->height, c.height + 4);
        EXPECT_EQ(surface.viewHeight, c.height + 4);
        EXPECT_EQ(surface.repaints + surface.scrollBarUpdates, 0);
    }
}

TEST_F(ViewTest, FitShowsTheNodeFromItsFirstRowOrAtTheInitialScale) {
    const struct {
        double size;
        double position;
        double scale;
    } cases[] = {
        {1000.0, 0.0, 0.3},
        {400.0, 600.0, 0.75},
        {0.0, 50.0, 1e-7},
        {100.0, 7.0, 1e-7},  // small nodes are not blown up to the whole view
        {100.5, 7.0, 300.0 / 100.5},
        {101.0, 12345.0, 300.0 / 101.0},
        {5e12, 1e13, 300.0 / 5e12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.position);
        auto* root = new FolderNode;
        root->filesSize = c.size;
        root->position = c.position;
        document.SetRoot(root);
        UseHeight300();
        view->scale = 42.0;
        view->top = -1.0;
        view->Fit(root);
        EXPECT_EQ(view->scale, c.scale);
        EXPECT_EQ(view->top, c.position);
        EXPECT_EQ(surface.repaints, 1);
        EXPECT_EQ(surface.scrollBarUpdates, 1);
        if (c.size > 100.0) {
            EXPECT_EQ(view->RowOf(root->position), 0);
            EXPECT_GE(view->RowOf(root->position + root->Size()), 299);
            EXPECT_LE(view->RowOf(root->position + root->Size()), 300);
        }
    }
}

TEST_F(ViewTest, FitOfNothingOnlyRepaints) {
    UseWorkedExample();
    view->scale = 0.125;
    view->top = 250.0;
    view->Fit(nullptr);
    EXPECT_EQ(view->scale, 0.125);
    EXPECT_EQ(view->top, 250.0);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.scrollBarUpdates, 1);
    EXPECT_EQ(surface.scrollPage, view->ScrollBar().page);
    EXPECT_EQ(surface.scrollPosition, view->ScrollBar().position);
}

TEST_F(ViewTest, ZoomScalesAboutTheTopAndRepaints) {
    UseWorkedExample();
    view->top = 123.0;
    const double start = view->scale;
    view->Zoom(120);
    EXPECT_EQ(view->scale, Rounded(start * 1.5));
    view->Zoom(-120);
    // The zoom-out factor is 0.67 in single precision, so in and out drift.
    EXPECT_EQ(view->scale, Rounded(Rounded(start * 1.5) * 0.6700000166893005));
    EXPECT_NEAR(view->scale / start, 1.0050000250339508, 1e-15);
    const double before = view->scale;
    view->Zoom(0);
    EXPECT_EQ(view->scale, Rounded(before * 0.6700000166893005));
    view->Zoom(1);
    EXPECT_EQ(view->scale, Rounded(Rounded(before * 0.6700000166893005) * 1.5));
    EXPECT_EQ(view->top, 123.0);
    EXPECT_EQ(surface.repaints, 4);
    EXPECT_EQ(surface.scrollBarUpdates, 4);
}

TEST_F(ViewTest, ScrollRequests) {
    // 300 rows at a quarter pixel per byte: a line is 120 bytes, a page 600.
    UseWorkedExample();
    document.referenceSize = 2000.0;
    const struct {
        int request;
        int thumb;
        int lastBefore;
        double topBefore;
        bool handled;
        double top;
        int lastAfter;
    } cases[] = {
        {kLineUp, 0, -1, 1000.0, true, 880.0, -1},
        {kLineDown, 0, -1, 1000.0, true, 1120.0, -1},
        {kPageUp, 0, -1, 1000.0, true, 400.0, -1},
        {kPageDown, 0, -1, 1000.0, true, 1600.0, -1},
        {kLineUp, 0, -1, 0.0, true, 0.0, -1},  // never above the start
        {kLineUp, 0, -1, 50.0, true, 0.0, -1},
        {kPageUp, 0, -1, 599.0, true, 0.0, -1},
        {kLineDown, 777, -1, 0.0, true, 120.0, -1},  // the thumb only counts for a drag
        // A drag moves by the thumb's travel in thousandths of the reference size.
        {kThumbTrack, 400, -1, 1000.0, true, 1000.0, 400},
        {kThumbTrack, 450, 400, 1000.0, true, 1100.0, 450},
        {kThumbTrack, 400, 450, 1000.0, true, 900.0, 400},
        {kThumbTrack, 400, 400, 1000.0, true, 1000.0, 400},
        {kThumbTrack, 1000, 0, 1000.0, true, 3000.0, 1000},
        {kThumbTrack, 0, 500, 50.0, true, 0.0, 0},
        {kThumbTrack, 0, -1, 50.0, true, 50.0, 0},
        {kThumbPosition, 999, 450, 1000.0, true, 1000.0, -1},
        {kThumbPosition, 999, -1, 1000.0, true, 1000.0, -1},
        {kTop, 0, 450, 1000.0, false, 1000.0, -1},
        {kBottom, 0, 450, 1000.0, false, 1000.0, -1},
        {kEndScroll, 0, 450, 1000.0, false, 1000.0, -1},
        {9, 0, -1, 1000.0, false, 1000.0, -1},
        {-1, 0, 450, 1000.0, false, 1000.0, -1},
        {1000, 0, 450, 1000.0, false, 1000.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " thumb " << c.thumb
                                        << " last " << c.lastBefore << " top " << c.topBefore);
        view->scale = 0.25;
        view->top = c.topBefore;
        lastThumb = c.lastBefore;
        surface = RecordingSurface();
        EXPECT_EQ(view->Scroll(c.request, c.thumb), c.handled);
        EXPECT_EQ(view->top, c.top);
        EXPECT_EQ(lastThumb, c.lastAfter);
        EXPECT_EQ(view->scale, 0.25);
        EXPECT_EQ(surface.repaints, c.handled ? 1 : 0);
        EXPECT_EQ(surface.scrollBarUpdates, c.handled ? 1 : 0);
    }
}

TEST_F(ViewTest, ScrollStepsFollowScaleAndHeight) {
    UseWorkedExample();  // scale 0.3
    view->top = 500.0;
    ASSERT_TRUE(view->Scroll(kLineDown, 0));
    EXPECT_EQ(view->top, 500.0 + (300 * 100 / 1000.0) / 0.3);
    view->Resize(800, 130 + 64);
    view->scale = 2.0;
    view->top = 500.0;
    ASSERT_TRUE(view->Scroll(kPageDown, 0));
    EXPECT_EQ(view->top, 516.0);  // half of 64 rows at two rows a byte
}

TEST_F(ViewTest, ScrollBarPageAndPosition) {
    const struct {
        bool root;
        double referenceSize;
        int outerHeight;
        double scale;
        double top;
        int page;
        int position;
    } cases[] = {
        {false, 1e6, 430, 0.25, 5000.0, 1000, 0},
        {true, 100.0, 430, 0.25, 50.0, 1000, 0},  // nothing worth a scroll bar
        {true, 0.0, 430, 0.25, 0.0, 1000, 0},
        {true, -5.0, 430, 0.25, 0.0, 1000, 0},
        {true, 100.5, 430, 0.25, 0.0, 1000, 0},
        // At 300 rows and a quarter pixel per byte a view height is 1200 bytes.
        {true, 1200.0, 430, 0.25, 0.0, 1000, 0},
        {true, 300.0, 430, 0.25, 0.0, 1000, 0},
        {true, 1300.0, 430, 0.25, 0.0, 923, 0},
        {true, 12000.0, 430, 0.25, 3000.0, 100, 250},
        {true, 12000.0, 430, 0.25, 1234.5, 100, 102},
        {true, 60000.0, 430, 0.25, 0.0, 20, 0},
        {true, 79200.0, 430, 0.25, 0.0, 15, 0},  // 66 view heights
        {true, 80400.0, 430, 0.25, 0.0, 15, 0},  // 67: below the smallest page
        {true, 1.2e6, 430, 0.25, 1.2e6, 15, 1000},
        {true, 1e15, 430, 0.25, 0.0, 15, 0},
        {true, 12000.0, 430, 0.0, 0.0, 1000, 0},  // zoomed out to nothing
        {true, 12000.0, 130, 0.25, 0.0, 15, 0},   // no rows at all
        {true, 12000.0, 130, 0.0, 0.0, 15, 0},
        {true, 12000.0, 100, 0.25, 0.0, 15, 0},
        {true, 12000.0, 100, -0.25, 6000.0, 15, 500},
        // Fitted while the window had no rows, the scale is negative too; the
        // two signs must not cancel into a real page.
        {true, 1200.0, 100, -0.25, 0.0, 15, 0},
        {true, 12000.0, 0, 0.25, 0.0, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.root ? "root" : "no root") << " reference "
                                        << c.referenceSize << " outer height " << c.outerHeight
                                        << " scale " << c.scale << " top " << c.top);
        document.SetRoot(c.root ? WorkedExampleTree() : nullptr);
        document.referenceSize = c.referenceSize;
        view->Resize(800, c.outerHeight);
        view->scale = c.scale;
        view->top = c.top;
        const ZoomView::ScrollBarState bar = view->ScrollBar();
        EXPECT_EQ(bar.page, c.page);
        EXPECT_EQ(bar.position, c.position);
        surface = RecordingSurface();
        view->UpdateScrollBar();
        EXPECT_EQ(surface.scrollBarUpdates, 1);
        EXPECT_EQ(surface.scrollPage, c.page);
        EXPECT_EQ(surface.scrollPosition, c.position);
        EXPECT_EQ(surface.repaints, 0);
    }
}

TEST_F(ViewTest, IsDrawable) {
    // One pixel a byte from byte 0 on 300 rows: rows are bytes.
    UseHeight300();
    view->scale = 1.0;
    view->top = 0.0;
    const struct {
        double position;
        double size;
        bool drawable;
    } cases[] = {
        {0.0, 9.0, false},  // a sliver at the top edge
        {0.0, 10.0, true},
        {-100.0, 109.0, false},
        {-100.0, 110.0, true},
        {290.0, 20.0, true},
        {291.0, 20.0, false},  // a sliver at the bottom edge
        {1e9, 10.0, false},
        {100.0, 1.0, false},  // a single row
        {100.0, 2.0, true},
        {100.0, 0.0, false},
        {100.0, 1.9, false},
        {99.5, 1.5, true},  // rows 99.5..101 truncate to 99..101
        {100.5, 1.4, false},
        {-5e9, 1e10, true},  // spans the view from far outside on both sides
        {-9e9, 4e9, false},  // wholly above, both rows saturated
        {5e9, 4e9, false},   // wholly below
        {-5e9, 5e9 + 10, true},
        {-4294967296.0 + 100, 100.0, false},  // wrapped to 32 bits it would be rows 100..200
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.position);
        FolderNode node;
        node.position = c.position;
        node.filesSize = c.size;
        EXPECT_EQ(view->IsDrawable(node), c.drawable);
    }
}

TEST_F(ViewTest, TreeTakenDropsEveryReferenceIntoTheTree) {
    FolderNode* root = UseWorkedExample();
    view->Select(root->ChildAt(1));
    view->ShowLabel("B", 130, 190);
    view->TreeTaken();
    EXPECT_EQ(view->selected, nullptr);
    EXPECT_STREQ(view->hoverText.Text(), "");
    EXPECT_EQ(view->labelX, -1000);
    EXPECT_EQ(view->labelY, -1000);
    EXPECT_EQ(view->scale, 0.3);  // the mapping stays for the next tree
}

// Visitor for the reference paint walk: every node the view would draw.
bool RecordIfDrawable(FolderNode* node, FolderNode* parent, int32_t depth) {
    if (theView->IsDrawable(*node)) RecordVisit(node, parent, depth);
    return false;
}

std::vector<Visit> ReferenceDrawable(FolderNode* root) {
    std::vector<Visit> visits;
    VisitSink() = &visits;
    root->Walk(RecordIfDrawable, nullptr, 0, nullptr, nullptr, true);
    VisitSink() = nullptr;
    return visits;
}

std::vector<Visit> PrunedDrawable(const ZoomView& view, FolderNode* root) {
    std::vector<Visit> visits;
    VisitSink() = &visits;
    view.WalkDrawable(root, nullptr, 0, RecordVisit);
    VisitSink() = nullptr;
    return visits;
}

TEST_F(ViewTest, WindowsWithoutRowsDrawNothingAndSurvive) {
    std::mt19937 random(7);
    document.SetRoot(RandomTree(random, 6, 400));
    FolderNode* root = document.Root();
    ASSERT_GT(root->Size(), 100.0);
    const std::vector<Visit> nodes = AllNodes(root);
    for (const int outerHeight : {130, 100, 0}) {
        SCOPED_TRACE(outerHeight);
        view->Resize(800, outerHeight);
        ASSERT_EQ(view->height, outerHeight - 130);
        view->Fit(root);
        EXPECT_LE(view->scale, 0.0);
        for (const Visit& v : nodes) {
            EXPECT_LE(view->RowOf(v.node->position + v.node->Size()),
                      view->RowOf(v.node->position));
            EXPECT_FALSE(view->IsDrawable(*v.node));
        }
        EXPECT_TRUE(PrunedDrawable(*view, root).empty());
        EXPECT_EQ(view->ScrollBar().page, 15);
        FolderNode* node = nullptr;
        for (int32_t y : {-200, -30, -1, 0, 1, 150}) view->NodeAt(60, y, &node, nullptr);
        view->Zoom(120);
        view->Zoom(-120);
        for (int request = 0; request <= 8; ++request) view->Scroll(request, 10 * request);
        EXPECT_EQ(view->ScrollBar().page, 15);
    }
}

// Fitted at a height of no rows the scale is zero, and a line scroll then
// computes 0 / 0: the top must stay a byte position.
TEST_F(ViewTest, ScrollingAtZeroHeightKeepsTopANumber) {
    UseWorkedExample();
    view->Resize(800, 130);
    view->Fit(document.Root());
    for (const int request : {kLineDown, kLineUp, kPageDown, kPageUp}) {
        SCOPED_TRACE(request);
        view->top = 0.0;
        view->Scroll(request, 0);
        EXPECT_FALSE(std::isnan(view->top));
    }
}

// A node that is not drawable has no drawable descendant, so WalkDrawable
// skips whole subtrees; it must still visit exactly what a full walk accepts.
TEST_F(ViewTest, WalkDrawableVisitsWhatAFullWalkAccepts) {
    std::mt19937 random(20240611);
    size_t drawn = 0;
    size_t total = 0;
    for (int tree = 0; tree < 30; ++tree) {
        document.SetRoot(RandomTree(random, 8, 1500, Below(random, 2) ? 0.0 : 123456789.0));
        FolderNode* root = document.Root();
        const std::vector<Visit> nodes = AllNodes(root);
        for (int trial = 0; trial < 20; ++trial) {
            view->Resize(800, 131 + static_cast<int>(Below(random, 600)));
            // The whole tree now and then, else any node, mostly a small one.
            const bool whole = Below(random, 3) == 0;
            view->Fit(whole ? root
                            : nodes[Below(random, static_cast<uint32_t>(nodes.size()))].node);
            for (uint32_t z = Below(random, 12); z > 0; --z)
                view->Zoom(Below(random, 3) ? 120 : -120);
            if (Below(random, 4) == 0) view->scale = 1e6;  // rows far beyond 32 bits
            const Visit& edge = nodes[Below(random, static_cast<uint32_t>(nodes.size()))];
            view->top = edge.node->position + (static_cast<double>(Below(random, 41)) - 20) /
                                                  (view->scale > 0 ? view->scale : 1.0);
            if (view->top < 0) view->top = 0;
            SCOPED_TRACE(testing::Message()
                         << "tree " << tree << " trial " << trial << " scale " << view->scale
                         << " top " << view->top << " height " << view->height);
            const std::vector<Visit> expected = ReferenceDrawable(root);
            ASSERT_EQ(PrunedDrawable(*view, root), expected);
            drawn += expected.size();
            total += nodes.size();
        }
    }
    // The views drew some nodes and left others out, so both branches ran.
    EXPECT_GT(drawn, total / 100);
    EXPECT_LT(drawn, total / 2);
}

}  // namespace
