/*
 * Checks the basic node: what each node class and each template starts as, how DisplayName picks
 * the last path part, that Size adds the two size figures, and that ChildAt returns null outside
 * its range. Children are made by copying a template into the parent's block, so the tests check
 * that templates own no path storage and that each child's path stays its own as the block grows
 * and moves. Grow builds deep subtrees with paths and figures for the Release and RemoveChildAt
 * tests, which check that whole subtrees are freed or moved and that only some fields are reset.
 */
#include "model/folder_node.h"

#include <gtest/gtest.h>

#include <string>

#include "model/node_array.h"

namespace {

TEST(FolderNodeTest, NewNodesOfEachClass) {
    FolderNode folder;
    FileNode file;
    ComputerNode computer;
    struct Case {
        const FolderNode* node;
        int kind;
        const char* name;
    };
    // The numbers are NodeKind's values as ints; only the computer node has a name of its own.
    const Case cases[] = {{&folder, 0, ""}, {&file, 2, ""}, {&computer, 1, "Computer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(static_cast<int>(c.node->Kind()), c.kind);
        EXPECT_EQ(c.node->Size(), 0.0);
        EXPECT_EQ(c.node->ChildCount(), 0);
        EXPECT_EQ(c.node->ChildAt(0), nullptr);
        EXPECT_EQ(c.node->children, nullptr);
        EXPECT_FALSE(c.node->filesShown);
        EXPECT_FALSE(c.node->seen);
        ASSERT_NE(c.node->DisplayName(), nullptr);
        EXPECT_STREQ(c.node->DisplayName(), c.name);
    }
    // The templates are byte-copied into children, so they must own no block.
    EXPECT_EQ(folderTemplate.path.Capacity(), 0u);
    EXPECT_EQ(fileTemplate.path.Capacity(), 0u);
    // Each template has the kind of the children it makes.
    EXPECT_EQ(folderTemplate.Kind(), NodeKind::Folder);
    EXPECT_EQ(fileTemplate.Kind(), NodeKind::File);
    EXPECT_EQ(computerTemplate.Kind(), NodeKind::Computer);
}

// A trailing separator stays part of the name, both separators split a path, and a root or single
// part is the whole text.
TEST(FolderNodeTest, DisplayNameIsTheLastPartTrailingSeparatorIncluded) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Windows\\System32", "System32"},
        {"C:", "C:"},
        {"a/b", "b"},
        {"C:\\", "C:\\"},
        {"D:\\data\\", "data\\"},
        {"D:\\data/sub", "sub"},
        {"\\\\server\\share", "share"},
        {"/", "/"},
        {"x", "x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FolderNode node;
        node.path.Assign(c.path);
        EXPECT_STREQ(node.DisplayName(), c.name);
    }
}

TEST(FolderNodeTest, SizeIsFilesAndFoldersButNotPosition) {
    FolderNode node;
    node.filesSize = 100.0;
    node.foldersSize = 5368709120.0;
    node.position = 7.0;
    // 100 + 5368709120 = 5368709220; position's 7 is left out, and the total is beyond 32 bits.
    EXPECT_EQ(node.Size(), 5368709220.0);
}

// -1, the count 2 and INT32_MIN all fall outside the range and give null.
TEST(FolderNodeTest, ChildAtIsNullOutsideTheChildren) {
    FolderNode node;
    node.AddChild(folderTemplate)->filesSize = 1.0;
    node.AddChild(fileTemplate)->filesSize = 2.0;
    ASSERT_EQ(node.ChildCount(), 2);
    EXPECT_EQ(node.ChildAt(-1), nullptr);
    EXPECT_EQ(node.ChildAt(2), nullptr);
    EXPECT_EQ(node.ChildAt(INT32_MIN), nullptr);
    ASSERT_NE(node.ChildAt(1), nullptr);
    EXPECT_EQ(node.ChildAt(1)->Kind(), NodeKind::File);
    EXPECT_EQ(node.ChildAt(1)->filesSize, 2.0);
}

TEST(FolderNodeTest, ChildrenFromTheTemplateHaveTheirOwnPaths) {
    FolderNode parent;
    // Enough children that the block is moved by growth several times.
    for (int i = 0; i < 100; ++i) {
        FolderNode* child = parent.AddChild(folderTemplate);
        // A child copied from the template has no storage of its own until Assign gives it some.
        EXPECT_EQ(child->path.Capacity(), 0u);
        EXPECT_STREQ(child->path.Text(), "");
        child->path.Assign(("C:\\d\\" + std::to_string(i)).c_str());
    }
    // Changing one child must leave the template and every other child untouched, even after the
    // block has moved.
    parent.ChildAt(0)->path.Append("-changed");

    EXPECT_EQ(folderTemplate.path.Capacity(), 0u);
    EXPECT_STREQ(folderTemplate.path.Text(), "");
    EXPECT_STREQ(parent.ChildAt(0)->path.Text(), "C:\\d\\0-changed");
    for (int i = 1; i < 100; ++i) {
        EXPECT_EQ(parent.ChildAt(i)->path.Text(), "C:\\d\\" + std::to_string(i));
    }
}

// Gives node `breadth` folder children down to `depth` levels, each with a path
// and figures, plus a file child at every level.
void Grow(FolderNode* node, int depth, int breadth) {
    node->path.Assign("C:\\some\\folder\\with\\a\\long\\enough\\name");
    node->fileCount = 3;
    node->filesSize = 30.0;
    node->foldersSize = 60.0;
    node->position = 9.0;
    // Depth 0 gives a leaf: path and figures but no children.
    if (depth == 0) return;
    for (int i = 0; i < breadth; ++i) {
        // The block may move on each add, so the child is fetched again.
        node->AddChild(folderTemplate);
        Grow(node->ChildAt(node->ChildCount() - 1), depth - 1, breadth);
    }
    // The file child comes last, so each inner node has breadth + 1 children; Grow with depth 2
    // and breadth 2 gives 3, as checked below.
    node->AddChild(fileTemplate)->path.Assign("C:\\file.txt");
}

TEST(FolderNodeTest, ReleaseFreesTheWholeSubtreeAndKeepsTheFlags) {
    // The leak checker of the host build finds any descendant left behind.
    FolderNode root;
    // Depth 5 and breadth 4 give 1364 folder descendants and 341 file children to free.
    Grow(&root, 5, 4);
    root.filesShown = true;
    root.seen = true;

    // Release clears children, path and figures but keeps filesShown, seen and the kind.
    root.Release();

    EXPECT_EQ(root.children, nullptr);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.path.Capacity(), 0u);
    EXPECT_STREQ(root.DisplayName(), "");
    EXPECT_EQ(root.fileCount, 0);
    EXPECT_EQ(root.filesSize, 0.0);
    EXPECT_EQ(root.foldersSize, 0.0);
    EXPECT_EQ(root.position, 0.0);
    EXPECT_TRUE(root.filesShown);
    EXPECT_TRUE(root.seen);
    EXPECT_EQ(root.Kind(), NodeKind::Folder);

    // A released node is blank again: it can be filled and released once more.
    Grow(&root, 2, 2);
    EXPECT_EQ(root.ChildCount(), 3);
}

TEST(FolderNodeTest, RemoveChildAtReleasesOneAndClosesTheGap) {
    FolderNode parent;
    for (int i = 0; i < 4; ++i) {
        parent.AddChild(folderTemplate);
        Grow(parent.ChildAt(i), 2, 2);
        // Set after Grow, so each child's filesSize is its index and marks where it ends up.
        parent.ChildAt(i)->filesSize = i;
    }
    // Removing index 1 leaves sizes 0, 2 and 3; -1 is out of range, and with three children left
    // index 3 is out of range too.
    parent.RemoveChildAt(1);
    parent.RemoveChildAt(-1);  // ignored
    parent.RemoveChildAt(3);   // past the end now: ignored

    ASSERT_EQ(parent.ChildCount(), 3);
    EXPECT_EQ(parent.ChildAt(0)->filesSize, 0.0);
    EXPECT_EQ(parent.ChildAt(1)->filesSize, 2.0);
    EXPECT_EQ(parent.ChildAt(2)->filesSize, 3.0);
    // Each child built with depth 2 and breadth 2 has 3 children, and the moved one still has
    // them.
    EXPECT_EQ(parent.ChildAt(1)->ChildCount(), 3);  // its subtree moved with it

    // Trimming cuts the block's capacity down to the 3 children in use.
    parent.TrimChildren();
    EXPECT_EQ(parent.children->Capacity(), 3);
}

}  // namespace
