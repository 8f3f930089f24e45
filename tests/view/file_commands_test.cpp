// A file shown in the map from the largest-files list, and a shell change
// applied to the map: what the view held into the tree must not outlive the
// reordering.
#include "view/file_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"
#include "view_test_support.h"

namespace {

int changes = 0;
void CountChange() { ++changes; }

// A real scan of a.bin (300 bytes) in a and b.bin (200 bytes) in b.
class FileCommandsTest : public ViewTest {
protected:
    void SetUp() override {
        tree.AddFolder("a");
        tree.AddFolder("b");
        tree.AddFile("a/x.bin", 300);
        tree.AddFile("b/y.bin", 200);
        UseHeight300();
        document.StartScan(tree.Root().c_str());
        for (int i = 0; i < 500 && document.ScansRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(document.ScansRunning());
        document.OnScanCompleted();
        ASSERT_TRUE(document.IsComplete());
        changes = 0;
        SetFilesChangedListener(CountChange);
    }
    void TearDown() override { SetFilesChangedListener(nullptr); }

    TextString PathOf(const char* relative) const {
        return TextString(ScanPathOf(relative).c_str());
    }
    std::string ScanPathOf(const std::string& relative) const {
        std::string tail = relative;
        for (char& c : tail) c = c == '/' ? '\\' : c;
        return tree.Root() + "\\" + tail;
    }

    FixtureTree tree;
};

TEST_F(FileCommandsTest, RevealFitsTheFolderAndNamesTheFile) {
    RecordingStatus status;
    ScopedStatusSink sink(&status);
    ASSERT_TRUE(RevealFile(*view, PathOf("b/y.bin")));
    FolderNode* b = document.Root()->ChildAt(1);
    ASSERT_STREQ(b->path.Text(), ScanPathOf("b").c_str());
    EXPECT_TRUE(b->filesShown);
    EXPECT_DOUBLE_EQ(view->Top(), b->position);
    EXPECT_NE(view->LabelX(), ZoomView::kNoLabel);
    ASSERT_FALSE(status.texts.empty());
    EXPECT_EQ(status.texts.back().text, ScanPathOf("b/y.bin"));

    // A file gone since the scan: its folder still fits, nothing is named.
    EXPECT_FALSE(RevealFile(*view, PathOf("a/gone.bin")));
    EXPECT_FALSE(RevealFile(*view, TextString("elsewhere\\x.bin")));
}

TEST_F(FileCommandsTest, ShellChangeReordersAndForgetsHeldNodes) {
    const TextString y = PathOf("b/y.bin");
    const std::vector<ListedFile> unchanged = ListFilesBeside(y);
    EXPECT_FALSE(ApplyShellChange(*view, y, unchanged));
    EXPECT_EQ(changes, 0);

    // b grows past a, so the two trade places.
    FolderNode* b = document.Root()->ChildAt(1);
    view->Select(b);
    view->HoverFromPointer(b);
    tree.AddFile("b/y.bin", 900);
    ASSERT_TRUE(ApplyShellChange(*view, y, unchanged));
    EXPECT_EQ(changes, 1);
    EXPECT_STREQ(document.Root()->ChildAt(0)->path.Text(), ScanPathOf("b").c_str());
    EXPECT_EQ(document.Root()->Size(), 1200.0);
    // The slot b had now holds a: nothing may act on it as b.
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(view->Hovered(), nullptr);
}

}  // namespace
