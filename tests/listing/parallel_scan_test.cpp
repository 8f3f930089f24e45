// Scans on several listing threads against the scan on one, over a table of
// trees that make the threads meet: every node, figure and order the same,
// before the map's sort and after it, and the same totals.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "listing/linked_file_names.h"
#include "listing/listing_worker.h"
#include "listing/parallel_enumerate.h"
#include "listing/shared_linked_files.h"
#include "model/enumeration.h"
#include "model/layout.h"
#include "platform/folder_search.h"
#include "platform/thread.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"

#ifndef _WIN32
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Threads of the scans compared with the scan on one: fewer threads than
// top-level folders, more, and the default's most.
constexpr int kThreadCounts[] = {2, 3, 8};

// The stack a scan thread has: the scans below recurse as deep as the trees.
constexpr size_t kScanStackBytes = 1 << 20;

struct Scan {
    FolderNode root;
    ScanTotals totals;
    double size = -1.0;
    double runningTotal = 0.0;
};

struct ScanJob {
    Scan* scan;
    int threads;
};

// Enumerates on a thread with a scan thread's stack, as the program does.
void RunScan(void* argument) {
    const auto* job = static_cast<ScanJob*>(argument);
    StartNewDescent();
    job->scan->size = EnumerateInParallel(&job->scan->root, job->threads, &job->scan->runningTotal,
                                          &job->scan->totals);
}

using ListingSeam = void (*)(const char* path);

// seam: called before each folder is listed, as a slow listing.
void ScanWith(const std::string& path, int threads, Scan* scan, ListingSeam seam = nullptr) {
    scan->root.path.Assign(path.c_str());
    if (seam) scan->totals.control.seams.beforeListing = seam;
    ScanJob job{scan, threads};
    ThreadHandle* thread = StartThread(RunScan, &job, kScanStackBytes);
    ASSERT_NE(thread, nullptr);
    JoinThread(thread);
}

// The first difference between two trees, named by path.
testing::AssertionResult SameTree(const FolderNode& a, const FolderNode& b) {
    const char* where = a.path.Text();
    if (a.path.Compare(b.path) != 0) {
        return testing::AssertionFailure() << "path " << where << " against " << b.path.Text();
    }
    if (a.Kind() != b.Kind() || a.fileCount != b.fileCount || a.filesSize != b.filesSize ||
        a.foldersSize != b.foldersSize || a.position != b.position ||
        a.ChildCount() != b.ChildCount()) {
        return testing::AssertionFailure()
               << where << ": files " << a.fileCount << "/" << b.fileCount << ", bytes "
               << a.filesSize << "/" << b.filesSize << ", below " << a.foldersSize << "/"
               << b.foldersSize << ", at " << a.position << "/" << b.position << ", children "
               << a.ChildCount() << "/" << b.ChildCount();
    }
    for (int32_t i = 0; i < a.ChildCount(); ++i) {
        testing::AssertionResult inner = SameTree(*a.ChildAt(i), *b.ChildAt(i));
        if (!inner) return inner;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult SameScan(const Scan& serial, const Scan& parallel) {
    if (serial.size != parallel.size || serial.runningTotal != parallel.runningTotal ||
        serial.totals.totalFiles != parallel.totals.totalFiles ||
        serial.totals.totalFolders != parallel.totals.totalFolders) {
        return testing::AssertionFailure()
               << "size " << serial.size << "/" << parallel.size << ", files "
               << serial.totals.totalFiles << "/" << parallel.totals.totalFiles << ", folders "
               << serial.totals.totalFolders << "/" << parallel.totals.totalFolders;
    }
    return SameTree(serial.root, parallel.root);
}

// The largest files and the types, entry by entry.
testing::AssertionResult SameFiles(const ScanFiles& serial, const ScanFiles& parallel) {
    const std::vector<LargeFile> a = serial.largest.Sorted();
    const std::vector<LargeFile> b = parallel.largest.Sorted();
    if (a.size() != b.size()) {
        return testing::AssertionFailure() << "largest files " << a.size() << "/" << b.size();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].bytes != b[i].bytes || a[i].modified != b[i].modified ||
            a[i].path.Compare(b[i].path) != 0) {
            return testing::AssertionFailure()
                   << "largest file " << i << ": " << a[i].path.Text() << " " << a[i].bytes << "/"
                   << b[i].path.Text() << " " << b[i].bytes;
        }
    }
    const TypeSummary x = serial.types.Summary();
    const TypeSummary y = parallel.types.Summary();
    if (x.kept.size() != y.kept.size() || x.other.files != y.other.files ||
        x.other.bytes != y.other.bytes || x.otherTypes != y.otherTypes) {
        return testing::AssertionFailure() << "types " << x.kept.size() << "/" << y.kept.size();
    }
    for (size_t i = 0; i < x.kept.size(); ++i) {
        if (x.kept[i].extension != y.kept[i].extension || x.kept[i].files != y.kept[i].files ||
            x.kept[i].bytes != y.kept[i].bytes) {
            return testing::AssertionFailure()
                   << "type ." << x.kept[i].extension << " " << x.kept[i].files << " files "
                   << x.kept[i].bytes << " bytes/." << y.kept[i].extension << " " << y.kept[i].files
                   << " files " << y.kept[i].bytes << " bytes";
        }
    }
    return testing::AssertionSuccess();
}

// Scans the folder on one thread and on each count of threads: the same tree
// as enumerated, and again once sorted and laid out for the map. The seam
// slows the parallel scans' listings.
testing::AssertionResult ParallelScansMatch(const std::string& path, ListingSeam seam = nullptr) {
    Scan serial;
    ScanWith(path, 1, &serial);
    if (serial.totals.totalFolders == 0) return testing::AssertionFailure() << "nothing scanned";
    Scan sortedSerial;
    ScanWith(path, 1, &sortedSerial);
    sortedSerial.root.Walk(SortChildren, WalkOrder::ParentsFirst);
    for (int threads : kThreadCounts) {
        Scan parallel;
        ScanWith(path, threads, &parallel, seam);
        testing::AssertionResult same = SameScan(serial, parallel);
        if (same) same = SameFiles(serial.totals.files, parallel.totals.files);
        if (same) {
            parallel.root.Walk(SortChildren, WalkOrder::ParentsFirst);
            same = SameScan(sortedSerial, parallel);
        }
        if (!same) return same << " (" << threads << " threads)";
    }
    if (serial.totals.files.largest.Count() == 0) {
        return testing::AssertionFailure() << "no largest files kept";
    }
    // A scan that keeps no files keeps none on any thread, and the same tree.
    Scan bare;
    bare.totals.keepFiles = false;
    ScanWith(path, kThreadCounts[0], &bare);
    if (bare.totals.files.largest.Count() != 0 || bare.totals.files.types.TypeCount() != 0) {
        return testing::AssertionFailure() << "files kept by a scan told not to keep them";
    }
    return SameScan(serial, bare);
}

// The trees. Each is built below a fresh fixture root.

void AwkwardNames(FixtureTree* tree) {
    const std::string names[] = {"with space", "100% done", "caf\xE9", " lead", "%s%n", "a.b.c"};
    int size = 1;
    for (const std::string& top : names) {
        tree->AddFolder(top);
        tree->AddFile(top + "/" + names[size % 6] + ".txt", 10 * size);
        for (const std::string& inner : names) {
            tree->AddFolder(top + "/" + inner);
            tree->AddFile(top + "/" + inner + "/" + top, ++size);
        }
    }
}

void Generated(FixtureTree* tree) {
    TreeShape shape;
#ifdef _WIN32
    shape.folders = 600;  // Wine writes slowly
    shape.files = 4000;
#endif
    GeneratedTree(shape).WriteTo(tree);
}

// The folders a folder lists, in the listing's order.
std::vector<std::string> ListedFolders(const std::string& folder) {
    StartNewDescent();
    std::vector<std::string> names;
    FolderListing listing{TextString(folder.c_str())};
    while (listing.Next()) {
        if (listing.IsFolder() && !listing.IsSelfOrParent()) names.push_back(listing.Name());
    }
    return names;
}

// Files of several names. The scan on one thread meets each first at the
// bottom of a long chain in the first folder it lists; every other top-level
// folder holds a name of each directly, which the threads given those
// folders meet long before the chain's bottom is listed.
void HardLinks(FixtureTree* tree) {
    constexpr int kTop = 8;
    constexpr int kChain = 40;
    constexpr int kLinked = 10;
    for (int t = 0; t < kTop; ++t) tree->AddFolder("t" + std::to_string(t));
    const std::vector<std::string> order = ListedFolders(tree->Root());
    std::string bottom = order.front();
    for (int depth = 0; depth < kChain; ++depth) {
        bottom += "/c";
        tree->AddFolder(bottom);
    }
    for (int f = 0; f < kLinked; ++f) tree->AddFile(bottom + "/f" + std::to_string(f), 1000 + f);
    for (size_t t = 1; t < order.size(); ++t) {
        tree->AddFile(order[t] + "/own", 7 * t);
        for (int f = 0; f < kLinked; ++f) {
            const std::string name = "/f" + std::to_string(f);
            // A type of its own in each folder: the name that counts the
            // bytes decides the type that has them.
            tree->AddHardLink(bottom + name, order[t] + name + ".t" + std::to_string(t));
        }
    }
}

// One folder of 200,000 entries beside a small one: files, and a subfolder
// in every hundred, each with a file (folders are slow to remove here). Wine
// makes each new name slower than the one before in a folder this wide, so
// the Windows build takes 5,000 here, and its report test the 200,000.
void WideFolder(FixtureTree* tree) {
#ifdef _WIN32
    constexpr int kEntries = 5000;
#else
    constexpr int kEntries = 200000;
#endif
    tree->AddFolder("wide");
    tree->AddFolder("small");
    tree->AddFile("small/s", 5);
    for (int i = 0; i < kEntries; ++i) {
        const std::string name = "wide/e" + std::to_string(i);
        if (i % 100 == 0) {
            tree->AddFolder(name);
            tree->AddFile(name + "/f", static_cast<uint64_t>(i % 977));
        } else {
            tree->AddFile(name, static_cast<uint64_t>(i % 977));
        }
    }
}

// A chain of 500 folders (as deep as the fixture can make it under Wine),
// each with a file and a short side branch, so that threads share out
// folders deep in a descent; the deepest lie past the listing's path limit.
void DeepChain(FixtureTree* tree) {
    std::string path = "d";
    for (int depth = 0; depth < 500; ++depth) {
        try {
            tree->AddFolder(path);
            tree->AddFile(path + "/f", depth + 1);
            tree->AddFolder(path + "/s");
            tree->AddFile(path + "/s/g", 1000);
        } catch (const std::exception&) {
            break;  // the fixture's own calls stop at MAX_PATH under Wine
        }
        path += "/d";
    }
}

#ifndef _WIN32
// Links to files, to folders inside and outside the tree, to nothing and to
// the root: each a file of its own size, never followed.
void SymbolicLinks(FixtureTree* tree) {
    for (const char* top : {"a", "b", "c"}) {
        tree->AddFolder(top);
        tree->AddFolder(std::string(top) + "/in");
        tree->AddFile(std::string(top) + "/in/f", 100);
    }
    const struct {
        const char* target;
        const char* name;
    } links[] = {{"../in/f", "a/in/to-file"}, {"../../b", "a/to-folder"}, {"/usr", "b/in/out"},
                 {"missing", "c/dangling"},   {"..", "c/in/up"},          {"/", "c/root"}};
    for (const auto& link : links) {
        if (symlink(link.target, tree->Path(link.name).c_str()) != 0)
            throw std::runtime_error("ln");
    }
}
#endif

// The chain of HardLinks listed slowly, so that the threads given the other
// folders surely meet every linked file first.
void SlowChain(const char* path) {
    const size_t length = std::strlen(path);
    if (length >= 2 && path[length - 1] == 'c' &&
        (path[length - 2] == '/' || path[length - 2] == '\\')) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct TreeCase {
    const char* name;
    void (*build)(FixtureTree*);
    ListingSeam seam = nullptr;  // for the listing threads of the parallel scans
};

const TreeCase kTrees[] = {
    {"AwkwardNames", AwkwardNames},   {"Generated", Generated}, {"HardLinks", HardLinks, SlowChain},
    {"WideFolder", WideFolder},       {"DeepChain", DeepChain},
#ifndef _WIN32
    {"SymbolicLinks", SymbolicLinks},
#endif
};

class ParallelScanTest : public ModelTest, public testing::WithParamInterface<TreeCase> {};

TEST_P(ParallelScanTest, SameTreeAsOneThread) {
    FixtureTree tree;
    GetParam().build(&tree);
    EXPECT_TRUE(ParallelScansMatch(tree.Root(), GetParam().seam));
}

INSTANTIATE_TEST_SUITE_P(Trees, ParallelScanTest, testing::ValuesIn(kTrees),
                         [](const testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.name);
                         });

#ifndef _WIN32
// Root reads everything, so the scans run in a child process that has dropped
// to an unprivileged user; the child reports through its exit code.
TEST_F(ModelTest, ParallelScanOfUnreadableFoldersMatchesOneThread) {
    FixtureTree tree;
    for (const char* top : {"open", "locked", "mixed"}) {
        tree.AddFolder(top);
        tree.AddFolder(std::string(top) + "/inner");
        tree.AddFile(std::string(top) + "/inner/x", 30);
        tree.AddFile(std::string(top) + "/y", 4);
    }
    ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.Path("mixed/inner").c_str(), 0), 0);

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        if (access(tree.Path("locked").c_str(), R_OK) == 0) _exit(78);  // still privileged
        const bool same = ParallelScansMatch(tree.Root());
        Scan scan;
        ScanWith(tree.Root(), 2, &scan);
        _exit(!same ? 1 : scan.totals.totalFiles != 3 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the scanning process died";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop to an unprivileged user";
    if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "the unprivileged user can still read";
    // 1: the trees differ; 2: the unreadable folders' files were counted.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Folders that mounts show a second time: the root bound inside each of its
// folders, which a thread given one must know as an ancestor; and a folder
// bound at the bottom of a long chain in the folder listed first and again in
// the folder listed last, which counts where the scan on one thread meets it
// first, while another thread meets the other one first. Needs a mount
// namespace of its own.
TEST_F(ModelTest, ParallelScanOfBindMountsMatchesOneThread) {
    FixtureTree tree;
    tree.AddFolder("R");
    for (int t = 0; t < 8; ++t) {
        const std::string top = "R/t" + std::to_string(t);
        tree.AddFolder(top);
        tree.AddFile(top + "/f", 10 + t);
        tree.AddFolder(top + "/self");
    }
    const std::vector<std::string> order = ListedFolders(tree.Path("R"));
    std::string bottom = "R/" + order.front();
    for (int depth = 0; depth < 30; ++depth) {
        bottom += "/c";
        tree.AddFolder(bottom);
    }
    tree.AddFile(bottom + "/x", 300);
    const std::string again = "R/" + order.back() + "/again";
    tree.AddFolder(again);

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(tree.Path(bottom).c_str(), tree.Path(again).c_str(), nullptr, MS_BIND, nullptr) !=
                0) {
            _exit(77);
        }
        for (const std::string& top : order) {
            const std::string self = tree.Path("R/" + top + "/self");
            if (mount(tree.Path("R").c_str(), self.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                _exit(77);
            }
        }
        _exit(ParallelScansMatch(tree.Path("R")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the scanning process died";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot make a mount namespace and bind mounts";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// As a listing thread counts a name of a linked file: the bytes it adds,
// noting a name met later elsewhere.
double CountName(SharedLinkedFiles* files, std::vector<LaterSighting>* later,
                 const FileIdentity& file, FolderNode* folder, double size, const char* name = "",
                 uint32_t type = kNoLinkedType) {
    switch (files->Count(file, folder, size, type)) {
        case SharedLinkedFiles::Sight::First:
            return size;
        case SharedLinkedFiles::Sight::Later:
            later->push_back(LaterSighting{file, folder, size, LinkedName{TextString(name), 43}});
            break;
        case SharedLinkedFiles::Sight::AgainHere:
            break;
    }
    return 0.0;
}

// The threads meet a linked file in whatever order they run; the bytes end
// where the order of a scan on one thread puts them. Played here in the
// worst order: the last folder first.
TEST_F(ModelTest, LinkedFileBytesSettleInTheOneThreadOrder) {
    FolderNode root;
    for (const char* name : {"a", "b", "c"}) {
        FolderNode* child = root.AddChild(folderTemplate);
        child->path.Assign(name);
        child->AddChild(folderTemplate)->path.Assign("inner");
    }
    root.TrimChildren();
    FolderNode* a = root.ChildAt(0);
    FolderNode* aInner = a->ChildAt(0);
    FolderNode* c = root.ChildAt(2);
    FolderNode* cInner = c->ChildAt(0);

    SharedLinkedFiles files;
    std::vector<LaterSighting> later;
    const FileIdentity file{3, 77};
    const FileIdentity other{3, 78};
    // Met first in c/inner and c, then in a/inner, then in a (first in order).
    EXPECT_EQ(CountName(&files, &later, file, cInner, 500.0), 500.0);
    EXPECT_EQ(CountName(&files, &later, file, c, 500.0), 0.0);
    EXPECT_EQ(CountName(&files, &later, file, aInner, 500.0), 0.0);
    EXPECT_EQ(CountName(&files, &later, file, a, 500.0), 0.0);
    // A second name in the folder that counted it is nothing to settle.
    EXPECT_EQ(CountName(&files, &later, other, cInner, 9.0), 9.0);
    EXPECT_EQ(CountName(&files, &later, other, cInner, 9.0), 0.0);
    // A file past 32 bits of bytes, met first in c.
    const FileIdentity huge{4, 77};
    const double hugeSize = 1099511627776.0 + 3;
    EXPECT_EQ(CountName(&files, &later, huge, c, hugeSize), hugeSize);
    EXPECT_EQ(CountName(&files, &later, huge, aInner, hugeSize), 0.0);
    EXPECT_EQ(later.size(), 4u);
    cInner->filesSize = 509.0;
    c->filesSize = hugeSize;

    const std::vector<Recount> recounts = files.Settle(&root, &later);
    // A folder's own files come before its subfolders'.
    EXPECT_EQ(a->filesSize, 500.0);
    EXPECT_EQ(aInner->filesSize, hugeSize);
    EXPECT_EQ(c->filesSize, 0.0);
    EXPECT_EQ(cInner->filesSize, 9.0);
    ASSERT_EQ(recounts.size(), 2u);
    EXPECT_EQ(recounts[1].firstSize, hugeSize);
    EXPECT_EQ(recounts[1].folder, aInner);
    EXPECT_EQ(recounts[0].folder, a);
    EXPECT_EQ(recounts[0].firstSize, 500.0);
    EXPECT_EQ(recounts[0].counting, 2u);  // the sighting in a
}

// The name that ends up counting a linked file's bytes is the one the largest
// files list and whose type has the bytes; every other name still counts as a
// file of its type. Same worst order as above, each name of its own type; the
// first name counted in its thread as any file, and taken over at the end.
TEST_F(ModelTest, LinkedFileNamesSettleWithTheirBytes) {
    FolderNode root;
    for (const char* name : {"a", "c"}) {
        FolderNode* child = root.AddChild(folderTemplate);
        child->path.Assign(name);
    }
    root.TrimChildren();
    FolderNode* a = root.ChildAt(0);
    FolderNode* c = root.ChildAt(1);
    const auto pathOf = [](const FolderNode* folder, const char* name) {
        TextString path;
        JoinChildPath(&path, folder->path, name);
        return path;
    };

    SharedLinkedFiles linked;
    std::vector<LaterSighting> later;
    ScanFiles thread;
    std::vector<LinkedPath> largestLinked;
    const FileIdentity file{3, 77};
    const FileTypes::Key firstType = thread.types.Add("late.c1", 500);
    EXPECT_EQ(CountName(&linked, &later, file, c, 500.0, "late.c1", LinkedTypeKey(1, firstType)),
              500.0);
    ASSERT_TRUE(thread.largest.Add(500, 42, c->path, "late.c1"));
    largestLinked.push_back(LinkedPath{file, pathOf(c, "late.c1")});
    c->filesSize = 500.0;
    for (const auto& s : {std::make_pair(c, "late.c2"), std::make_pair(a, "first.a1"),
                          std::make_pair(a, "first.a2")}) {
        thread.types.Add(s.second, 0);
        EXPECT_EQ(CountName(&linked, &later, file, s.first, 500.0, s.second), 0.0) << s.second;
    }
    ASSERT_EQ(later.size(), 2u);  // the second name in c is not one
    const std::vector<Recount> recounts = linked.Settle(&root, &later);
    ScanFiles files;
    files.Merge(thread);
    ScanFiles otherThread;
    const std::vector<LinkedPath> noPaths;
    SettleLinkedNames(
        recounts, later,
        {ThreadFiles{&otherThread.types, &noPaths}, ThreadFiles{&thread.types, &largestLinked}},
        &files);

    EXPECT_EQ(a->filesSize, 500.0);
    EXPECT_EQ(c->filesSize, 0.0);
    const std::vector<LargeFile> largest = files.largest.Sorted();
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_STREQ(largest[0].path.Text(), pathOf(a, "first.a1").Text());
    EXPECT_EQ(largest[0].bytes, 500u);
    EXPECT_EQ(largest[0].modified, 43);
    const TypeSummary types = files.types.Summary();
    ASSERT_EQ(types.kept.size(), 4u);
    EXPECT_EQ(types.kept[0].extension, "a1");
    EXPECT_EQ(types.kept[0].bytes, 500u);
    for (size_t i = 0; i < types.kept.size(); ++i) {
        EXPECT_EQ(types.kept[i].files, 1) << types.kept[i].extension;
        if (i > 0) {
            EXPECT_EQ(types.kept[i].bytes, 0u) << types.kept[i].extension;
        }
    }
}

// A cancel at any moment stops every thread and leaves what a cancel on one
// thread leaves: each folder listed whole or not at all, the totals those of
// the folders listed, sums that settle into a map.
struct PartialCheck {
    int listedFiles = 0;
    int folders = 0;
};

testing::AssertionResult WholeOrBlank(const FolderNode& partial, const FolderNode& whole,
                                      PartialCheck* check) {
    const bool blank = partial.fileCount == 0 && partial.filesSize == 0.0 &&
                       partial.ChildCount() == 0 && partial.foldersSize == 0.0;
    if (!blank && (partial.fileCount != whole.fileCount || partial.filesSize != whole.filesSize ||
                   partial.ChildCount() != whole.ChildCount())) {
        return testing::AssertionFailure() << partial.path.Text() << " is listed in part";
    }
    check->listedFiles += partial.fileCount;
    check->folders += partial.ChildCount();
    for (int32_t i = 0; i < partial.ChildCount(); ++i) {
        testing::AssertionResult inner =
            WholeOrBlank(*partial.ChildAt(i), *whole.ChildAt(i), check);
        if (!inner) return inner;
    }
    return testing::AssertionSuccess();
}

struct CancelJob {
    ScanJob scan;
    std::chrono::steady_clock::time_point ended;
};

TEST_F(ModelTest, CancelledParallelScanLeavesWholeFoldersOnly) {
    FixtureTree tree;
    Generated(&tree);
    tree.AddFolder("wide");
    for (int i = 0; i < 5000; ++i) tree.AddFile("wide/w" + std::to_string(i), 3);
    Scan whole;
    ScanWith(tree.Root(), 1, &whole);
    std::mt19937 random(20261213);
    double slowest = 0.0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Scan partial;
        partial.root.path.Assign(tree.Root().c_str());
        CancelJob job{{&partial, 4}, {}};
        ThreadHandle* thread = StartThread(
            [](void* j) {
                auto* cancel = static_cast<CancelJob*>(j);
                RunScan(&cancel->scan);
                cancel->ended = std::chrono::steady_clock::now();
            },
            &job, kScanStackBytes);
        ASSERT_NE(thread, nullptr);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        const auto raised = std::chrono::steady_clock::now();
        partial.totals.control.Cancel();
        JoinThread(thread);
        slowest = std::max(slowest, std::chrono::duration<double>(job.ended - raised).count());

        PartialCheck check;
        EXPECT_TRUE(WholeOrBlank(partial.root, whole.root, &check));
        EXPECT_EQ(partial.totals.totalFiles, check.listedFiles);
        EXPECT_EQ(partial.totals.totalFolders, check.folders);
        EXPECT_TRUE(ChildrenTile(partial.root, true));
        partial.root.Walk(SortChildren, WalkOrder::ParentsFirst);
        EXPECT_TRUE(ChildrenTile(partial.root, true));
    }
    std::printf("slowest stop after a cancel: %.1f ms\n", slowest * 1000.0);
}

// Offered the tree at every progress report; at each lend checks that the
// tree is whole (every folder's size what was found below it), lays it out as
// the map does, and that nothing in it changes while it is lent.
class CheckingLender : public TreeLender {
public:
    explicit CheckingLender(FolderNode* root) : root(root) {}

    bool LendDue() override { return true; }
    void Lend() override {
        ++lends;
        if (!failure.empty()) return;
        if (const std::string wrong = Unsummed(*root); !wrong.empty())
            failure = "unsummed " + wrong;
        if (root->Size() < lastSize) failure = "the root shrank";
        lastSize = root->Size();
        LayOutSubtree(root);
        const std::string before = Fingerprint(*root);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Fingerprint(*root) != before) failure = "the tree changed while lent";
    }

    int lends = 0;
    std::string failure;

private:
    // The first folder whose foldersSize is not its children's sizes.
    static std::string Unsummed(const FolderNode& node) {
        double folders = 0.0;
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            if (std::string inner = Unsummed(*child); !inner.empty()) return inner;
            folders += child->Size();
        }
        return folders == node.foldersSize ? "" : node.path.Text();
    }
    // Every path, figure, position and children block, in walk order.
    static std::string Fingerprint(const FolderNode& node) {
        char line[96];
        std::snprintf(line, sizeof line, "|%d %.17g %.17g %.17g %p %d", node.fileCount,
                      node.filesSize, node.foldersSize, node.position,
                      static_cast<const void*>(node.children), node.ChildCount());
        std::string text = std::string(node.path.Text()) + line;
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            text += Fingerprint(*child);
        }
        return text;
    }

    FolderNode* root;
    double lastSize = 0.0;
};

struct LentScanJob {
    Scan* scan;
    CheckingLender* lender;
    int threads;
};

TEST_F(ModelTest, LentTreeIsSummedAndHoldsStillAndTheScanEndsAsWithoutLends) {
    FixtureTree tree;
    TreeShape shape;
    shape.folders = 600;
    shape.files = 3000;
    shape.largeFiles = 0;
    GeneratedTree(shape).WriteTo(&tree);

    // Slowed at every fourth folder, so that the scan lends its tree many
    // times while the threads also list between the waits.
    std::atomic<int> listed{0};
    const auto slow = [&listed](const char*) {
        if (++listed % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(8));
    };
    // Several threads stop at a pause; one thread offers the tree itself
    // between folders.
    for (const int threads : {3, 1}) {
        SCOPED_TRACE(threads);
        Scan plain;
        ScanWith(tree.Root(), threads, &plain);
        Scan lent;
        lent.root.path.Assign(tree.Root().c_str());
        lent.totals.control.seams.beforeListing = slow;
        CheckingLender lender(&lent.root);
        LentScanJob job{&lent, &lender, threads};
        ThreadHandle* thread = StartThread(
            [](void* argument) {
                const auto* job = static_cast<LentScanJob*>(argument);
                StartNewDescent();
                job->scan->size =
                    EnumerateInParallel(&job->scan->root, job->threads, &job->scan->runningTotal,
                                        &job->scan->totals, job->lender);
            },
            &job, kScanStackBytes);
        ASSERT_NE(thread, nullptr);
        JoinThread(thread);

        EXPECT_GE(lender.lends, 2);
        EXPECT_EQ(lender.failure, "");
        EXPECT_TRUE(SameScan(plain, lent));
    }
}

}  // namespace
