// The map's mouse and menu commands: what they show, fit and select, and that
// they leave everything alone while a scan holds the tree.
#include "view/map_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/recording_status.h"
#include "view_test_support.h"

namespace {

// Holds the tree on a thread of its own, as a scan does; the commands only
// try the lock, which on the thread that owns it would be undefined.
class TreeHeldElsewhere {
public:
    explicit TreeHeldElsewhere(DiskDocument& document)
        : holder([this, &document] {
              const TreeLock tree = document.TakeTree();
              taken.set_value();
              releaseFuture.wait();
          }) {
        takenFuture.wait();
    }
    ~TreeHeldElsewhere() {
        release.set_value();
        holder.join();
    }

private:
    std::promise<void> taken;
    std::promise<void> release;
    std::future<void> takenFuture = taken.get_future();
    std::future<void> releaseFuture = release.get_future();
    std::thread holder;
};

// 300 rows over ten million bytes:
//   data        0..300   5 files of its own
//   photos      0..180   column 1, 12 files, subfolders big 0..120 and small 120..150
//   100%s done  180..240 column 1, 3 files, shown as a.txt 180..225 and b.txt 225..240
class MapCommandsTest : public ViewTest {
protected:
    void SetUp() override {
        auto* root = new FolderNode;
        root->path.Assign("C:\\data");
        root->fileCount = 5;
        root->filesSize = 2e6;
        FolderNode* photos = AddFolder(root, "photos", 1e6);
        photos->fileCount = 12;
        AddFolder(photos, "big", 4e6);
        AddFolder(photos, "small", 1e6);
        photos->foldersSize = 5e6;
        FolderNode* done = AddFolder(root, "100%s done", 0.0);
        done->fileCount = 3;
        done->filesShown = true;
        for (const auto& file : {std::make_pair("a.txt", 1.5e6), std::make_pair("b.txt", 5e5)}) {
            FolderNode* node = done->AddChild(fileTemplate);
            node->path.Assign((std::string(done->path.Text()) + "\\" + file.first).c_str());
            node->filesSize = file.second;
            done->filesSize += file.second;
        }
        root->foldersSize = 8e6;
        root->Walk(SortChildren, WalkOrder::ParentsFirst);
        document.SetRoot(root);
        document.Totals().totalFiles = 1234567;
        document.Totals().totalFolders = 1234;
        view->Resize(800, 430);
        view->Fit(root);
        surface = RecordingSurface();
        SetStatusSink(&status);
    }

    FolderNode* Node(const char* name) { return NodeNamed(document.Root(), name); }

    RecordingStatus status;
};

TEST_F(MapCommandsTest, HoverShowsTheNodeOrTheTotals) {
    const struct {
        int32_t x;
        int32_t y;
        const char* label;  // null: no label
        const char* counts;
        const char* path;
    } cases[] = {
        {130, 90, "photos", "Files=12     Directories=2    Size=5.72 mb ", "C:\\data\\photos"},
        {250, 60, "big", "Files=0     Directories=0    Size=3.81 mb ", "C:\\data\\photos\\big"},
        {60, 270, "data", "Files=5     Directories=2    Size=9.54 mb ", "C:\\data"},
        // A name with a conversion in it is shown as it is; its shown files
        // count as files, not as folders, and a shown file is one file.
        {130, 200, "100%s done", "Files=3     Directories=0    Size=1,953 kb ",
         "C:\\data\\100%s done"},
        {250, 200, "a.txt", "Files=1     Directories=0    Size=1,465 kb ",
         "C:\\data\\100%s done\\a.txt"},
        {500, 10, nullptr, "Files: 1,234,567   Directories: 1,234", "C:\\data"},
        {250, 260, nullptr, "Files: 1,234,567   Directories: 1,234", "C:\\data"},
        {130, -5, nullptr, "Files: 1,234,567   Directories: 1,234", "C:\\data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        view->ShowLabel("stale", 1, 2);
        status.texts.clear();
        surface = RecordingSurface();
        OnHover(*view, InColumns(*view, c.x), c.y);
        EXPECT_STREQ(view->HoverText().Text(), c.label ? c.label : "");
        EXPECT_EQ(view->LabelX(), c.label ? InColumns(*view, c.x) : -1000);
        EXPECT_EQ(view->LabelY(), c.label ? c.y : -1000);
        ASSERT_EQ(status.texts.size(), 2u);
        EXPECT_EQ(status.texts[0].part, 0);
        EXPECT_EQ(status.texts[0].text, c.counts);
        EXPECT_EQ(status.texts[1].part, 1);
        EXPECT_EQ(status.texts[1].text, c.path);
        EXPECT_EQ(surface.labelRepaints, 1);
        EXPECT_EQ(surface.repaints + surface.scrollBarUpdates, 0);
    }
}

TEST_F(MapCommandsTest, CommandsWithoutATreeDoNothing) {
    document.SetRoot(nullptr);
    view->ShowLabel("kept", view->LabelX(), view->LabelY());
    OnHover(*view, InColumns(*view, 60), 100);
    OnLeftClick(*view, InColumns(*view, 60), 100);
    NodeKind kind = NodeKind::Computer;
    EXPECT_FALSE(SelectAt(*view, InColumns(*view, 60), 100, &kind));
    EXPECT_EQ(kind, NodeKind::Computer);
    EXPECT_STREQ(view->HoverText().Text(), "kept");
    EXPECT_TRUE(status.texts.empty());
    EXPECT_EQ(surface.repaints + surface.labelRepaints + surface.scrollBarUpdates, 0);
}

TEST_F(MapCommandsTest, LeftClickFitsTheNodeOrTheWholeTree) {
    const struct {
        int32_t x;
        int32_t y;
        const char* fitted;
    } cases[] = {
        {130, 90, "photos"}, {130, 200, "100%s done"}, {250, 60, "big"},
        {250, 230, "b.txt"}, {60, 270, "data"},        {500, 10, "data"},  // the background
        {250, 290, "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        view->Fit(document.Root());
        surface = RecordingSurface();
        OnLeftClick(*view, InColumns(*view, c.x), c.y);
        const FolderNode* node = Node(c.fitted);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(view->Scale(), Rounded(300.0 / node->Size()));
        EXPECT_EQ(view->Top(), node->position);
        EXPECT_EQ(surface.repaints, 1);
        EXPECT_EQ(surface.scrollBarUpdates, 1);
    }
}

TEST_F(MapCommandsTest, SelectAtPicksFoldersOnly) {
    const struct {
        int32_t x;
        int32_t y;
        bool hit;
        NodeKind kind;
        const char* selected;  // after the call, from "small" before it
    } cases[] = {
        {130, 90, true, NodeKind::Folder, "photos"},
        {60, 270, true, NodeKind::Folder, "data"},
        {250, 200, true, NodeKind::File, "small"},  // a file is not a folder to act on
        {500, 10, false, NodeKind::Computer, "small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        view->Select(Node("small"));
        NodeKind kind = NodeKind::Computer;
        EXPECT_EQ(SelectAt(*view, InColumns(*view, c.x), c.y, &kind), c.hit);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(view->Selected(), Node(c.selected));
    }
    EXPECT_TRUE(SelectAt(*view, InColumns(*view, 130), 90, nullptr));
    EXPECT_EQ(surface.repaints + surface.labelRepaints + surface.scrollBarUpdates, 0);
}

TEST_F(MapCommandsTest, FolderMenuActsOnTheSelectedFolder) {
    view->Select(nullptr);
    FitSelected(*view);
    ShowFilesCommand(*view);
    CollapseFilesCommand(*view);
    EXPECT_EQ(surface.repaints + surface.scrollBarUpdates, 0);
    EXPECT_EQ(view->Scale(), 300.0 / 1e7);

    view->Select(Node("photos"));
    FitSelected(*view);
    EXPECT_EQ(view->Scale(), 300.0 / 6e6);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.scrollBarUpdates, 1);

    // A folder with no files of its own has none to show, but the map redraws.
    view->Select(Node("big"));
    surface = RecordingSurface();
    ShowFilesCommand(*view);
    EXPECT_EQ(Node("big")->ChildCount(), 0);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.scrollBarUpdates, 0);

    FolderNode* done = Node("100%s done");
    view->Select(done);
    surface = RecordingSurface();
    CollapseFilesCommand(*view);
    EXPECT_EQ(done->ChildCount(), 0);
    EXPECT_FALSE(done->filesShown);
    EXPECT_EQ(done->Size(), 2e6);
    EXPECT_EQ(surface.repaints, 1);
    EXPECT_EQ(surface.scrollBarUpdates, 0);
}

TEST_F(MapCommandsTest, NothingHappensWhileAScanHoldsTheTree) {
    FolderNode* done = Node("100%s done");
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"hover on a node", [&] { OnHover(*view, InColumns(*view, 130), 90); }},
        {"hover off the tree", [&] { OnHover(*view, InColumns(*view, 500), 10); }},
        {"click on a node", [&] { OnLeftClick(*view, InColumns(*view, 130), 90); }},
        {"click on the background", [&] { OnLeftClick(*view, InColumns(*view, 500), 10); }},
        {"select",
         [&] {
             NodeKind kind = NodeKind::Computer;
             EXPECT_FALSE(SelectAt(*view, InColumns(*view, 130), 90, &kind));
             EXPECT_EQ(kind, NodeKind::Computer);
         }},
        {"fit selected", [&] { FitSelected(*view); }},
        {"show files", [&] { ShowFilesCommand(*view); }},
        {"collapse files", [&] { CollapseFilesCommand(*view); }},
        {"wheel in", [&] { ZoomCommand(*view, 120, 0); }},
        {"wheel out", [&] { ZoomCommand(*view, 0, 0); }},
        {"line down", [&] { EXPECT_TRUE(ScrollCommand(*view, kLineDown, 0)); }},
        {"page up", [&] { EXPECT_TRUE(ScrollCommand(*view, kPageUp, 0)); }},
        {"thumb track", [&] { EXPECT_TRUE(ScrollCommand(*view, kThumbTrack, 500)); }},
        {"scroll bar", [&] { UpdateScrollBarCommand(*view); }},
        {"open",
         [&] {
             ShellTarget target;
             EXPECT_FALSE(OpenItemTarget(*view, &target));
             EXPECT_FALSE(ContainingFolderTarget(*view, &target));
         }},
    };
    view->Zoom(120);
    view->SetMapping(view->Scale(), 1000.0);
    view->NodeAt(7, 8, nullptr, nullptr);  // the hover point
    view->ShowLabel("kept", 9, 10);
    view->Select(done);
    const double scale = view->Scale();
    surface = RecordingSurface();
    const TreeHeldElsewhere held(document);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        command.run();
        EXPECT_EQ(surface.repaints + surface.labelRepaints + surface.scrollBarUpdates, 0);
        EXPECT_TRUE(status.texts.empty());
        EXPECT_EQ(view->Scale(), scale);
        EXPECT_EQ(view->Top(), 1000.0);
        EXPECT_EQ(view->HoverX(), 7);
        EXPECT_EQ(view->HoverY(), 8);
        EXPECT_STREQ(view->HoverText().Text(), "kept");
        EXPECT_EQ(view->LabelX(), 9);
        EXPECT_EQ(view->LabelY(), 10);
        EXPECT_EQ(view->Selected(), done);
        EXPECT_EQ(done->ChildCount(), 2);
        EXPECT_EQ(view->LastThumb(), -1);
    }
    // Codes the view leaves to the default processing need no tree, and end
    // a drag whether or not a scan runs.
    view->Scroll(kThumbTrack, 3);
    ASSERT_EQ(view->LastThumb(), 3);
    EXPECT_FALSE(ScrollCommand(*view, kEndScroll, 0));
    EXPECT_EQ(view->LastThumb(), -1);
}

TEST_F(MapCommandsTest, WheelAndScrollBarGoThroughTheView) {
    const double scale = view->Scale();
    ZoomCommand(*view, 120, 0);
    EXPECT_EQ(view->Scale(), Rounded(scale * 1.5));
    ZoomCommand(*view, 0, 0);  // no delta is a step out
    EXPECT_EQ(view->Scale(), Rounded(Rounded(scale * 1.5) * ZoomView::kZoomOut));
    EXPECT_TRUE(ScrollCommand(*view, kPageDown, 0));
    EXPECT_GT(view->Top(), 0.0);
    EXPECT_EQ(surface.repaints, 3);
    UpdateScrollBarCommand(*view);
    EXPECT_EQ(surface.scrollBarUpdates, 4);
    EXPECT_EQ(surface.repaints, 3);
}

// The map moves under a pointer that stays: after a scroll, a wheel step or
// a click the label and both status parts are those of what is now under the
// pointer, as a mouse move there would show; a pointer off the map takes the
// label away and names the root.
TEST_F(MapCommandsTest, HoverFollowsTheMapUnderAStillPointer) {
    ZoomCommand(*view, 120, 0);  // 450 rows: photos 0..270, 100%s done 270..360
    surface.pointerOverMap = true;
    const int32_t pointerX = InColumns(*view, 130);
    surface.pointerX = pointerX;
    surface.pointerY = 280;
    OnHover(*view, pointerX, 280);
    ASSERT_STREQ(view->HoverText().Text(), "100%s done");

    const struct {
        const char* name;
        std::function<void()> run;
        const char* label;  // null: no label
        const char* path;
    } steps[] = {
        // Half a view down, held at the tree's end (150 rows): the root's
        // own files, with nothing in the second column.
        {"page down", [&] { ScrollCommand(*view, kPageDown, 0); }, nullptr, "C:\\data"},
        {"thumb to the top", [&] { ScrollCommand(*view, kThumbTrack, 0); }, "100%s done",
         "C:\\data\\100%s done"},
        // About row 0: photos grows over the pointer.
        {"wheel in at the top", [&] { ZoomCommand(*view, 120, 0); }, "photos", "C:\\data\\photos"},
        // About the pointer, but held at the tree's start: rows move up under it.
        {"wheel out at the pointer", [&] { ZoomCommand(*view, -120, 280); }, "100%s done",
         "C:\\data\\100%s done"},
        {"click on the background", [&] { OnLeftClick(*view, InColumns(*view, 500), 10); }, nullptr,
         "C:\\data"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        status.texts.clear();
        step.run();
        EXPECT_STREQ(view->HoverText().Text(), step.label ? step.label : "");
        EXPECT_EQ(view->LabelX(), step.label ? pointerX : ZoomView::kNoLabel);
        ASSERT_EQ(status.texts.size(), 2u);
        EXPECT_EQ(status.texts[1].text, step.path);
    }

    // Off the map: the label goes, and the status bar names the root again.
    OnHover(*view, InColumns(*view, 130), 90);
    ASSERT_NE(view->LabelX(), ZoomView::kNoLabel);
    surface.pointerOverMap = false;
    status.texts.clear();
    surface.labelRepaints = 0;
    ZoomCommand(*view, 120, 90);
    EXPECT_EQ(view->LabelX(), ZoomView::kNoLabel);
    EXPECT_STREQ(view->HoverText().Text(), "");
    ASSERT_EQ(status.texts.size(), 2u);
    EXPECT_EQ(status.texts[0].text.rfind("Files: ", 0), 0u) << status.texts[0].text;
    EXPECT_EQ(status.texts[1].text, "C:\\data");
    EXPECT_EQ(surface.labelRepaints, 1);
}

// A fitted file node whose folder's files are collapsed is gone from the
// tree: a resize fits its span of bytes again without touching it.
TEST_F(MapCommandsTest, ResizeAfterTheFittedNodeWasCollapsed) {
    OnLeftClick(*view, InColumns(*view, 250), 200);  // a.txt: 1.5 million bytes
    FolderNode* done = Node("100%s done");
    const double top = view->Top();
    view->Select(done);
    CollapseFilesCommand(*view);
    ASSERT_EQ(done->ChildCount(), 0);
    view->Resize(800, 130 + 600);
    EXPECT_EQ(view->Scale(), Rounded(600.0 / 1.5e6));
    EXPECT_EQ(view->Top(), top);
}

// "Open" and "Open Containing Folder" hand the shell a copy of a path, taken
// while the tree is held: "Open" the node itself, folder or file, with its
// default verb; "Open Containing Folder" explores the parent with the node
// selected in it.
TEST_F(MapCommandsTest, OpenTargetsAreCopiedPaths) {
    const struct {
        const char* selected;
        const char* containing;
        const char* select;
        const char* open;
    } cases[] = {
        {"photos", "C:\\data", "C:\\data\\photos", "C:\\data\\photos"},
        {"big", "C:\\data\\photos", "C:\\data\\photos\\big", "C:\\data\\photos\\big"},
        {"data", "C:\\data", "", "C:\\data"},  // one separator: itself, nothing selected
        {"a.txt", "C:\\data\\100%s done", "C:\\data\\100%s done\\a.txt",
         "C:\\data\\100%s done\\a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        view->Select(Node(c.selected));
        ShellTarget containing;
        containing.select.Assign("stale");
        ASSERT_TRUE(ContainingFolderTarget(*view, &containing));
        EXPECT_STREQ(containing.path.Text(), c.containing);
        EXPECT_STREQ(containing.select.Text(), c.select);
        EXPECT_TRUE(containing.explore);
        ShellTarget open;
        open.select.Assign("stale");
        ASSERT_TRUE(OpenItemTarget(*view, &open));
        EXPECT_STREQ(open.path.Text(), c.open);
        EXPECT_STREQ(open.select.Text(), "");
        EXPECT_FALSE(open.explore);
    }
    view->Select(nullptr);
    ShellTarget none;
    EXPECT_FALSE(OpenItemTarget(*view, &none));
    EXPECT_FALSE(ContainingFolderTarget(*view, &none));

    // The right click copies the path of what it hits, files included.
    TextString path;
    NodeKind kind = NodeKind::Computer;
    ASSERT_TRUE(SelectAt(*view, InColumns(*view, 250), 200, &kind, &path));
    EXPECT_EQ(kind, NodeKind::File);
    EXPECT_STREQ(path.Text(), "C:\\data\\100%s done\\a.txt");
}

}  // namespace
