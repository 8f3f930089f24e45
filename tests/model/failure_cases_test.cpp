// Scans of trees that fight back: folders that vanish or cannot be read,
// awkward names, huge files, long paths, deep trees and link cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/folder_listing.h"
#include "foundation/log_output.h"
#include "foundation/path_ops.h"
#include "model/enumeration.h"
#include "model/folder_files.h"
#include "model_test_support.h"
#include "platform/thread.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"

#ifndef _WIN32
#include <dirent.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The longest folder path whose search pattern ("path\*") fits.
constexpr size_t kLongestListedPath = FolderListing::kPatternBytes - 3;

// The run log's lines, as a scan writes them.
class RecordingLog : public LogSink {
public:
    RecordingLog() { SetLogSink(this); }
    ~RecordingLog() override { SetLogSink(nullptr); }
    void AddLogLine(std::time_t, LogKind kind, const char* text) override {
        std::lock_guard<std::mutex> guard(lock);
        lines.emplace_back(text);
        kinds.push_back(kind);
    }

    std::mutex lock;
    std::vector<std::string> lines;
    std::vector<LogKind> kinds;
};

class FailureCasesTest : public ModelTest {
protected:
    FixtureTree tree;
    FolderNode root;
    ScanTotals totals;
};

TEST_F(FailureCasesTest, FolderDeletedBetweenListingAndDescent) {
    for (const char* name : {"s0", "s1", "s2"}) {
        tree.AddFolder(name);
        tree.AddFile(std::string(name) + "/data.bin", 100);
    }
    root.path.Assign(tree.Root().c_str());
    // The first line is the first sibling's: the second one is listed but not
    // yet entered then.
    std::string removed;
    RecordingScan status;
    status.onProgress = [&](size_t index, const ScanProgress&) {
        if (index != 0) return;
        removed = root.ChildAt(1)->DisplayName();
        tree.Remove(removed);
    };
    totals.control.reports.SetObserver(&status);
    RecordingLog log;

    double runningTotal = 0.0;
    EXPECT_EQ(Enumerate(root, &runningTotal, &totals), 200.0);

    ASSERT_EQ(root.ChildCount(), 3);
    const FolderNode* gone = root.ChildAt(1);
    EXPECT_STREQ(gone->DisplayName(), removed.c_str());
    // The log names the folder and why it has nothing in it.
    EXPECT_EQ(log.lines, std::vector<std::string>{"Cannot list " + std::string(gone->path.Text()) +
                                                  ": it vanished during the scan"});
    EXPECT_EQ(gone->Size(), 0.0);
    EXPECT_EQ(gone->fileCount, 0);
    EXPECT_EQ(gone->children, nullptr);
    EXPECT_EQ(root.ChildAt(2)->Size(), 100.0);  // the scan went on
    EXPECT_EQ(totals.totalFolders, 3);
    EXPECT_EQ(totals.totalFiles, 2);
    EXPECT_EQ(runningTotal, 200.0);
    EXPECT_EQ(status.progress.size(), 4u);
}

#ifndef _WIN32
// Root reads everything, so the scan runs in a child process that has dropped
// to an unprivileged user; the child reports through its exit code.
TEST_F(FailureCasesTest, UnreadableFolderCountsWithZeroSizes) {
    tree.AddFolder("open");
    tree.AddFile("open/a.bin", 10);
    tree.AddFolder("locked");
    tree.AddFile("locked/secret.bin", 1000);
    tree.AddFolder("locked/inner");
    ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0), 0);

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        if (access(tree.Path("locked").c_str(), R_OK) == 0) _exit(78);  // still privileged
        FolderNode scanned;
        ScanTotals counts;
        scanned.path.Assign(tree.Root().c_str());
        RecordingLog log;
        ScanAndSort(&scanned, &counts);
        const FolderNode* locked = ChildNamed(scanned, "locked");
        const FolderNode* open = ChildNamed(scanned, "open");
        int failed = 0;
        if (locked == nullptr || open == nullptr) _exit(1);
        if (locked->Size() != 0.0 || locked->fileCount != 0) failed |= 2;
        if (locked->children != nullptr) failed |= 4;
        if (counts.totalFolders != 2) failed |= 8;
        if (counts.totalFiles != 1 || open->Size() != 10.0) failed |= 16;
        if (scanned.Size() != 10.0 || !ChildrenTile(scanned, true)) failed |= 32;
        const std::vector<std::string> denied{"Cannot list " + std::string(locked->path.Text()) +
                                              ": access denied"};
        if (log.lines != denied) failed |= 64;
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the scanning process died";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop to an unprivileged user";
    if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "the unprivileged user can still read";
    // Bits: 1 nodes missing, 2 locked has sizes, 4 locked has children,
    // 8 folder count, 16 the readable folder, 32 root size or layout, 64 the log.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// What an independent walk finds: the bytes of every file (links at their own
// size, files of several names once) and the folders below the root.
struct LstatWalk {
    double bytes = 0.0;
    int files = 0;
    int folders = 0;
};

LstatWalk WalkWithLstat(const std::string& folder) {
    LstatWalk walk;
    std::vector<std::pair<dev_t, ino_t>> linked;
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        DIR* directory = opendir(current.c_str());
        if (!directory) continue;
        while (const dirent* d = readdir(directory)) {
            const std::string name = d->d_name;
            if (name == "." || name == "..") continue;
            struct stat info;
            if (lstat((current + "/" + name).c_str(), &info) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                ++walk.folders;
                pending.push_back(current + "/" + name);
                continue;
            }
            ++walk.files;
            if (info.st_nlink > 1) {
                const auto id = std::make_pair(info.st_dev, info.st_ino);
                if (std::find(linked.begin(), linked.end(), id) != linked.end()) continue;
                linked.push_back(id);
            }
            walk.bytes += static_cast<double>(info.st_size);
        }
        closedir(directory);
    }
    return walk;
}

// A root given as a symbolic link to a folder is scanned as that folder, under
// the link's own path; links below it stay files.
TEST_F(FailureCasesTest, RootThatIsALinkIsScannedAsItsFolder) {
    tree.AddFolder("real");
    tree.AddFile("real/a.bin", 100);
    tree.AddFolder("real/sub");
    tree.AddFile("real/sub/b.bin", 20);
    ASSERT_EQ(symlink("/usr", tree.Path("real/sub/out").c_str()), 0);
    ASSERT_EQ(symlink(tree.Path("real").c_str(), tree.Path("link").c_str()), 0);
    ASSERT_EQ(symlink("link", tree.Path("link-to-link").c_str()), 0);

    const LstatWalk expected = WalkWithLstat(tree.Path("real"));
    for (const char* name : {"link", "link-to-link"}) {
        SCOPED_TRACE(name);
        FolderNode scanned;
        ScanTotals counts;
        scanned.path.Assign(tree.Path(name).c_str());
        ScanAndSort(&scanned, &counts);
        EXPECT_EQ(scanned.Size(), expected.bytes);
        EXPECT_EQ(counts.totalFiles, expected.files);
        EXPECT_EQ(counts.totalFolders, expected.folders);
        ASSERT_EQ(scanned.ChildCount(), 1);
        EXPECT_EQ(std::string(scanned.ChildAt(0)->path.Text()), ScanPath(tree.Path(name), "sub"));
        EXPECT_EQ(scanned.ChildAt(0)->filesSize, 20.0 + strlen("/usr"));
    }
}

// Folders that mounts show a second time count once: a folder bound inside
// itself, and a sibling bound to another. Needs a mount namespace of its own.
TEST_F(FailureCasesTest, BindMountsCountEachFolderOnce) {
    tree.AddFolder("B");
    tree.AddFile("B/f.bin", 1000);
    tree.AddFolder("B/sub");
    tree.AddFile("B/sub/g.bin", 7);
    tree.AddFolder("B/self");
    tree.AddFolder("A");
    tree.AddFolder("A/in");
    tree.AddFile("A/in/x.bin", 300);
    tree.AddFolder("C");

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(tree.Path("B").c_str(), tree.Path("B/self").c_str(), nullptr, MS_BIND, nullptr) !=
                0 ||
            mount(tree.Path("A").c_str(), tree.Path("C").c_str(), nullptr, MS_BIND, nullptr) != 0) {
            _exit(77);
        }
        int failed = 0;
        // Each of B, A and C scanned alone holds its files once.
        for (const char* one : {"B", "A", "C"}) {
            FolderNode scanned;
            ScanTotals counts;
            scanned.path.Assign(tree.Path(one).c_str());
            ScanAndSort(&scanned, &counts);
            const double bytes = one[0] == 'B' ? 1007.0 : 300.0;
            if (scanned.Size() != bytes || counts.totalFiles != (one[0] == 'B' ? 2 : 1))
                failed |= 1;
        }
        // The whole tree: B/self is an empty folder, and A's files count once,
        // under A or C, whichever the listing gives first.
        FolderNode scanned;
        ScanTotals counts;
        scanned.path.Assign(tree.Root().c_str());
        RecordingLog log;
        ScanAndSort(&scanned, &counts);
        if (scanned.Size() != 1307.0) failed |= 2;
        if (counts.totalFiles != 3) failed |= 4;
        const FolderNode* b = ChildNamed(scanned, "B");
        const FolderNode* self = b ? ChildNamed(*b, "self") : nullptr;
        if (self == nullptr || self->Size() != 0.0 || self->children != nullptr) failed |= 8;
        const FolderNode* a = ChildNamed(scanned, "A");
        const FolderNode* c = ChildNamed(scanned, "C");
        if (a == nullptr || c == nullptr || a->Size() + c->Size() != 300.0) failed |= 16;
        // Every folder is still a folder of the report, entered or not.
        if (counts.totalFolders != 6) failed |= 32;
        if (!ChildrenTile(scanned, true)) failed |= 64;
        // A refresh is a scan of its own: the same figures again.
        double runningTotal = 0.0;
        RefreshAsAScan(&scanned, &runningTotal, 0.0, &counts);
        if (scanned.Size() != 1307.0) failed |= 128;
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the scanning process died";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot make a mount namespace and bind mounts";
    // Bits: 1 one folder alone, 2 tree size, 4 file count, 8 the folder bound
    // inside itself, 16 the sibling bound to another, 32 folder count, 64
    // layout, 128 refresh.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Names that hold a backslash are one component each: a scan never reads
// them as a way out of the folder or back into it.
TEST_F(FailureCasesTest, BackslashesInNamesStayInsideTheTree) {
    tree.AddFolder("inside");
    tree.AddFolder("outside");
    tree.AddFile("outside/secret.bin", 1000000);
    tree.AddFolder("inside/..\\outside");
    tree.AddFile("inside/..\\outside/own.bin", 3);
    tree.AddFolder("inside/\\");
    tree.AddFolder("inside/.\\");
    tree.AddFile("inside/\\/x", 5);
    tree.AddFile("inside/.\\/y\\z", 7);
    tree.AddFile(
        "inside/a\x7F"
        "b",
        11);
    root.path.Assign(tree.Path("inside").c_str());

    ScanAndSort(&root, &totals);

    const LstatWalk expected = WalkWithLstat(tree.Path("inside"));
    EXPECT_EQ(root.Size(), expected.bytes);
    EXPECT_EQ(root.Size(), 26.0);
    EXPECT_EQ(totals.totalFiles, expected.files);
    EXPECT_EQ(totals.totalFolders, expected.folders);
    EXPECT_TRUE(ChildrenTile(root, true));
    ShowFiles(root);  // the escaped file name is found again by its path
    EXPECT_EQ(root.ChildCount(), 4);
}

// A folder that a link replaces while the scan runs is not followed.
TEST_F(FailureCasesTest, FolderSwappedForALinkIsNotFollowed) {
    tree.AddFolder("a");
    tree.AddFile("a/first.bin", 10);
    tree.AddFolder("b");
    tree.AddFile("b/second.bin", 20);
    root.path.Assign(tree.Root().c_str());
    RecordingScan status;
    bool swapped = false;
    std::string swappedPath;
    // The first progress text ends the first folder: swap the second then.
    status.onProgress = [&](size_t, const ScanProgress&) {
        if (swapped) return;
        swapped = true;
        swappedPath = root.ChildAt(1)->path.Text();
        const std::string second = FileNamePart(root.ChildAt(1)->path);
        tree.Remove(second);
        ASSERT_EQ(symlink("/usr", tree.Path(second).c_str()), 0);
    };
    totals.control.reports.SetObserver(&status);
    RecordingLog log;

    ScanAndSort(&root, &totals);

    ASSERT_TRUE(swapped);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Cannot list " + swappedPath + ": a link, not entered");
    // No failure: a line shown on request, and a count for the scan's summary.
    EXPECT_EQ(log.kinds[0], LogKind::SkippedLink);
    EXPECT_EQ(totals.linksNotEntered, 1);
    // The swapped folder reads as empty; nothing of /usr is counted.
    EXPECT_EQ(root.Size(), root.ChildAt(0)->Size() + root.ChildAt(1)->Size());
    EXPECT_LE(root.Size(), 20.0);
    EXPECT_EQ(totals.totalFolders, 2);
}

// A file of three names counts its bytes once, and each name as a file.
TEST_F(FailureCasesTest, HardLinksCountOnce) {
    tree.AddFolder("x");
    tree.AddFolder("y");
    tree.AddFile("x/data.bin", 5000);
    tree.AddFile("y/other.bin", 7);
    ASSERT_EQ(link(tree.Path("x/data.bin").c_str(), tree.Path("y/data.bin").c_str()), 0);
    ASSERT_EQ(link(tree.Path("x/data.bin").c_str(), tree.Path("again.bin").c_str()), 0);
    root.path.Assign(tree.Root().c_str());

    ScanAndSort(&root, &totals);
    EXPECT_EQ(root.Size(), 5007.0);
    EXPECT_EQ(root.Size(), WalkWithLstat(tree.Root()).bytes);
    EXPECT_EQ(totals.totalFiles, 4);

    // And once again in the next scan, which starts from a clear record.
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    EXPECT_EQ(root.Size(), 5007.0);
}

// A root given with its separator keeps just that one in its children's paths.
TEST_F(FailureCasesTest, RootWithATrailingSeparator) {
    tree.AddFolder("dir");
    tree.AddFolder("dir/sub");
    root.path.Assign((tree.Root() + "/").c_str());
    ScanAndSort(&root, &totals);
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(std::string(root.ChildAt(0)->path.Text()), tree.Root() + "/dir");
    EXPECT_EQ(std::string(root.ChildAt(0)->ChildAt(0)->path.Text()), tree.Root() + "/dir\\sub");
    TextString slash("/");
    FilePath joined;
    JoinChildPath(&joined, slash, "tmp");
    EXPECT_STREQ(joined.Text(), "/tmp");
}

TEST_F(FailureCasesTest, LinkCycleIsAFileNeverEntered) {
    tree.AddFolder("sub");
    tree.AddFile("sub/f.bin", 10);
    ASSERT_EQ(symlink("..", tree.Path("sub/loop").c_str()), 0);
    root.path.Assign(tree.Root().c_str());

    ScanAndSort(&root, &totals);

    const FolderNode* sub = ChildNamed(root, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->fileCount, 2);
    EXPECT_EQ(sub->filesSize, 10.0 + 2.0);  // the link's own size: its target text
    EXPECT_EQ(sub->children, nullptr);
    EXPECT_EQ(totals.totalFolders, 1);
    EXPECT_EQ(totals.totalFiles, 2);
}
#endif

TEST_F(FailureCasesTest, AwkwardNamesAreKeptExactly) {
    // Spaces, format characters, and a byte above 0x7F (an ANSI e-acute in
    // the Windows build; any byte sequence is a name on the host).
    const std::string folders[] = {"with space", "100% done", "caf\xE9", " lead"};
    const std::string files[] = {"a b.txt", "%s%n%d.txt", "r\xE9sum\xE9.doc", "50%"};
    for (size_t i = 0; i < 4; ++i) {
        tree.AddFolder(folders[i]);
        tree.AddFile(folders[i] + "/" + files[i], 10 * (i + 1));
        tree.AddFile(files[i], 1000 * (i + 1));
    }
    root.path.Assign(tree.Root().c_str());
    RecordingScan status;
    totals.control.reports.SetObserver(&status);

    ScanAndSort(&root, &totals);

    EXPECT_EQ(totals.totalFolders, 4);
    EXPECT_EQ(totals.totalFiles, 8);
    EXPECT_EQ(root.Size(), 10000.0 + 100.0);
    ASSERT_FALSE(status.progress.empty());
    EXPECT_EQ(status.progress.back().files, 8);
    EXPECT_EQ(status.progress.back().folders, 4);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(folders[i]);
        const FolderNode* folder = ChildNamed(root, folders[i]);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(std::string(folder->path.Text()), ScanPath(tree.Root(), folders[i]));
        EXPECT_EQ(folder->Size(), 10.0 * (i + 1));
        EXPECT_EQ(folder->fileCount, 1);
    }

    ShowFiles(root);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i]);
        const FolderNode* file = ChildNamed(root, files[i]);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Kind(), NodeKind::File);
        EXPECT_EQ(file->Size(), 1000.0 * (i + 1));
    }
}

TEST_F(FailureCasesTest, SizesPastThirtyTwoBitsAreExact) {
    const struct {
        const char* folder;
        uint64_t size;
    } cases[] = {
        {"just-below", 0xFFFFFFFFull},
        {"four-gib", 0x100000000ull},
        {"five-gib-and-seven", (uint64_t{5} << 30) + 7},
    };
    double total = 0.0;
    for (const auto& c : cases) {
        tree.AddFolder(c.folder);
        tree.AddFile(std::string(c.folder) + "/sparse.bin", c.size);
        total += static_cast<double>(c.size);
    }
    root.path.Assign(tree.Root().c_str());

    ScanAndSort(&root, &totals);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderNode* folder = ChildNamed(root, c.folder);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->filesSize, static_cast<double>(c.size));
    }
    EXPECT_EQ(ChildNamed(root, "five-gib-and-seven")->filesSize, 5368709127.0);
    EXPECT_EQ(root.Size(), total);
    EXPECT_STREQ(root.ChildAt(0)->DisplayName(), "five-gib-and-seven");
    EXPECT_TRUE(ChildrenTile(root, true));
}

struct Chain {
    std::string deepest;  // relative path of the last folder made
    int folders = 0;
    int files = 0;
};

// Makes folders down a chain, each holding a file, for as long as the system
// allows and full paths stay within maxPath.
Chain MakeChain(FixtureTree* tree, const std::string& name, size_t maxPath, int maxLevels,
                uint64_t fileSize) {
    Chain chain;
    while (chain.folders < maxLevels) {
        const std::string next = chain.deepest.empty() ? name : chain.deepest + "/" + name;
        if (tree->Path(next).size() > maxPath) break;
        try {
            tree->AddFolder(next);
            chain.deepest = next;
            ++chain.folders;
            tree->AddFile(next + "/f", fileSize);
            ++chain.files;
        } catch (const std::runtime_error&) {
            break;  // beyond what the system allows
        }
    }
    return chain;
}

#ifndef _WIN32
TEST_F(FailureCasesTest, LongPathsStopExactlyAtThePatternBuffer) {
    const std::string chainName(200, 'n');
    // Stops with room for one more name of 20 to 220 characters below.
    const Chain chain = MakeChain(&tree, chainName, 1000, 100, 1);
    const int levels = chain.folders;
    const std::string& deepest = chain.deepest;
    ASSERT_GE(levels, 3);
    ASSERT_EQ(chain.files, levels);
    const size_t at = tree.Path(deepest).size();
    // "fits" ends exactly at the longest listable path, "over" one past it.
    const std::string fits = deepest + "/" + std::string(kLongestListedPath - at - 1, 'F');
    const std::string over = deepest + "/" + std::string(kLongestListedPath - at, 'O');
    ASSERT_EQ(tree.Path(fits).size(), kLongestListedPath);
    tree.AddFolder(fits);
    tree.AddFile(fits + "/f", 3);
    tree.AddFolder(over);
    tree.AddFile(over + "/g", 1000);  // past the buffer: counted nowhere
    tree.AddFolder(over + "/" + chainName);
    tree.AddFile(over + "/" + chainName + "/h", 1000);
    root.path.Assign(tree.Root().c_str());

    ScanAndSort(&root, &totals);

    EXPECT_EQ(totals.totalFolders, levels + 2);
    EXPECT_EQ(totals.totalFiles, levels + 1);
    EXPECT_EQ(root.Size(), levels + 3.0);
    EXPECT_TRUE(ChildrenTile(root, true));
    // Down the chain, each level holds its own byte and everything below.
    FolderNode* node = &root;
    for (int level = 0; level < levels; ++level) {
        ASSERT_EQ(node->ChildCount(), 1) << "level " << level;
        node = node->ChildAt(0);
        EXPECT_EQ(node->Size(), levels - level + 3.0);
        EXPECT_EQ(node->fileCount, 1);
    }
    EXPECT_EQ(std::string(node->path.Text()), ScanPath(tree.Root(), deepest));
    ASSERT_EQ(node->ChildCount(), 2);
    const FolderNode* fitting = node->ChildAt(0);
    const FolderNode* overlong = node->ChildAt(1);
    EXPECT_EQ(fitting->path.Length(), kLongestListedPath);
    EXPECT_EQ(fitting->Size(), 3.0);
    EXPECT_EQ(fitting->fileCount, 1);
    EXPECT_EQ(overlong->path.Length(), kLongestListedPath + 1);
    EXPECT_EQ(overlong->Size(), 0.0);
    EXPECT_EQ(overlong->fileCount, 0);
    EXPECT_EQ(overlong->children, nullptr);

    // Files can be shown at the limit too.
    ShowFiles(*node->ChildAt(0));
    ASSERT_EQ(node->ChildAt(0)->ChildCount(), 1);
    EXPECT_EQ(node->ChildAt(0)->ChildAt(0)->Size(), 3.0);
}
#else
TEST_F(FailureCasesTest, LongPathsEndSanely) {
    // Wine refuses paths past MAX_PATH, so the chain is as long as it allows.
    const std::string chainName(200, 'n');
    const Chain chain = MakeChain(&tree, chainName, 4000, 100, 1);
    ASSERT_GE(chain.folders, 1);
    root.path.Assign(tree.Root().c_str());

    ScanAndSort(&root, &totals);

    EXPECT_EQ(totals.totalFolders, chain.folders);
    EXPECT_EQ(totals.totalFiles, chain.files);
    EXPECT_EQ(root.Size(), static_cast<double>(chain.files));
    EXPECT_TRUE(ChildrenTile(root, true));
}
#endif

// The scan thread's stack.
constexpr size_t kScanStackBytes = 1 << 20;

struct DeepScan {
    FolderNode* root;
    ScanTotals totals;
    double size = -1.0;
    int depth = 0;  // folders down the first children
    bool tiled = false;
};

void RunDeepScan(void* argument) {
    auto* scan = static_cast<DeepScan*>(argument);
    scan->size = ScanAndSort(scan->root, &scan->totals);
    for (FolderNode* node = scan->root->ChildAt(0); node; node = node->ChildAt(0)) ++scan->depth;
    scan->tiled = static_cast<bool>(ChildrenTile(*scan->root, true));
    scan->root->Release();  // freeing recurses as deep as scanning
}

TEST_F(FailureCasesTest, DeepTreeOnTheScanThreadsStack) {
    const Chain chain = MakeChain(&tree, "a", 100000, 500, 1);
#ifdef _WIN32
    ASSERT_GE(chain.folders, 50);  // as deep as MAX_PATH allows
    const int listed = chain.files;
    const int counted = chain.folders;
#else
    ASSERT_EQ(chain.files, 500);
    // Folder d (root 0) is listed while its path, root + 2 * d, fits the pattern.
    const int listed =
        std::min<int>(500, static_cast<int>((kLongestListedPath - tree.Root().size()) / 2));
    const int counted = std::min(500, listed + 1);
#endif
    root.path.Assign(tree.Root().c_str());
    DeepScan scan{&root};

    ThreadHandle* thread = StartThread(RunDeepScan, &scan, kScanStackBytes);
    ASSERT_NE(thread, nullptr);
    JoinThread(thread);

    EXPECT_EQ(scan.totals.totalFolders, counted);
    EXPECT_EQ(scan.totals.totalFiles, listed);  // one per listed folder below the root
    EXPECT_EQ(scan.size, static_cast<double>(listed));
    EXPECT_EQ(scan.depth, counted);
    EXPECT_TRUE(scan.tiled);
    EXPECT_EQ(root.children, nullptr);
}

// A folder of many thousand subfolders: every one is counted by the scan, and
// by a refresh after half of them went and new ones came, in the order the
// map sorted them (not the listing's).
TEST_F(FailureCasesTest, WideFolderScanAndRefreshCountEveryChild) {
#ifdef _WIN32
    constexpr int kWide = 2000;  // Wine lists slowly
#else
    constexpr int kWide = 20000;
#endif
    double bytes = 0.0;
    const auto name = [](int i) { return "d" + std::to_string(i); };
    for (int i = 0; i < kWide; ++i) {
        tree.AddFolder(name(i));
        // Sizes in no order, so that the map's order is not the listing's.
        const uint64_t size = (static_cast<uint64_t>(i) * 7919u) % 10007u;
        tree.AddFile(name(i) + "/f", size);
        bytes += static_cast<double>(size);
    }
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    EXPECT_EQ(root.ChildCount(), kWide);
    EXPECT_EQ(totals.totalFolders, kWide);
    EXPECT_EQ(totals.totalFiles, kWide);
    EXPECT_EQ(root.Size(), bytes);

    for (int i = 0; i < kWide; i += 2) {
        tree.Remove(name(i));
        bytes -= static_cast<double>((static_cast<uint64_t>(i) * 7919u) % 10007u);
    }
    for (int i = kWide; i < kWide + 100; ++i) {
        tree.AddFolder(name(i));
        tree.AddFile(name(i) + "/f", 1);
        bytes += 1.0;
    }
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    RecountTotals(root, &totals);
    root.Walk(SortChildren, WalkOrder::ParentsFirst);
    const int remaining = kWide / 2 + 100;
    EXPECT_EQ(root.ChildCount(), remaining);
    EXPECT_EQ(totals.totalFolders, remaining);
    EXPECT_EQ(totals.totalFiles, remaining);
    EXPECT_EQ(root.Size(), bytes);
    EXPECT_EQ(runningTotal, bytes);
    EXPECT_EQ(ChildNamed(root, name(0)), nullptr);
    ASSERT_NE(ChildNamed(root, name(1)), nullptr);
    ASSERT_NE(ChildNamed(root, name(kWide)), nullptr);
    EXPECT_TRUE(ChildrenTile(root, true));
}

}  // namespace
