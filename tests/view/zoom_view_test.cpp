// The view state: rows and columns, fitting, zooming about the pointer,
// scrolling within the tree, the scroll bar, resizing, degenerate window
// heights and which nodes are drawn.
#include "view/zoom_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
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
        view->SetMapping(c.scale, c.top);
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
        EXPECT_EQ(view->Width(), c.width);
        EXPECT_EQ(view->Height(), c.height);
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
        EXPECT_EQ(view->Height(), c.height + 4);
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
        view->SetMapping(42.0, -1.0);
        view->Fit(root);
        EXPECT_EQ(view->Scale(), c.scale);
        EXPECT_EQ(view->Top(), c.position);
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
    view->SetMapping(1.0, 250.0);
    view->Fit(nullptr);
    EXPECT_EQ(view->Scale(), 1.0);
    EXPECT_EQ(view->Top(), 250.0);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.scrollBarUpdates, 1);
    EXPECT_EQ(surface.scrollRange, view->ScrollBar().range);
    EXPECT_EQ(surface.scrollPage, view->ScrollBar().page);
    EXPECT_EQ(surface.scrollPosition, view->ScrollBar().position);
}

// A node of a few bytes is fitted at the initial scale, but never so far out
// that the tree becomes a strip shorter than the view.
TEST_F(ViewTest, FitOfATinyNodeShowsNoLessThanTheWholeTree) {
    FolderNode* root = UseWorkedExample();
    FolderNode* tiny = AddFolder(root->ChildAt(1), "tiny", 50);
    tiny->position = 900.0;
    view->Fit(tiny);
    EXPECT_EQ(view->Scale(), Rounded(0.3));
    EXPECT_EQ(view->Top(), 0.0);
}

// The byte on the pointer's row stays on it; off the view the nearest edge
// stands for the pointer. Each message is one factor, whatever its delta.
TEST_F(ViewTest, ZoomKeepsTheByteUnderThePointer) {
    UseWorkedExample();  // 1000 bytes on 300 rows
    const struct {
        int delta;
        int32_t row;
        int32_t anchorRow;  // the row that keeps its byte
        double factor;
    } cases[] = {
        {120, 0, 0, 1.5},       {120, 90, 90, 1.5},  {1, 180, 180, 1.5},
        {480, 299, 299, 1.5},   {120, -50, 0, 1.5},  {120, 1000, 300, 1.5},
        {-120, 150, 150, 0.67}, {0, 200, 200, 0.67}, {-1, 40, 40, 0.67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta << " row " << c.row);
        // Zoomed in far enough and away from both ends that neither bound acts.
        view->SetMapping(3.0, 400.0);
        surface = RecordingSurface();
        const double byte = view->Top() + c.anchorRow / view->Scale();
        view->Zoom(c.delta, c.row);
        EXPECT_EQ(view->Scale(),
                  Rounded(3.0 * (c.factor == 1.5 ? ZoomView::kZoomIn : ZoomView::kZoomOut)));
        EXPECT_NEAR(view->Top() + c.anchorRow / view->Scale(), byte, 1e-9);
        EXPECT_EQ(view->RowOf(byte + 1e-6), c.anchorRow);
        EXPECT_EQ(surface.repaints, 1);
        EXPECT_EQ(surface.scrollBarUpdates, 1);
    }
    // The zoom-out factor is 0.67 in single precision, so in and out drift.
    view->SetMapping(3.0, view->Top());
    view->Zoom(120, 100);
    view->Zoom(-120, 100);
    EXPECT_NEAR(view->Scale() / 3.0, 1.0050000250339508, 1e-15);
}

// Zooming out stops at the whole tree fitted, and never leaves the tree: near
// an end the view keeps to the tree rather than to the pointer.
TEST_F(ViewTest, ZoomOutStopsAtTheWholeTree) {
    FolderNode* root = UseWorkedExample();
    view->Zoom(-120, 150);
    EXPECT_EQ(view->Scale(), Rounded(0.3));
    EXPECT_EQ(view->Top(), 0.0);

    for (int i = 0; i < 6; ++i) view->Zoom(120, 250);
    ASSERT_GT(view->Top(), 0.0);
    double scale = view->Scale();
    int steps = 0;
    while (view->Scale() > Rounded(0.3) && steps < 50) {
        view->Zoom(-120, 250);
        ++steps;
        ASSERT_LT(view->Scale(), scale);
        scale = view->Scale();
        EXPECT_GE(view->Top(), view->LowestTop());
        EXPECT_LE(view->Top(), view->HighestTop());
    }
    EXPECT_EQ(view->Scale(), Rounded(0.3));
    EXPECT_EQ(view->Top(), 0.0);
    EXPECT_EQ(view->RowOf(root->position + root->Size()), 300);

    // At the tree's end, a zoom out about the top row keeps the end at the
    // bottom instead of running past it.
    view->SetMapping(1.0, 700.0);
    view->Zoom(-120, 0);
    EXPECT_EQ(view->Top(), view->HighestTop());
    EXPECT_LT(view->Top(), 700.0);
    EXPECT_EQ(view->RowOf(root->position + root->Size()), 300);

    // A view already smaller than fitted (its window grew since) is not
    // zoomed in by a step out.
    view->SetMapping(0.1, 0.0);
    view->Zoom(-120, 0);
    EXPECT_EQ(view->Scale(), 0.1);
}

TEST_F(ViewTest, ScrollRequests) {
    // 300 rows at a pixel per byte over 1000 bytes: the top runs from 0 to
    // 700; a line is 30 bytes, a page 150, a thumb unit one pixel.
    UseWorkedExample();
    const struct {
        int request;
        int thumb;
        int lastBefore;
        double topBefore;
        bool handled;
        double top;
        int lastAfter;
    } cases[] = {
        {kLineUp, 0, -1, 100.0, true, 70.0, -1},
        {kLineDown, 0, -1, 100.0, true, 130.0, -1},
        {kPageUp, 0, -1, 400.0, true, 250.0, -1},
        {kPageDown, 0, -1, 400.0, true, 550.0, -1},
        {kLineUp, 0, -1, 0.0, true, 0.0, -1},  // never above the start
        {kLineUp, 0, -1, 20.0, true, 0.0, -1},
        {kPageUp, 0, -1, 149.0, true, 0.0, -1},
        {kLineDown, 0, -1, 700.0, true, 700.0, -1},  // nor past the last page
        {kLineDown, 0, -1, 690.0, true, 700.0, -1},
        {kPageDown, 0, -1, 600.0, true, 700.0, -1},
        {kLineDown, 777, -1, 0.0, true, 30.0, -1},  // the thumb only counts for a drag
        // A drag puts the top where the thumb is, live.
        {kThumbTrack, 250, -1, 100.0, true, 250.0, 250},
        {kThumbTrack, 260, 250, 250.0, true, 260.0, 260},
        {kThumbTrack, 0, 260, 260.0, true, 0.0, 0},
        {kThumbTrack, 700, 0, 0.0, true, 700.0, 700},
        {kThumbTrack, 5000, 700, 0.0, true, 700.0, 5000},
        {kThumbTrack, -3, -1, 300.0, true, 0.0, -3},
        {kThumbPosition, 300, 450, 100.0, true, 300.0, -1},
        {kThumbPosition, 699, -1, 100.0, true, 699.0, -1},
        {kTop, 0, 450, 100.0, false, 100.0, -1},
        {kBottom, 0, 450, 100.0, false, 100.0, -1},
        {kEndScroll, 0, 450, 100.0, false, 100.0, -1},
        {9, 0, -1, 100.0, false, 100.0, -1},
        {-1, 0, 450, 100.0, false, 100.0, -1},
        {1000, 0, 450, 100.0, false, 100.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " thumb " << c.thumb
                                        << " last " << c.lastBefore << " top " << c.topBefore);
        // A drag under way, or ended, before the case's request.
        view->Scroll(c.lastBefore == -1 ? kEndScroll : kThumbTrack, c.lastBefore);
        ASSERT_EQ(view->LastThumb(), c.lastBefore);
        view->SetMapping(1.0, c.topBefore);
        surface = RecordingSurface();
        EXPECT_EQ(view->Scroll(c.request, c.thumb), c.handled);
        EXPECT_EQ(view->Top(), c.top);
        EXPECT_EQ(view->LastThumb(), c.lastAfter);
        EXPECT_EQ(view->Scale(), 1.0);
        EXPECT_EQ(surface.repaints, c.handled ? 1 : 0);
        EXPECT_EQ(surface.scrollBarUpdates, c.handled ? 1 : 0);
        if (c.handled) {
            EXPECT_EQ(surface.scrollPosition, static_cast<int>(c.top));
        }
    }
}

TEST_F(ViewTest, ScrollStepsFollowScaleAndHeight) {
    UseWorkedExample();
    view->SetMapping(0.6, 400.0);
    ASSERT_TRUE(view->Scroll(kLineDown, 0));
    EXPECT_EQ(view->Top(), 400.0 + (300 * 100 / 1000.0) / 0.6);
    view->Resize(800, 130 + 64);
    view->SetMapping(2.0, 500.0);
    ASSERT_TRUE(view->Scroll(kPageDown, 0));
    EXPECT_EQ(view->Top(), 516.0);  // half of 64 rows at two rows a byte
}

// The scroll bar counts the tree's pixels at the current scale, a page is the
// view's height, the position the top's pixel; nothing scrolls while the
// whole tree is in view.
TEST_F(ViewTest, ScrollBarCoversTheTree) {
    const int32_t limit = ZoomView::kScrollLimit;
    // A tree of 1000 bytes at ten million pixels a byte: 2^33 pixels and more.
    const int32_t hugePage = static_cast<int32_t>(300 * (limit / 1e10));
    const struct {
        bool root;
        int outerHeight;
        double scale;
        double top;
        int32_t range;
        int32_t page;
        int32_t position;
    } cases[] = {
        {false, 430, 0.25, 5000.0, 300, 300, 0},
        {true, 430, 0.3, 0.0, 300, 300, 0},  // fitted: all of it in view
        {true, 430, 0.25, 0.0, 300, 300, 0},
        {true, 430, 0.45, 0.0, 450, 300, 0},
        {true, 430, 0.45, 1000.0 / 3, 450, 300, 150},
        {true, 430, 1.0, 350.0, 1000, 300, 350},
        {true, 430, 1.0, 123.4, 1000, 300, 123},
        {true, 430, 1.0, 699.6, 1000, 300, 700},
        {true, 430, 0.0, 0.0, 300, 300, 0},  // zoomed out to nothing
        {true, 430, -0.25, 0.0, 300, 300, 0},
        {true, 130, 0.25, 0.0, 1, 1, 0},  // no rows at all
        {true, 100, 0.25, 0.0, 1, 1, 0},
        {true, 430, 1e7, 0.0, limit, hugePage, 0},
        {true, 430, 1e7, 500.0, limit, hugePage, limit / 2},
        {true, 430, 1e7, 1000.0, limit, hugePage, limit - hugePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.root ? "root" : "no root") << " outer height " << c.outerHeight
                     << " scale " << c.scale << " top " << c.top);
        document.SetRoot(c.root ? WorkedExampleTree() : nullptr);
        view->Resize(800, c.outerHeight);
        view->SetMapping(c.scale, c.top);
        view->ClampTop();
        const ScrollBarState bar = view->ScrollBar();
        EXPECT_EQ(bar.range, c.range);
        EXPECT_EQ(bar.page, c.page);
        EXPECT_NEAR(bar.position, c.position, c.range == limit ? 1 : 0);
        surface = RecordingSurface();
        view->UpdateScrollBar();
        EXPECT_EQ(surface.scrollBarUpdates, 1);
        EXPECT_EQ(surface.scrollRange, bar.range);
        EXPECT_EQ(surface.scrollPage, bar.page);
        EXPECT_EQ(surface.scrollPosition, bar.position);
        EXPECT_EQ(surface.repaints, 0);
        // Both ends of the scroll bar reach both ends of the tree exactly.
        EXPECT_EQ(view->TopAtThumb(0), view->LowestTop());
        EXPECT_EQ(view->TopAtThumb(bar.LastPosition()), view->HighestTop());
        if (bar.CanScroll()) {
            EXPECT_NEAR(view->TopAtThumb(bar.position), view->Top(),
                        1.0 / (view->Scale() * (c.range == limit ? limit / 1e10 : 1.0)));
        }
    }
}

// A terabyte zoomed in far: the thumb's ends are the tree's ends, and the
// map there shows the tree's first and last rows.
TEST_F(ViewTest, ThumbReachesBothEndsOfATreeBeyond32BitsOfPixels) {
    auto* root = new FolderNode;
    root->path.Assign("C:");
    AddFolder(root, "a", 7e11);
    AddFolder(root, "b", 3e11);
    root->foldersSize = 1e12;
    LayOutChildren(root);
    document.SetRoot(root);
    view->Resize(800, 430);
    view->Fit(root);
    for (int i = 0; i < 45; ++i) view->Zoom(120, 150);
    ASSERT_GT(root->Size() * view->Scale(), 4294967296.0 * 4);
    const ScrollBarState bar = view->ScrollBar();
    ASSERT_TRUE(bar.CanScroll());
    EXPECT_EQ(bar.range, ZoomView::kScrollLimit);
    EXPECT_GE(bar.page, 1);

    // The tree's last byte on the view's last row, up to the rounding of a
    // byte position of 40 bits.
    const auto expectEndAtBottom = [&] {
        EXPECT_EQ(view->Top(), view->HighestTop());
        EXPECT_GE(view->RowOf(root->position + root->Size()), 299);
        EXPECT_LE(view->RowOf(root->position + root->Size()), 300);
    };
    ASSERT_TRUE(view->Scroll(kThumbTrack, bar.LastPosition()));
    expectEndAtBottom();
    EXPECT_EQ(view->ScrollBar().position, bar.LastPosition());
    ASSERT_TRUE(view->Scroll(kLineDown, 0));
    expectEndAtBottom();
    ASSERT_TRUE(view->Scroll(kThumbTrack, 0));
    EXPECT_EQ(view->Top(), 0.0);
    // The middle of the track is the middle of the top's way.
    ASSERT_TRUE(view->Scroll(kThumbTrack, bar.LastPosition() / 2));
    EXPECT_NEAR(view->Top(), view->HighestTop() / 2, 1e12 / bar.range * 2);
}

// While fitted (the whole tree or a clicked node), a resize fits again; after
// a zoom or a scroll it keeps the byte at the top.
TEST_F(ViewTest, ResizeFitsAFittedViewAgainElseKeepsTheTop) {
    FolderNode* root = UseWorkedExample();
    view->Resize(800, 130 + 600);
    EXPECT_EQ(view->Scale(), Rounded(0.6));
    EXPECT_EQ(view->Top(), 0.0);
    EXPECT_EQ(view->RowOf(root->position + root->Size()), 600);

    FolderNode* b = root->ChildAt(1);  // 400 bytes from 600
    view->Fit(b);
    view->Resize(800, 130 + 200);
    EXPECT_EQ(view->Scale(), Rounded(0.5));
    EXPECT_EQ(view->Top(), 600.0);

    // A zoom that changes nothing (at the smallest scale) keeps the fit.
    view->Fit(root);
    view->Zoom(-120, 100);
    view->Resize(800, 130 + 400);
    EXPECT_EQ(view->Scale(), Rounded(0.4));

    EXPECT_TRUE(view->IsFitted());
    view->Zoom(120, 0);
    EXPECT_FALSE(view->IsFitted());
    const double scale = view->Scale();
    ASSERT_TRUE(view->Scroll(kLineDown, 0));
    const double top = view->Top();
    ASSERT_GT(top, 0.0);
    view->Resize(800, 130 + 300);
    EXPECT_EQ(view->Scale(), scale);
    EXPECT_EQ(view->Top(), top);

    // A scroll that moves the map ends the fit too; a new tree as well.
    view->Fit(b);
    view->Scroll(kLineUp, 0);
    EXPECT_FALSE(view->IsFitted());
    view->Resize(800, 130 + 500);
    EXPECT_LT(view->Top(), 600.0);
    EXPECT_EQ(view->Scale(), Rounded(0.75));
    view->Fit(root);
    view->TreeTaken();
    EXPECT_FALSE(view->IsFitted());
}

// Whatever the user does, the top stays within the tree, so the first
// column always shows the root from row 0 to the view's last row or the
// tree's end, and the scroll bar's thumb stays on its track.
TEST_F(ViewTest, NoSequenceOfCommandsLeavesTheTree) {
    std::mt19937 random(1917);
    for (int tree = 0; tree < 20; ++tree) {
        document.SetRoot(RandomTree(random, 6, 300, Below(random, 2) ? 0.0 : 5e9));
        FolderNode* root = document.Root();
        if (!(root->Size() > 100.0)) continue;
        const std::vector<Visit> nodes = AllNodes(root);
        view->Resize(800, 430);
        view->Fit(root);
        for (int step = 0; step < 200; ++step) {
            const uint32_t what = Below(random, 10);
            const double scaleBefore = view->Scale();
            if (what < 4) {
                view->Zoom(Below(random, 2) ? 120 : -120,
                           static_cast<int32_t>(Below(random, 500)) - 100);
                if (view->Scale() < scaleBefore) {
                    EXPECT_GE(view->Scale(), std::min(scaleBefore, view->SmallestScale()));
                }
            } else if (what < 8) {
                const ScrollBarState bar = view->ScrollBar();
                view->Scroll(static_cast<int>(Below(random, 6)),
                             static_cast<int>(Below(random, bar.range + 20)) - 10);
            } else if (what < 9) {
                view->Resize(800, 180 + static_cast<int>(Below(random, 500)));
            } else {
                view->Fit(nodes[Below(random, static_cast<uint32_t>(nodes.size()))].node);
            }
            SCOPED_TRACE(testing::Message() << "tree " << tree << " step " << step << " scale "
                                            << view->Scale() << " top " << view->Top());
            ASSERT_GE(view->Top(), view->LowestTop());
            ASSERT_LE(view->Top(), view->HighestTop());
            const double treeRows = root->Size() * view->Scale();
            ASSERT_LE(view->RowOf(root->position), 0);
            ASSERT_GE(view->RowOf(root->position + root->Size()),
                      std::min<double>(view->Height(), std::floor(treeRows)) - 1);
            const ScrollBarState bar = view->ScrollBar();
            ASSERT_GE(bar.position, 0);
            ASSERT_LE(bar.position, bar.LastPosition());
            ASSERT_LE(bar.range, ZoomView::kScrollLimit);
            ASSERT_EQ(bar.CanScroll(), view->HighestTop() > view->LowestTop());
        }
    }
}

TEST_F(ViewTest, IsDrawable) {
    // One pixel a byte from byte 0 on 300 rows: rows are bytes.
    UseHeight300();
    view->SetMapping(1.0, 0.0);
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

TEST(PixelScale, MultipliesByTheDpiOver96AndRoundsAsMulDiv) {
    const struct {
        int dpi;
        int pixels;
        int scaled;
    } cases[] = {
        {96, 120, 120},          {96, 14, 14},   {144, 120, 180},
        {144, 14, 21},           {144, 3, 5},    {120, 3, 4},
        {120, 10, 13},           {120, 2, 3},    {192, 1000, 2000},
        {144, -1000, -1500},     {120, -2, -3},   // half away from zero, also below it
        {0, 120, 120},           {-5, 120, 120},  // a failed DPI query counts as 96
        {480, 1 << 24, 5 << 24},                  // no overflow on the way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " at " << c.dpi);
        EXPECT_EQ(PixelScale(c.dpi)(c.pixels), c.scaled);
    }
}

// At any DPI the columns, the frame around the map and the rows of its
// edges scale; at 96 they are the sizes of the tests above.
TEST_F(ViewTest, PixelSizesFollowTheDpi) {
    const struct {
        int dpi;
        int32_t column;
        int viewX;
        int viewY;
        int32_t width;  // of a client area of 800 x 430
        int32_t height;
        int32_t edgeRows;
    } cases[] = {
        {96, 120, 10, 50, 780, 300, 10},
        {120, 150, 13, 63, 775, 267, 13},
        {144, 180, 15, 75, 770, 235, 15},
        {192, 240, 20, 100, 760, 170, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi");
        document.SetRoot(WorkedExampleTree());
        view->SetDpi(c.dpi);
        surface = RecordingSurface();
        view->Resize(800, 430);
        EXPECT_EQ(view->MinimumColumnWidth(), c.column);
        EXPECT_EQ(surface.viewX, c.viewX);
        EXPECT_EQ(surface.viewY, c.viewY);
        EXPECT_EQ(view->Width(), c.width);
        EXPECT_EQ(view->Height(), c.height);

        // Hits follow the columns, which the two depths widen to share the
        // width: the edge between root and child belongs to the child.
        view->Fit(document.Root());
        EXPECT_EQ(view->ColumnOf(2), c.width);
        const int32_t column = view->ColumnOf(1);
        FolderNode* node = nullptr;
        FolderNode* parent = nullptr;
        ASSERT_TRUE(view->NodeAt(column - 1, 5, &node, &parent));
        EXPECT_EQ(node, document.Root());
        ASSERT_TRUE(view->NodeAt(column, 5, &node, &parent));
        EXPECT_EQ(node, document.Root()->ChildAt(0));
        ASSERT_TRUE(view->NodeAt(c.width, 5, &node, &parent));
        EXPECT_EQ(node, document.Root()->ChildAt(0));
        EXPECT_FALSE(view->NodeAt(c.width + 1, 5, &node, &parent));

        // A sliver at either edge is as many rows as the DPI makes of ten.
        view->SetMapping(1.0, 0.0);
        FolderNode sliver;
        sliver.filesSize = c.edgeRows - 1;
        EXPECT_FALSE(view->IsDrawable(sliver));
        sliver.filesSize = c.edgeRows;
        EXPECT_TRUE(view->IsDrawable(sliver));
        sliver.position = c.height - c.edgeRows;
        sliver.filesSize = 20;
        EXPECT_TRUE(view->IsDrawable(sliver));
        sliver.position += 1;
        EXPECT_FALSE(view->IsDrawable(sliver));
    }
}

// The worked example with a chain of folders below A, each a whole level
// deeper, of the given bytes (all in the last one's own files).
FolderNode* WorkedExampleWithChain(int levels, double bytes) {
    FolderNode* root = WorkedExampleTree();
    FolderNode* folder = root->ChildAt(0);
    for (int i = 0; i < levels; ++i) folder = AddFolder(folder, "d", i + 1 == levels ? bytes : 0);
    SumSubtree(root);
    LayOutSubtree(root);
    return root;
}

// The columns share the width among the depths that can be drawn at the
// scale, never narrower than the minimum at the DPI; the hits and the last
// column's edge follow them.
TEST_F(ViewTest, ColumnsShareTheWidthAmongTheDepthsDrawn) {
    const struct {
        const char* name;
        int dpi;
        int levels;  // below A
        double bytes;
        int32_t columns;  // 0: each the minimum wide
        int32_t second;   // the second column's left edge
    } cases[] = {
        {"two depths", 96, 0, 0, 2, 390},
        {"six depths", 96, 4, 300, 6, 130},
        {"seven depths: the minimum fills the width", 96, 5, 300, 0, 120},
        {"deeper than fits", 96, 9, 300, 0, 120},
        {"a deep chain too thin to draw", 96, 9, 3, 2, 390},
        {"two depths at 144 dpi", 144, 0, 0, 2, 385},
        {"five depths at 144 dpi: the minimum", 144, 3, 300, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetRoot(WorkedExampleWithChain(c.levels, c.bytes));
        view->SetDpi(c.dpi);
        view->Resize(800, 430);
        view->Fit(document.Root());
        EXPECT_EQ(view->SharedColumns(), c.columns);
        EXPECT_EQ(view->ColumnOf(1), c.second);
        if (c.columns > 0) {
            EXPECT_EQ(view->ColumnOf(c.columns), view->Width());
        }
        FolderNode* node = nullptr;
        ASSERT_TRUE(view->NodeAt(c.second - 1, 5, &node, nullptr));
        EXPECT_EQ(node, document.Root());
        ASSERT_TRUE(view->NodeAt(c.second, 5, &node, nullptr));
        EXPECT_EQ(node, document.Root()->ChildAt(0));
    }
}

// Scrolling never moves a column; zooming in changes them only once a
// deeper level grows tall enough to draw, and out again gives them back.
TEST_F(ViewTest, ColumnsFollowTheScaleNotTheRowsInView) {
    document.SetRoot(WorkedExampleWithChain(3, 1));  // a byte at depth 4
    view->Resize(800, 430);
    view->Fit(document.Root());
    ASSERT_EQ(view->SharedColumns(), 2);  // 0.3 rows: never drawn
    view->Zoom(1, 0);
    view->Zoom(1, 0);  // 0.67 rows
    EXPECT_EQ(view->SharedColumns(), 2);
    view->Zoom(1, 0);  // 1.01 rows: may be drawn
    EXPECT_EQ(view->SharedColumns(), 5);
    EXPECT_EQ(view->ColumnOf(1), 156);
    // The chain lies in A, from byte 0; at the end only B's rows are in view.
    view->Scroll(kThumbPosition, 1 << 30);
    ASSERT_GT(view->Top(), 600.0);
    EXPECT_EQ(view->SharedColumns(), 5);
    for (int i = 0; i < 3; ++i) view->Zoom(-1, 0);
    EXPECT_EQ(view->SharedColumns(), 2);
    EXPECT_EQ(view->ColumnOf(1), 390);
}

TEST_F(ViewTest, TreeTakenDropsEveryReferenceIntoTheTree) {
    FolderNode* root = UseWorkedExample();
    view->Select(root->ChildAt(1));
    view->ShowLabel("B", 130, 190);
    view->TreeTaken();
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_STREQ(view->HoverText().Text(), "");
    EXPECT_EQ(view->LabelX(), -1000);
    EXPECT_EQ(view->LabelY(), -1000);
    EXPECT_EQ(view->Scale(), 0.3);  // the mapping stays for the next tree
}

// The reference paint walk: every node the view would draw.
std::vector<Visit> ReferenceDrawable(const ZoomView& view, FolderNode* root) {
    std::vector<Visit> visits;
    root->Walk(
        [&](FolderNode* node, FolderNode* parent, int32_t depth) {
            if (view.IsDrawable(*node)) visits.push_back({node, parent, depth});
            return false;
        },
        WalkOrder::ChildrenFirst);
    return visits;
}

std::vector<Visit> PrunedDrawable(const ZoomView& view, FolderNode* root) {
    std::vector<Visit> visits;
    view.WalkDrawable(root, nullptr, 0, RecordInto(&visits));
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
        ASSERT_EQ(view->Height(), outerHeight - 130);
        view->Fit(root);
        EXPECT_LE(view->Scale(), 0.0);
        for (const Visit& v : nodes) {
            EXPECT_LE(view->RowOf(v.node->position + v.node->Size()),
                      view->RowOf(v.node->position));
            EXPECT_FALSE(view->IsDrawable(*v.node));
        }
        EXPECT_TRUE(PrunedDrawable(*view, root).empty());
        EXPECT_FALSE(view->ScrollBar().CanScroll());
        FolderNode* node = nullptr;
        for (int32_t y : {-200, -30, -1, 0, 1, 150}) view->NodeAt(60, y, &node, nullptr);
        view->Zoom(120);
        view->Zoom(-120);
        for (int request = 0; request <= 8; ++request) view->Scroll(request, 10 * request);
        EXPECT_FALSE(view->ScrollBar().CanScroll());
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
        view->SetMapping(view->Scale(), 0.0);
        view->Scroll(request, 0);
        EXPECT_FALSE(std::isnan(view->Top()));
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
            // rows far beyond 32 bits
            if (Below(random, 4) == 0) view->SetMapping(1e6, view->Top());
            const Visit& edge = nodes[Below(random, static_cast<uint32_t>(nodes.size()))];
            const double scale = view->Scale();
            const double top = edge.node->position + (static_cast<double>(Below(random, 41)) - 20) /
                                                         (scale > 0 ? scale : 1.0);
            view->SetMapping(scale, top < 0 ? 0 : top);
            SCOPED_TRACE(testing::Message()
                         << "tree " << tree << " trial " << trial << " scale " << view->Scale()
                         << " top " << view->Top() << " height " << view->Height());
            const std::vector<Visit> expected = ReferenceDrawable(*view, root);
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

namespace {

// The children's names in the order of their positions.
std::vector<std::string> NamesByPosition(const FolderNode& node) {
    std::vector<const FolderNode*> children;
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) children.push_back(child);
    std::stable_sort(
        children.begin(), children.end(),
        [](const FolderNode* a, const FolderNode* b) { return a->position < b->position; });
    std::vector<std::string> names;
    for (const FolderNode* child : children) names.push_back(child->DisplayName());
    return names;
}

}  // namespace

TEST_F(ViewTest, PartialMapShowsFinishedFoldersInTheirFinalOrderAndTheRestAsFound) {
    // As a scan lends it: children in the order found, a finished folder
    // (many ties of size, past any small-sort cutoff; none empty, whose
    // places would not show an order) and one in progress.
    auto* root = new FolderNode;
    root->path.Assign("C:\\r");
    root->scanMark = ScanMark::Listed;
    FolderNode* finished = AddFolder(root, "finished", 0);
    FolderNode* open = AddFolder(root, "open", 0);
    open->scanMark = ScanMark::Listed;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "f" + std::to_string(i);
        AddFolder(finished, name.c_str(), ((i * 7) % 4 + 1) * 100.0)->scanMark = ScanMark::Finished;
    }
    finished->scanMark = ScanMark::Finished;
    AddFolder(open, "small", 10);
    AddFolder(open, "big", 300);
    SumSubtree(root);
    std::vector<const FolderNode*> records;
    for (int32_t i = 0; const FolderNode* child = finished->ChildAt(i); ++i) {
        records.push_back(child);
    }
    document.SetRoot(root);
    view->Resize(800, 430);

    view->ShowPartial(root, true);

    EXPECT_EQ(NamesByPosition(*open), (std::vector<std::string>{"small", "big"}));
    // No record moved: the scan holds them.
    for (int32_t i = 0; i < finished->ChildCount(); ++i) {
        EXPECT_EQ(finished->ChildAt(i), records[static_cast<size_t>(i)]);
    }
    std::map<std::string, double> shown;
    for (int32_t i = 0; const FolderNode* child = finished->ChildAt(i); ++i) {
        shown[child->DisplayName()] = child->position;
    }
    // The scan's own sort at its end puts each child where the partial map
    // showed it, ties included.
    const std::vector<std::string> partialOrder = NamesByPosition(*finished);
    SortChildren(finished, root, 1);
    std::vector<std::string> sortedOrder;
    for (int32_t i = 0; const FolderNode* child = finished->ChildAt(i); ++i) {
        sortedOrder.push_back(child->DisplayName());
        EXPECT_EQ(child->position, shown[child->DisplayName()]) << child->DisplayName();
    }
    EXPECT_EQ(partialOrder, sortedOrder);
}
