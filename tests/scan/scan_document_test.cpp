// Which kind of scan a request starts: a full one, a refresh in place, or none.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "model/drives.h"
#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

using namespace scan_test;

enum class Prior { NoRoot, BlankRoot, BlankRootWithoutPath, Completed, Cancelled };
enum class Request { SamePath, NoPath, CaseChanged, EmptyPath };
enum class Outcome { Full, Refresh, Nothing };

struct StateCase {
    const char* name;
    Prior prior;
    Request request;
    Outcome outcome;
};

const StateCase kStateCases[] = {
    {"first scan of a blank root", Prior::BlankRoot, Request::SamePath, Outcome::Full},
    {"blank root rescanned without a path", Prior::BlankRoot, Request::NoPath, Outcome::Full},
    {"same path after completion", Prior::Completed, Request::SamePath, Outcome::Refresh},
    {"no path after completion", Prior::Completed, Request::NoPath, Outcome::Refresh},
    {"path differing in letter case", Prior::Completed, Request::CaseChanged, Outcome::Full},
    {"same path after a cancel", Prior::Cancelled, Request::SamePath, Outcome::Full},
    {"no path after a cancel", Prior::Cancelled, Request::NoPath, Outcome::Full},
    {"no path and a root without path", Prior::BlankRootWithoutPath, Request::NoPath,
     Outcome::Nothing},
    {"no path and no root", Prior::NoRoot, Request::NoPath, Outcome::Nothing},
    {"empty path after completion", Prior::Completed, Request::EmptyPath, Outcome::Nothing},
};

struct Snapshot {
    FolderNode* root;
    std::string rootPath;
    int32_t files;
    int32_t folders;
    bool complete;
};

Snapshot Take(DiskDocument& document) {
    TreeLock tree = document.TakeTree();
    FolderNode* root = document.Root();
    return {root, root ? root->path.Text() : "", document.Totals().totalFiles,
            document.Totals().totalFolders, document.IsComplete()};
}

// The last component in capitals: the same folder under Windows, none on the host.
std::string CaseChanged(const std::string& path) {
    std::string changed = path;
    for (size_t i = changed.find_last_of("\\/") + 1; i < changed.size(); ++i) {
        changed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(changed[i])));
    }
    return changed;
}

class ScanStateTest : public ScanTest {
protected:
    void SetUp() override {
        tree.AddFile("r.bin", 100);
        tree.AddFolder("Keep");
        tree.AddFile("Keep/k.bin", 10);
        tree.AddFolder("Keep/Inner1");
        tree.AddFile("Keep/Inner1/i1.bin", 5);
        tree.AddFolder("Keep/Inner2");
        tree.AddFile("Keep/Inner2/i2.bin", 6);
        AddGone();
    }

    void AddGone() {
        tree.AddFolder("Gone");
        tree.AddFile("Gone/g1.bin", 20);
        tree.AddFile("Gone/g2.bin", 21);
        tree.AddFolder("Gone/Sub");
        tree.AddFile("Gone/Sub/s.bin", 3);
    }

    // A refresh keeps the counts of a vanished folder and of the scan before
    // it, a full scan does not: the totals tell the two apart, also after a
    // cancel at any first leaf (each leaf leaves files or folders unseen that
    // stay on the disk).
    void ChangeDisk() {
        tree.Remove("Gone");
        tree.AddFolder("New");
        tree.AddFile("New/n1.bin", 30);
        tree.AddFile("New/n2.bin", 31);
        tree.AddFolder("New/Deep");
    }

    // The figures a first scan of the path gives.
    static Snapshot FreshScan(const std::string& path, std::map<std::string, double>* sizes) {
        RecordingObserver reports;
        DiskDocument reference;
        reference.SetScanObserver(&reports);
        reference.StartScan(path.c_str());
        EXPECT_TRUE(WaitForScans(reference));
        *sizes = FolderSizes(reference);
        return Take(reference);
    }

    FixtureTree tree;
};

TEST_F(ScanStateTest, RequestStartsTheScanItsStateCallsFor) {
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        RecordingObserver reports;
        CountingListener listener;
        DiskDocument document;
        document.SetScanObserver(&reports);
        auto* view = new RecordingView;
        document.AttachView(std::unique_ptr<DocumentView>(view));
        document.SetScanListener(&listener);

        switch (c.prior) {
            case Prior::NoRoot:
                break;
            case Prior::BlankRoot:
            case Prior::BlankRootWithoutPath: {
                auto* blank = new FolderNode;
                if (c.prior == Prior::BlankRoot) blank->path.Assign(tree.Root().c_str());
                document.SetRoot(blank);
                break;
            }
            case Prior::Completed:
                document.StartScan(tree.Root().c_str());
                ASSERT_TRUE(WaitForScans(document));
                ASSERT_TRUE(Take(document).complete);
                break;
            case Prior::Cancelled:
                reports.ArmHold();
                document.StartScan(tree.Root().c_str());
                ASSERT_TRUE(reports.WaitUntilHeld());
                document.CancelScan();
                reports.Release();
                ASSERT_TRUE(WaitForScans(document));
                ASSERT_FALSE(Take(document).complete);
                {
                    // The partial tree is drawn and hit-tested like a whole one.
                    TreeLock held = document.TakeTree();
                    EXPECT_TRUE(SubtreeTiles(*document.Root()));
                }
                break;
        }
        const Snapshot before = Take(document);
        const int takenBefore = view->TreeTakenCount();
        const int endsBefore = listener.ends;
        reports.Clear();
        ChangeDisk();

        std::string requested = tree.Root();
        switch (c.request) {
            case Request::SamePath:
                document.StartScan(requested.c_str());
                break;
            case Request::NoPath:
                document.StartScan(static_cast<const TextString*>(nullptr));
                break;
            case Request::CaseChanged:
                requested = CaseChanged(requested);
                document.StartScan(requested.c_str());
                break;
            case Request::EmptyPath:
                document.StartScan("");
                break;
        }

        if (c.outcome == Outcome::Nothing) {
            EXPECT_FALSE(document.ScansRunning());
            EXPECT_TRUE(reports.Reports().empty());
            EXPECT_TRUE(reports.ScanStates().empty());
            const Snapshot after = Take(document);
            EXPECT_EQ(after.root, before.root);
            EXPECT_EQ(after.files, before.files);
            EXPECT_EQ(after.folders, before.folders);
            EXPECT_EQ(after.complete, before.complete);
            EXPECT_EQ(view->TreeTakenCount(), takenBefore);
        } else {
            ASSERT_TRUE(WaitForScans(document));
            const std::map<std::string, double> sizes = FolderSizes(document);
            const Snapshot after = Take(document);
            const std::vector<ScanReport> figures = reports.Figures();
            const std::vector<bool> scanStates = reports.ScanStates();

            std::map<std::string, double> freshSizes;
            const Snapshot fresh = FreshScan(requested, &freshSizes);

            EXPECT_TRUE(after.complete);
            EXPECT_EQ(after.rootPath, requested);
            EXPECT_EQ(sizes, freshSizes);  // both kinds give the disk's sizes
            EXPECT_EQ(view->TreeTakenCount(), takenBefore + 1);
            EXPECT_EQ(listener.ends, endsBefore + 1);
            // Either kind counts what a fresh scan counts.
            EXPECT_EQ(after.files, fresh.files);
            EXPECT_EQ(after.folders, fresh.folders);
            if (c.outcome == Outcome::Refresh) {
                EXPECT_EQ(after.root, before.root);
                EXPECT_NE(sizes.count(ScanPath(tree.Root(), "New/Deep")), 0u);
            }
            ASSERT_FALSE(figures.empty());
            EXPECT_TRUE(IsCompletion(figures.back(), after.files, after.folders));
            EXPECT_EQ(scanStates, (std::vector<bool>{true, false}));
        }

        // The next case starts from the original disk.
        tree.Remove("New");
        AddGone();
    }
}

// The new thread lowers the cancel once it holds the scan lock, so a cancel
// given while it still waits is the cancel of the scan before it, not of this one.
TEST_F(ScanStateTest, CancelBeforeTheThreadHoldsTheLockIsWipedOut) {
    RecordingObserver reports;
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanListener(&listener);
    {
        std::lock_guard<std::mutex> hold(document.Totals().control.scanLock);
        document.StartScan(tree.Root().c_str());
        ASSERT_TRUE(WaitForCancelRaised(document));  // the thread now waits for the lock
        document.CancelScan();
    }
    ASSERT_TRUE(WaitForScans(document));

    EXPECT_TRUE(Take(document).complete);
    EXPECT_EQ(listener.ends, 1);
    const std::vector<ScanReport> figures = reports.Figures();
    ASSERT_GE(figures.size(), 2u);
    EXPECT_TRUE(IsCancel(figures.front()));
    EXPECT_TRUE(IsCompletion(figures.back(), 7, 5));
}

// A cancel with no scan running only says so; the raised cancel stays until
// the next scan, whose thread lowers it once it holds the scan lock.
TEST_F(ScanStateTest, CancelWithoutAScanOnlySaysSo) {
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.CancelScan();
    const std::vector<ScanReport> said = reports.Reports();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(IsCancel(said[0]));
    EXPECT_TRUE(reports.ScanStates().empty());
    EXPECT_TRUE(document.Totals().control.Cancelled());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(document.Totals().control.Cancelled());

    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    EXPECT_FALSE(document.Totals().control.Cancelled());
    EXPECT_TRUE(Take(document).complete);
}

// The progress measures against the best known size. A first scan of a
// folder knows none (the window shows the bytes found so far); a refresh, and
// a later scan of a path completed before, measure against that scan's size.
// Every scan reports its path first and counts from zero.
TEST_F(ScanStateTest, ProgressMeasuresAgainstTheBestKnownSize) {
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    // One listing thread reports after every folder, so even this small tree
    // shows a line before its totals; more threads report ten times a second.
    document.SetScanThreads(1);
    const std::string root = tree.Root();
    const std::string keep = tree.Path("Keep");
    const struct {
        const char* name;
        std::string path;
        bool measured;  // against a known size, else the bytes found are shown
        bool refresh;
        std::function<void()> before;
    } scans[] = {
        {"first scan", root, false, false, [] {}},
        {"refresh of a tree that grew past its size", root, true, true,
         [&] { tree.AddFile("Keep/big.bin", 1000); }},
        {"first scan of another folder", keep, false, false, [] {}},
        {"the first folder again, no refresh", root, true, false, [] {}},
    };
    int filesBefore = 0;
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.name);
        scan.before();
        reports.Clear();
        document.StartScan(scan.path.c_str());
        ASSERT_TRUE(WaitForScans(document));
        const Snapshot done = Take(document);
        ASSERT_TRUE(done.complete);
        const std::vector<ScanReport> said = reports.Reports();
        ASSERT_GE(said.size(), 3u);
        EXPECT_EQ(said[0].kind, ScanReport::Kind::Started);
        EXPECT_EQ(said[0].path, scan.path);
        EXPECT_TRUE(IsCompletion(said.back(), done.files, done.folders));
        int lastFiles = 0;
        for (size_t i = 1; i + 1 < said.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(said[i].kind, ScanReport::Kind::Progressed);
            EXPECT_EQ(said[i].progress.referenceSize > 0.0, scan.measured);
            EXPECT_GE(said[i].progress.files, lastFiles);
            lastFiles = said[i].progress.files;
        }
        // The first report comes from the first folder finished, a leaf: short
        // of the totals, also of those of the scan before.
        const int firstFiles = said[1].progress.files;
        EXPECT_LT(firstFiles, done.files);
        if (scan.refresh) {
            EXPECT_LT(firstFiles, filesBefore);
        }
        filesBefore = done.files;
    }
}

// A refresh counts every file again: the largest files and the types are a
// new scan's, not added to the last one's.
TEST_F(ScanStateTest, RefreshKeepsTheFilesAndTypesOfANewScan) {
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    ChangeDisk();
    document.StartScan(tree.Root().c_str());  // a refresh
    ASSERT_TRUE(WaitForScans(document));
    DiskDocument reference;
    reference.SetScanObserver(&reports);
    reference.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(reference));

    TreeLock held = document.TakeTree();
    TreeLock heldReference = reference.TakeTree();
    const std::vector<LargeFile> refreshed = document.Totals().files.largest.Sorted();
    const std::vector<LargeFile> scanned = reference.Totals().files.largest.Sorted();
    ASSERT_EQ(refreshed.size(), 6u);
    ASSERT_EQ(refreshed.size(), scanned.size());
    for (size_t i = 0; i < refreshed.size(); ++i) {
        EXPECT_EQ(refreshed[i].bytes, scanned[i].bytes) << i;
        EXPECT_STREQ(refreshed[i].path.Text(), scanned[i].path.Text()) << i;
    }
    const TypeSummary types = document.Totals().files.types.Summary();
    ASSERT_EQ(types.kept.size(), 1u);
    EXPECT_EQ(types.kept[0].files, 6);
    EXPECT_EQ(types.kept[0].bytes, 100u + 10 + 5 + 6 + 30 + 31);
}

// A refresh cancelled inside a new folder's enumeration must leave a tree
// whose children lie inside their parent's span, as a cancelled full scan does.
TEST_F(ScanStateTest, CancelledRefreshKeepsChildrenInsideTheirParent) {
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(document));

    // The refresh's first progress report comes from a leaf two levels below
    // the new folder; the cancel there leaves its parents partly summed.
    tree.AddFolder("Fresh");
    tree.AddFolder("Fresh/Mid");
    tree.AddFile("Fresh/Mid/m.bin", 5);
    tree.AddFolder("Fresh/Mid/Leaf1");
    tree.AddFile("Fresh/Mid/Leaf1/a.bin", 7);
    tree.AddFolder("Fresh/Mid/Leaf2");
    tree.AddFile("Fresh/Mid/Leaf2/b.bin", 9);

    reports.ArmHold();
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(reports.WaitUntilHeld());
    document.CancelScan();
    reports.Release();
    ASSERT_TRUE(WaitForScans(document));

    TreeLock held = document.TakeTree();
    EXPECT_FALSE(document.IsComplete());
    ASSERT_NE(document.Root(), nullptr);
    EXPECT_TRUE(SubtreeTiles(*document.Root()));
}

#ifndef _WIN32
// The window's scan runs on a thread of its own: a root that is a link to a
// folder is scanned as that folder, and a folder bound inside itself and a
// sibling bound to another count once, on that thread as in the model's tests.
// The mounts need a namespace of their own, so the scan runs in a child.
TEST_F(ScanStateTest, LinkRootAndBindMountsOnTheScanThread) {
    FixtureTree bound;
    bound.AddFolder("B");
    bound.AddFile("B/f.bin", 1000);
    bound.AddFolder("B/self");
    bound.AddFolder("A");
    bound.AddFile("A/x.bin", 300);
    bound.AddFolder("C");
    const std::string link = bound.Root() + "-link";
    ASSERT_EQ(symlink(bound.Root().c_str(), link.c_str()), 0);

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        const bool mounted =
            unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount(bound.Path("B").c_str(), bound.Path("B/self").c_str(), nullptr, MS_BIND,
                  nullptr) == 0 &&
            mount(bound.Path("A").c_str(), bound.Path("C").c_str(), nullptr, MS_BIND, nullptr) == 0;
        int failed = mounted ? 0 : 64;
        const double bytes = mounted ? 1300.0 : 1600.0;
        for (const std::string& path : {link, bound.Root()}) {
            RecordingObserver reports;
            DiskDocument document;
            document.SetScanObserver(&reports);
            document.StartScan(path.c_str());
            if (!WaitForScans(document)) _exit(1);
            const Snapshot scanned = Take(document);
            TreeLock tree = document.TakeTree();
            if (!scanned.complete || scanned.rootPath != path) failed |= 2;
            if (scanned.root == nullptr || scanned.root->Size() != bytes) failed |= 4;
            if (scanned.folders != 4 || scanned.files != (mounted ? 2 : 3)) failed |= 8;
            if (scanned.root && !SubtreeTiles(*scanned.root)) failed |= 16;
        }
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    unlink(link.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the scanning process died";
    // Bits: 1 no end, 2 path or incomplete, 4 size, 8 counts, 16 layout; 64
    // alone: no bind mounts here, the link root was scanned right.
    if (WEXITSTATUS(status) == 64) GTEST_SKIP() << "cannot make a mount namespace and bind mounts";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
