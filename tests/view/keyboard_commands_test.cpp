// The map from the keys: the hover moves through the tree's columns, the fits
// and zooms act on the hovered node, and the hover stays named through them.
#include "view/keyboard_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_status.h"
#include "view/map_commands.h"
#include "view_test_support.h"

namespace {

// Ten million bytes over 300 rows; folders first, larger first:
//   data 0..300 (1 mb of its own files, last)
//     A 0..120:  A1 0..90, A2 90..120
//     B 120..210: B1 120..180 (its own 1 mb below)
//     C 210..270, no subfolders
class KeyboardCommandsTest : public ViewTest {
protected:
    void SetUp() override {
        auto* root = new FolderNode;
        root->path.Assign("C:\\data");
        root->filesSize = 1e6;
        FolderNode* a = AddFolder(root, "A", 0.0);
        AddFolder(a, "A1", 3e6);
        AddFolder(a, "A2", 1e6);
        a->foldersSize = 4e6;
        FolderNode* b = AddFolder(root, "B", 1e6);
        AddFolder(b, "B1", 2e6);
        b->foldersSize = 2e6;
        AddFolder(root, "C", 2e6);
        root->foldersSize = 9e6;
        root->Walk(SortChildren, WalkOrder::ParentsFirst);
        document.SetRoot(root);
        view->Resize(800, 430);
        view->Fit(root);
        surface = RecordingSurface();
        SetStatusSink(&status);
    }

    FolderNode* Node(const char* name) { return NodeNamed(document.Root(), name); }

    // What the status bar and the label say is hovered.
    std::string Hovered() {
        if (status.texts.size() < 2 || status.texts.back().part != 1) return "(no text)";
        const std::string path = status.texts.back().text;
        EXPECT_STREQ(view->HoverText().Text(), path.substr(path.rfind('\\') + 1).c_str());
        return path;
    }

    RecordingStatus status;
};

TEST_F(KeyboardCommandsTest, ArrowsWalkTheColumnsParentsAndLargestChildren) {
    const struct {
        MapKey key;
        const char* hovered;
    } steps[] = {
        {MapKey::Down, "C:\\data"},  // nothing hovered: the root first
        {MapKey::Up, "C:\\data"},           {MapKey::Right, "C:\\data\\A"},
        {MapKey::Down, "C:\\data\\B"},      {MapKey::Down, "C:\\data\\C"},
        {MapKey::Down, "C:\\data\\C"},  // the column's end
        {MapKey::Up, "C:\\data\\B"},        {MapKey::Right, "C:\\data\\B\\B1"},
        {MapKey::Right, "C:\\data\\B\\B1"},  // no subfolders
        {MapKey::Up, "C:\\data\\A\\A2"},     // across to another parent
        {MapKey::Up, "C:\\data\\A\\A1"},    {MapKey::Up, "C:\\data\\A\\A1"},
        {MapKey::Down, "C:\\data\\A\\A2"},  {MapKey::Down, "C:\\data\\B\\B1"},
        {MapKey::Down, "C:\\data\\B\\B1"},  // C reaches no deeper
        {MapKey::Left, "C:\\data\\B"},      {MapKey::Left, "C:\\data"},
        {MapKey::Left, "C:\\data"},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << step++);
        status.texts.clear();
        KeyCommand(*view, s.key);
        EXPECT_EQ(Hovered(), s.hovered);
    }
    // The same figures as the pointer shows over it.
    status.texts.clear();
    KeyCommand(*view, MapKey::Right);
    ASSERT_EQ(status.texts.size(), 2u);
    EXPECT_EQ(status.texts[0].text, "Files=0     Directories=2    Size=3.81 mb ");
    // The label stands in the node's column, on its rows.
    EXPECT_EQ(view->LabelX(), InColumns(*view, 180));
    EXPECT_EQ(view->LabelY(), 60);
    // At 144 DPI the middle is half a wider column in.
    view->SetDpi(144);
    KeyCommand(*view, MapKey::Left);
    KeyCommand(*view, MapKey::Right);
    EXPECT_EQ(view->LabelX(), InColumns(*view, 270));
    EXPECT_EQ(view->LabelY(), 60);
}

TEST_F(KeyboardCommandsTest, ThePointersHoverIsWhereTheKeysStart) {
    OnHover(*view, InColumns(*view, 130), 150);  // over B
    KeyCommand(*view, MapKey::Down);
    EXPECT_EQ(Hovered(), "C:\\data\\C");
    OnHover(*view, InColumns(*view, 500), 10);  // the background: nothing hovered
    KeyCommand(*view, MapKey::Up);
    EXPECT_EQ(Hovered(), "C:\\data");
}

TEST_F(KeyboardCommandsTest, FitsActOnTheHoveredNodeAndHomeOnTheRoot) {
    KeyCommand(*view, MapKey::FitHovered);  // nothing hovered: nothing fitted
    EXPECT_EQ(surface.repaints, 0);

    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Right);
    KeyCommand(*view, MapKey::Right);  // A1
    KeyCommand(*view, MapKey::FitHovered);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 3e6));
    EXPECT_EQ(view->Top(), Node("A1")->position);
    EXPECT_EQ(Hovered(), "C:\\data\\A\\A1");

    KeyCommand(*view, MapKey::FitParent);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 4e6));
    EXPECT_EQ(Hovered(), "C:\\data\\A\\A1");

    KeyCommand(*view, MapKey::Down);  // A2 moves into the middle of the view
    KeyCommand(*view, MapKey::Home);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 1e7));
    EXPECT_EQ(view->Top(), 0.0);
    EXPECT_EQ(Hovered(), "C:\\data");
}

TEST_F(KeyboardCommandsTest, ZoomsAboutTheHoveredNodeAndPagesKeepItNamed) {
    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Right);
    KeyCommand(*view, MapKey::Down);  // B, rows 120..210
    const double anchor = view->Top() + 165 / view->Scale();
    KeyCommand(*view, MapKey::ZoomIn);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 1e7 * 1.5));
    EXPECT_EQ(view->RowOf(anchor), 165);
    EXPECT_EQ(Hovered(), "C:\\data\\B");

    const double top = view->Top();
    KeyCommand(*view, MapKey::PageDown);
    EXPECT_GT(view->Top(), top);
    EXPECT_EQ(Hovered(), "C:\\data\\B");
    KeyCommand(*view, MapKey::PageUp);
    EXPECT_LT(view->Top(), top);

    KeyCommand(*view, MapKey::ZoomOut);
    KeyCommand(*view, MapKey::ZoomOut);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 1e7));  // the whole tree, and no further

    // Ctrl+wheel: about the hovered node, not the pointer's row.
    ZoomAtHoveredCommand(*view, 120, 0);
    EXPECT_EQ(view->RowOf(anchor), 165);
}

TEST_F(KeyboardCommandsTest, AMoveBeyondTheViewScrollsTheNodeIntoIt) {
    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Right);                               // A
    for (int i = 0; i < 8; ++i) KeyCommand(*view, MapKey::ZoomIn);  // about A's middle
    const FolderNode* c = Node("C");
    ASSERT_GT(view->RowOf(c->position), view->Height());
    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Down);
    EXPECT_EQ(Hovered(), "C:\\data\\C");
    EXPECT_GE(view->RowOf(c->position + c->Size()), 0);
    EXPECT_LE(view->RowOf(c->position), view->Height());
    EXPECT_FALSE(view->IsFitted());
}

TEST_F(KeyboardCommandsTest, MenuKeySelectsTheHoveredFolderAtItsLabel) {
    NodeKind kind = NodeKind::Computer;
    TextString path;
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(SelectHovered(*view, &kind, &path, &x, &y));
    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Right);
    KeyCommand(*view, MapKey::Down);
    ASSERT_TRUE(SelectHovered(*view, &kind, &path, &x, &y));
    EXPECT_EQ(kind, NodeKind::Folder);
    EXPECT_STREQ(path.Text(), "C:\\data\\B");
    EXPECT_EQ(view->Selected(), Node("B"));
    EXPECT_EQ(x, view->LabelX());
    EXPECT_EQ(y, view->LabelY());
}

TEST_F(KeyboardCommandsTest, AChangedTreeForgetsTheHover) {
    KeyCommand(*view, MapKey::Down);
    KeyCommand(*view, MapKey::Right);  // A
    view->Select(Node("data"));
    ShowFilesCommand(*view);  // the root's children move
    EXPECT_EQ(view->Hovered(), nullptr);
    KeyCommand(*view, MapKey::Down);
    EXPECT_EQ(Hovered(), "C:\\data");

    view->TreeTaken();  // as a scan does
    EXPECT_EQ(view->Hovered(), nullptr);
}

}  // namespace
