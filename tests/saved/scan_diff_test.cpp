// Comparing two scans folder by folder, and the largest folders of one.
#include "saved/scan_diff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/largest_folders.h"
#include "tests/model/memory_tree.h"

namespace {

// root 186 = own 10 + a 150 (own 100, b 50) + c 20 + d 6 (own 5, e 1)
const std::vector<TreeRow> kBefore = {{0, "", 1, 10},  {1, "a", 1, 100}, {2, "b", 1, 50},
                                      {1, "c", 1, 20}, {1, "d", 1, 5},   {2, "e", 1, 1}};

// Strips the root's path and the separator after it, so "C:\r\a\b" under root "C:\r" (4
// characters) becomes "a\b". A node whose path is no longer than the root's is named ".", which
// lets roots at different paths compare equal.
std::string Relative(const FolderNode& node, const FolderNode& root) {
    const std::string path = node.path.Text();
    return path.size() > root.path.Length() ? path.substr(root.path.Length() + 1) : ".";
}

// "before after change path", "-" for a missing side.
std::string Describe(const FolderChange& folder, const FolderNode& before,
                     const FolderNode& after) {
    // snprintf writes at most 256 bytes and cuts longer lines short. Every line in the cases here
    // is far shorter than that.
    char text[256];
    const auto size = [](const FolderNode* node) {
        return node ? std::to_string(static_cast<long long>(node->Size())) : std::string("-");
    };
    // A gone folder has no after side, so its name comes from the before tree. The name must be
    // taken relative to the root of the same tree it belongs to.
    const std::string path =
        folder.after ? Relative(*folder.after, after) : Relative(*folder.before, before);
    // "%+.0f" always prints a sign and no decimals, giving "+100" or "-6".
    snprintf(text, sizeof text, "%s %s %+.0f %s", size(folder.before).c_str(),
             size(folder.after).c_str(), folder.change, path.c_str());
    return text;
}

// Each case diffs the fixed kBefore tree against its own after tree. It checks the totals and the
// listed changes as text, in order. In the growth case, b going from 50 to 150 also raises a from
// 150 to 250 and the root from 186 to 286, so three entries of +100 are listed.
TEST(ScanDiffTest, NamesEveryChangeWithItsParents) {
    const struct {
        const char* what;
        std::string afterRoot;
        std::vector<TreeRow> after;
        size_t count;
        double grew, shrank;
        int64_t added, gone;
        std::vector<std::string> listed;
    } cases[] = {
        {"nothing changed", "C:\\r", kBefore, 20, 0, 0, 0, 0, {}},
        {"growth deep down lists the folder after its parents",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "a", 1, 100},
          {2, "b", 1, 150},
          {1, "c", 1, 20},
          {1, "d", 1, 5},
          {2, "e", 1, 1}},
         20,
         100,
         0,
         0,
         0,
         {"186 286 +100 .", "150 250 +100 a", "50 150 +100 a\\b"}},
        {"only the largest changes when asked for fewer",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "a", 1, 100},
          {2, "b", 1, 150},
          {1, "c", 1, 21},
          {1, "d", 1, 5},
          {2, "e", 1, 1}},
         2,
         101,
         0,
         0,
         0,
         {"186 287 +101 .", "150 250 +100 a"}},
        {"siblings are matched by name, not by their order",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "c", 1, 500},
          {1, "a", 1, 100},
          {2, "b", 1, 50},
          {1, "d", 1, 5},
          {2, "e", 1, 1}},
         20,
         480,
         0,
         0,
         0,
         {"186 666 +480 .", "20 500 +480 c"}},
        {"a new subtree counts each of its folders",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "a", 1, 100},
          {2, "b", 1, 50},
          {1, "c", 1, 20},
          {1, "d", 1, 5},
          {2, "e", 1, 1},
          {1, "n", 1, 7},
          {2, "m", 1, 3}},
         20,
         10,
         0,
         2,
         0,
         {"186 196 +10 .", "- 10 +10 n", "- 3 +3 n\\m"}},
        {"a gone subtree counts each of its folders",
         "C:\\r",
         {{0, "", 1, 10}, {1, "a", 1, 100}, {2, "b", 1, 50}, {1, "c", 1, 20}},
         20,
         0,
         6,
         0,
         2,
         {"186 180 -6 .", "6 - -6 d", "1 - -1 d\\e"}},
        {"growth and shrinkage that cancel leave the root out",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "a", 1, 120},
          {2, "b", 1, 50},
          {1, "c", 1, 0},
          {1, "d", 1, 5},
          {2, "e", 1, 1}},
         20,
         20,
         20,
         0,
         0,
         {"150 170 +20 a", "20 0 -20 c"}},
        {"a renamed folder is one gone and one new",
         "C:\\r",
         {{0, "", 1, 10},
          {1, "a", 1, 100},
          {2, "b", 1, 50},
          {1, "c2", 1, 20},
          {1, "d", 1, 5},
          {2, "e", 1, 1}},
         20,
         20,
         20,
         1,
         1,
         {"20 - -20 c", "- 20 +20 c2"}},
        {"roots at different paths are the same folder",
         "D:\\copy of r",
         {{0, "", 1, 10},
          {1, "a", 1, 100},
          {2, "b", 1, 50},
          {1, "c", 1, 20},
          {1, "d", 1, 6},
          {2, "e", 1, 1}},
         20,
         1,
         0,
         0,
         0,
         {"186 187 +1 .", "6 7 +1 d"}},
    };
    // Fresh trees for each case keep one case's results out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderNode before;
        FolderNode after;
        BuildTree(&before, "C:\\r", kBefore);
        BuildTree(&after, c.afterRoot, c.after);

        // c.count caps diff.largest. With 2, the root (+101) and a (+100) are kept; b (+100) and c
        // (+1) are dropped.
        const ScanDiff diff = DiffScans(before, after, c.count);

        EXPECT_EQ(diff.grew, c.grew);
        EXPECT_EQ(diff.shrank, c.shrank);
        // grew and shrank count each byte once, not once per ancestor. In the growth case three
        // folders grow by 100, yet grew is 100. Their difference must equal the change in root
        // size.
        EXPECT_EQ(diff.grew - diff.shrank, after.Size() - before.Size());
        EXPECT_EQ(diff.newFolders, c.added);
        EXPECT_EQ(diff.goneFolders, c.gone);
        // The cancelling case shows the root is left out when its size is unchanged. There a grows
        // by 20, c shrinks by 20, and grew and shrank are both 20.
        std::vector<std::string> listed;
        for (const FolderChange& folder : diff.largest) {
            listed.push_back(Describe(folder, before, after));
        }
        EXPECT_EQ(listed, c.listed);
    }
}

// "before|after" for each folder visited, "-" for a missing side.
class RecordingMatch : public FolderMatchVisitor {
public:
    // Only references to the roots are held, so both trees must outlive the visitor.
    RecordingMatch(const FolderNode& beforeRoot, const FolderNode& afterRoot)
        : beforeRoot(beforeRoot), afterRoot(afterRoot) {}
    // A null side means the folder exists only in the other tree. It is recorded as "-".
    void Visit(const FolderNode* before, const FolderNode* after) override {
        visits.push_back((before ? Relative(*before, beforeRoot) : "-") + "|" +
                         (after ? Relative(*after, afterRoot) : "-"));
    }
    const FolderNode& beforeRoot;
    const FolderNode& afterRoot;
    std::vector<std::string> visits;
};

// Pairs follow the before tree's walk order, not the after tree's order of c, n, a. Folders found
// only in the after tree come last. The roots pair as ".|." although their paths differ.
TEST(MatchFoldersTest, PairsByNamesBelowTheRootsInWalkOrder) {
    FolderNode before;
    FolderNode after;
    BuildTree(&before, "C:\\r", kBefore);
    // Another root path; c and a in the other order; d gone with e; n new with m.
    BuildTree(&after, "D:\\elsewhere\\r",
              {{0, "", 1, 10},
               {1, "c", 1, 20},
               {1, "n", 1, 3},
               {2, "m", 1, 1},
               {1, "a", 1, 100},
               {2, "b", 1, 50}});
    RecordingMatch match(before, after);
    // MatchFolders calls Visit once for each pair, filling match.visits in the order checked
    // below.
    MatchFolders(before, after, &match);
    EXPECT_EQ(match.visits, (std::vector<std::string>{".|.", "a|a", "a\\b|a\\b", "c|c", "d|-",
                                                      "d\\e|-", "-|n", "-|n\\m"}));
}

// d owns 0 bytes but holds e's 6, so d, e and f all tie at 6. Ties come out in walk order: d, then
// d\e, then f.
TEST(LargestFoldersTest, LargestFirstThenInWalkOrder) {
    FolderNode root;
    // d and its only child e are both 6 bytes, and f ties with them too.
    BuildTree(&root, "C:\\r",
              {{0, "", 1, 10},
               {1, "a", 1, 100},
               {2, "b", 1, 50},
               {1, "d", 0, 0},
               {2, "e", 1, 6},
               {1, "f", 1, 6}});
    // A count of 100 exceeds the five non-root folders, so all of them are returned.
    const struct {
        size_t count;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"a"}},
        {3, {"a", "a\\b", "d"}},
        {100, {"a", "a\\b", "d", "d\\e", "f"}},  // never the root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> names;
        // The returned pointers point into root's own tree, so Relative can name each one against
        // root.
        for (const FolderNode* folder : LargestFolders(root, c.count)) {
            names.push_back(Relative(*folder, root));
        }
        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
