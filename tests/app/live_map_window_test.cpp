// The map while a scan runs, in the program's window: a scan held at a known
// folder shows the folders found so far at their share of what was found,
// hover names their partial figures, the wheel zooms about the pointer, and
// the completed picture is the one a scan drawn only at its end leaves.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "listing/listing_worker.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/map_colours.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

// The listing threads wait at the folder named "slow" until released.
std::atomic<bool> heldAtSlow{false};
std::atomic<bool> releaseSlow{false};

void HoldAtSlow(const char* path) {
    const std::string text = path;
    if (text.size() < 5 || text.compare(text.size() - 5, 5, "\\slow") != 0) return;
    heldAtSlow = true;
    while (!releaseSlow) Sleep(5);
}

bool ScanEnded() { return !app.document->ScansRunning(); }

// The rows of the map picture's column at x that show the colour.
int RowsOf(HDC map, int x, Rgb colour) {
    int rows = 0;
    for (int y = 0; y < MapView()->Height(); ++y) {
        const COLORREF c = GetPixel(map, x, y);
        if (GetRValue(c) == colour.red && GetGValue(c) == colour.green &&
            GetBValue(c) == colour.blue)
            ++rows;
    }
    return rows;
}

std::vector<COLORREF> MapPixels() {
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < MapView()->Height(); ++y) {
        for (int x = 0; x < MapView()->Width(); ++x) pixels.push_back(GetPixel(map, x, y));
    }
    return pixels;
}

Rgb FillOf(const std::string& path) { return FillColour(PathHash(path.c_str(), path.size())); }

class LiveMapWindowTest : public RunningProgram {
protected:
    // big and small, which list at once, and slow, where the scan is held.
    static void AddThreeFolders(FixtureTree& fixture) {
        fixture.AddFolder("big");
        fixture.AddFile("big/f", 40000);
        fixture.AddFolder("small");
        fixture.AddFile("small/f", 20000);
        fixture.AddFolder("slow");
        fixture.AddFile("slow/f", 90000);
    }

    // A scan on two threads through the seam given, once it is held at slow
    // and the map has had time for a renewal (they come at least once a
    // second).
    static bool StartHeldAtSlow(const FixtureTree& fixture,
                                std::function<void(const char*)> seam = HoldAtSlow) {
        heldAtSlow = false;
        releaseSlow = false;
        app.document->Totals().control.seams.beforeListing = std::move(seam);
        app.document->SetScanThreads(2);
        app.document->StartScan(fixture.Root().c_str());
        if (!PumpUntil([] { return heldAtSlow.load(); }, 10000)) return false;
        PumpFor(1500);
        return true;
    }

    void TearDown() override {
        releaseSlow = true;
        PumpUntil(ScanEnded, 10000);
        app.document->Totals().control.seams.beforeListing = nullptr;
        app.document->SetScanSettings(ScanSettings{});
        // Off every window, where the next program's window would get a hover.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
};

TEST_F(LiveMapWindowTest, HeldScanShowsFinishedFoldersAtTheirShareAndEndsAsWithoutIt) {
    FixtureTree fixture;
    AddThreeFolders(fixture);
    FixtureTree other;
    other.AddFile("x", 10);
    ASSERT_TRUE(StartHeldAtSlow(fixture));

    // Found so far: what the thread not held has listed (which of big and
    // small depends on the listing's order), nothing in slow. Each finished
    // folder's fill runs down its column for its share of what was found.
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    const int x = MapView()->ColumnMiddle(1);
    const int height = MapView()->Height();
    const struct {
        const char* name;
        double bytes;
    } folders[] = {{"big", 40000}, {"small", 20000}};
    double found = 0.0;
    std::string hoverName;
    for (const auto& folder : folders) {
        if (RowsOf(map, x, FillOf(fixture.Path(folder.name))) > 0) {
            found += folder.bytes;
            if (hoverName.empty()) hoverName = folder.name;
        }
    }
    ASSERT_GT(found, 0.0) << "no finished folder drawn";
    EXPECT_EQ(RowsOf(map, x, FillOf(fixture.Path("slow"))), 0);
    int hoverRow = -1;
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        const Rgb fill = FillOf(fixture.Path(folder.name));
        const int rows = RowsOf(map, x, fill);
        if (rows == 0) continue;
        EXPECT_NEAR(rows, folder.bytes / found * height, 4.0) << "of " << height;
        for (int y = 0; y < height && hoverRow < 0 && folder.name == hoverName; ++y) {
            const COLORREF c = GetPixel(map, x, y);
            if (GetRValue(c) == fill.red && GetGValue(c) == fill.green && GetBValue(c) == fill.blue)
                hoverRow = y + 5;
        }
    }
    EXPECT_TRUE(app.document->ScansRunning()) << "the scan ended while held";

    // The pointer resting on that folder: the next renewal names its figures.
    ASSERT_GE(hoverRow, 0);
    POINT pointer = {x, hoverRow};
    ClientToScreen(app.viewWindow, &pointer);
    ASSERT_TRUE(SetCursorPos(pointer.x, pointer.y));
    const std::string hoverPath = fixture.Path(hoverName);
    EXPECT_TRUE(PumpUntil([&] { return StatusPart(app.statusBar, 1) == hoverPath; }, 5000));
    EXPECT_NE(StatusPart(app.statusBar, 0).find("Files=1"), std::string::npos);

    releaseSlow = true;
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(100);
    ASSERT_TRUE(app.document->IsComplete());
    const std::vector<COLORREF> live = MapPixels();

    // The same tree scanned anew (another root between, so not a refresh),
    // drawn only at its end.
    app.document->Totals().control.seams.beforeListing = nullptr;
    app.document->SetScanSettings(ScanSettings{false});
    app.document->StartScan(other.Root().c_str());
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    app.document->StartScan(fixture.Root().c_str());
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(100);
    EXPECT_TRUE(live == MapPixels()) << "the completed pictures differ";
}

// Esc while the map shows a renewal: what was found since is settled into
// the partial tree, which is fitted as a completed one is.
TEST_F(LiveMapWindowTest, ACancelledScanIsFittedWithWhatItFoundAfterItsLastRenewal) {
    FixtureTree fixture;
    fixture.AddFolder("big");
    fixture.AddFile("big/f", 40000);
    fixture.AddFolder("slow");
    fixture.AddFolder("slow/last");
    fixture.AddFile("slow/f", 90000);

    // The cancel comes once slow's files are found, quicker than a renewal.
    ASSERT_TRUE(StartHeldAtSlow(fixture, [](const char* path) {
        HoldAtSlow(path);
        const std::string text = path;
        if (text.size() >= 5 && text.compare(text.size() - 5, 5, "\\last") == 0) {
            app.document->CancelScan();
        }
    }));
    releaseSlow = true;
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(100);
    ASSERT_FALSE(app.document->IsComplete());

    const FolderNode* root = app.document->Root();
    ASSERT_GE(root->Size(), 130000.0);
    EXPECT_TRUE(MapView()->IsFitted());
    const int bottom = MapView()->RowOf(root->position + root->Size());
    EXPECT_GE(bottom, MapView()->Height() - 1);
    EXPECT_LE(bottom, MapView()->Height());
    // The root's frame closes its column on the last row the tree reaches.
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    EXPECT_EQ(GetPixel(map, MapView()->ColumnMiddle(0), std::min(bottom, MapView()->Height()) - 1),
              RGB(kFolderFrame.red, kFolderFrame.green, kFolderFrame.blue));
}

// The wheel over a held scan's map, from the system's input: the folder under
// the pointer grows by the zoom's step, the byte at the pointer's row stays.
TEST_F(LiveMapWindowTest, WheelZoomsTheHeldScansMapAboutThePointer) {
    FixtureTree fixture;
    AddThreeFolders(fixture);
    // Room beside the folders, for them to grow into.
    fixture.AddFile("top", 120000);
    ASSERT_TRUE(StartHeldAtSlow(fixture));

    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    const int x = MapView()->ColumnMiddle(1);
    Rgb fill = {};
    int rows = 0;
    for (const char* name : {"big", "small"}) {
        fill = FillOf(fixture.Path(name));
        rows = RowsOf(map, x, fill);
        if (rows > 0) break;
    }
    ASSERT_GT(rows, 0) << "no finished folder drawn";
    int first = 0;
    while (!(GetPixel(map, x, first) == RGB(fill.red, fill.green, fill.blue))) ++first;
    const int row = first + rows / 2;
    const double scale = MapView()->Scale();
    const double byteAtRow = MapView()->Top() + row / scale;

    POINT pointer = {x, row};
    ClientToScreen(app.viewWindow, &pointer);
    ASSERT_TRUE(SetCursorPos(pointer.x, pointer.y));
    SetFocus(app.viewWindow);
    INPUT wheel = {};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = WHEEL_DELTA;
    ASSERT_EQ(SendInput(1, &wheel, sizeof wheel), 1u);
    EXPECT_TRUE(PumpUntil([&] { return MapView()->Scale() > scale; }, 3000))
        << "the wheel did nothing";
    PumpFor(100);
    EXPECT_TRUE(app.document->ScansRunning()) << "the scan ended while held";
    EXPECT_NEAR(MapView()->Scale() / scale, ZoomView::kZoomIn, 1e-9);
    EXPECT_NEAR((MapView()->Top() + row / MapView()->Scale() - byteAtRow) * scale, 0.0, 1.0);
    const int zoomedRows = RowsOf(map, MapView()->ColumnMiddle(1), fill);
    EXPECT_GT(zoomedRows, rows + rows / 4) << "the picture was not zoomed";
}

}  // namespace
