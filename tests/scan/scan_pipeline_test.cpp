// The steps every scan takes after its source: what FinishTree does to the
// tree and the totals, and when RunScanPipeline calls back.

#include "scan/scan_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/memory_tree.h"
#include "tests/model/model_test_support.h"

namespace {

// A tree built in memory: the small folder comes before the large one, and
// a cancelled source leaves the root's sum short of its children's, as a
// scan stopped inside a child does.
class MemorySource final : public TreeSource {
public:
    MemorySource(bool gives, bool ordered, bool cancelled)
        : gives(gives), ordered(ordered), cancelled(cancelled) {}

    bool Fill(FolderNode* root, ScanTotals* totals) override {
        totals->linkedFiles.FirstSight(kLinked);
        if (!gives) return false;
        BuildTree(root, "R", {{0, "", 0, 0.0}, {1, "small", 1, 10.0}, {1, "large", 1, 90.0}});
        if (cancelled) {
            root->foldersSize = 10.0;
            totals->control.Cancel();
        }
        return true;
    }
    bool Ordered() const override { return ordered; }

    static constexpr FileIdentity kLinked{7, 42};

private:
    bool gives;
    bool ordered;
    bool cancelled;
};

std::vector<std::string> ChildNames(const FolderNode& node) {
    std::vector<std::string> names;
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        names.push_back(child->DisplayName());
    }
    return names;
}

struct PipelineCase {
    const char* name;
    bool ordered;
    bool cancelled;
    std::vector<std::string> children;  // in the finished tree's order
};

class ScanPipelineTest : public ModelTest {};

TEST_F(ScanPipelineTest, FinishesTheTreeTheSourceGives) {
    const PipelineCase cases[] = {
        {"sorted for the map", false, false, {"large", "small"}},
        {"left in the source's order", true, false, {"small", "large"}},
        {"cancelled: sums settled", false, true, {"large", "small"}},
    };
    for (const PipelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        FolderNode root;
        ScanTotals totals;
        MemorySource source(true, c.ordered, c.cancelled);
        std::vector<std::string> whenFilled;
        ASSERT_TRUE(
            RunScanPipeline(source, &root, &totals, [&] { whenFilled = ChildNames(root); }));
        // The callback sees the tree before the sort moves its records.
        EXPECT_EQ(whenFilled, (std::vector<std::string>{"small", "large"}));
        EXPECT_EQ(ChildNames(root), c.children);
        EXPECT_EQ(root.Size(), 100.0);
        EXPECT_TRUE(ChildrenTile(root, true));
        // The linked files are the scan's own: the next scan meets them anew.
        EXPECT_TRUE(totals.linkedFiles.FirstSight(MemorySource::kLinked));
    }
}

TEST_F(ScanPipelineTest, NoTreeNoCallback) {
    FolderNode root;
    ScanTotals totals;
    MemorySource source(false, false, false);
    bool called = false;
    EXPECT_FALSE(RunScanPipeline(source, &root, &totals, [&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(root.ChildCount(), 0);
}

}  // namespace
