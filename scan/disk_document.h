#pragma once
// The one scan document: it owns the tree's root and the view state, keeps the
// counts and the reference size of the last scan, and runs scans, each on a
// thread of its own.
//
// The tree belongs to one thread at a time. A scan thread takes it (waiting at
// most for one user-interface operation) from the moment it holds the scan
// lock until its layout walk is done; the user-interface thread only ever
// tries to take it, and skips its work while a scan holds it. The scan's
// control (cancel, scan lock, seams) is the totals' own, handed down to every
// thread of the scan.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/text_string.h"
#include "listing/parallel_enumerate.h"
#include "model/folder_node.h"
#include "model/scan_state.h"
#include "scan/document_view.h"
#include "scan/known_sizes.h"
#include "scan/tree_lending.h"

class DiskDocument;

// The deepest recursion of a scan is one enumeration frame per folder level;
// paths end at 1,023 characters, so this leaves ample room.
constexpr size_t kScanThreadStackBytes = 1 << 20;

// The hand-over from StartScan to the scan threads. A thread reads the path
// only once it holds the scan lock, so a thread that had to wait scans the
// latest request.
class ScanRequest {
public:
    void SetPath(const TextString& path);
    TextString Path() const;

    DiskDocument* document = nullptr;  // set once, by the document that owns it

private:
    mutable std::mutex lock;
    TextString path;
};

// What the scans started from now on do besides listing the tree.
struct ScanSettings {
    // The map shows the tree as it grows (see TreeLending).
    bool liveMap = true;
};

class DiskDocument {
public:
    DiskDocument();
    // Stops and waits for this document's scans, then frees view and tree.
    ~DiskDocument();
    DiskDocument(const DiskDocument&) = delete;
    DiskDocument& operator=(const DiskDocument&) = delete;

    void AttachView(std::unique_ptr<DocumentView> newView) { view = std::move(newView); }
    DocumentView* View() const { return view.get(); }
    void SetScanListener(ScanListener* listener) { scanListener = listener; }
    // Where this document's scans report their progress and end; none by default.
    void SetScanObserver(ScanObserver* observer) { totals.control.reports.SetObserver(observer); }
    // Listing threads of the scans started from now on (a refresh lists on
    // the scan thread alone); DefaultScanThreads() unless set.
    void SetScanThreads(int threads) { scanThreads = threads; }
    int ScanThreads() const { return scanThreads; }
    void SetScanSettings(const ScanSettings& settings) { liveMap = settings.liveMap; }
    ScanSettings Settings() const { return ScanSettings{liveMap}; }
    // Replaces the root (start-up gives a blank "C:" folder); takes ownership.
    // A saved tree is whole, as a completed scan's, but no scan of this run.
    void SetRoot(FolderNode* newRoot, bool saved = false);

    // Scans the path, or the current root's path again when none is given,
    // on a new thread; returns at once.
    void StartScan(const TextString* path);
    void StartScan(const char* path);
    void StartScan(std::nullptr_t) { StartScan(static_cast<const TextString*>(nullptr)); }
    // The path of the latest scan asked for: the one running, or the one a
    // waiting scan thread will take.
    TextString RequestedPath() const { return request.Path(); }
    // Asks a running scan to stop; does not wait for it.
    void CancelScan();
    // User-interface thread. Resize takes the tree itself; FitView is called
    // with the tree held.
    void Resize(int width, int height);
    void FitView(FolderNode* node);
    // Runs on the user-interface thread after a scan has ended: fits the tree
    // it completed or left when cancelled; does nothing when no scan ended
    // since the last call or a newer scan holds the tree.
    void OnScanCompleted();
    // Runs on the user-interface thread when a scan has lent its tree: shows
    // the partial tree, or nothing when the lend is already over; true when
    // it showed it.
    bool OnTreeLent();

    // User-interface side: the tree if no scan holds it, else an empty lock.
    TreeLock TryTakeTree() { return TreeLock(treeMutex, std::try_to_lock); }
    // Scan side: waits for the user-interface operation that holds it.
    TreeLock TakeTree() { return TreeLock(treeMutex); }

    // The counts, files and control of the latest scan; its counts are read
    // and written while holding the tree, the control from any thread.
    ScanTotals& Totals() { return totals; }
    const ScanTotals& Totals() const { return totals; }

    // Read while holding the tree.
    FolderNode* Root() const { return root.get(); }
    bool IsComplete() const { return complete; }
    // Whether the tree is whole: a completed scan's or a saved one's, which a
    // comparison may tint.
    bool IsWhole() const { return complete || saved; }
    // Whether the tree held is a running scan's partial tree: it may be read,
    // fitted and hit-tested, but no command may change it.
    bool TreeIsPartial() const { return lending.Lent(); }

    bool ScansRunning() const;
    // Starts closing without waiting: raises the cancel flag, and every scan
    // thread still waiting for the scan lock ends without scanning. The program
    // then serves messages until ScansRunning() is false (each thread tells
    // its listener when it ends). No scan starts any more.
    void BeginClosing();
    // BeginClosing, then blocks until every scan thread of this document has
    // ended. Only for callers that need not serve the scan thread's status
    // messages meanwhile; the document can scan again afterwards.
    void StopScans();

private:
    friend void ScanThread(ScanRequest* request);

    void ScanLocked(const TextString& path);
    // What a new scan of the path measures its progress against: the last
    // completed scan of the same path, else the used bytes of a drive, else
    // nothing (0).
    double ReferenceSizeFor(const TextString& path) const;
    void ScanThreadEnded();

    // The scan threads write it and the user-interface thread reads it under
    // the tree's lock; its control is shared by every thread of a scan.
    ScanTotals totals;

    // Set up before any scan, then left alone.
    std::unique_ptr<DocumentView> view;
    ScanListener* scanListener = nullptr;
    ScanRequest request;  // guarded by its own lock

    // Under the tree's lock (treeMutex): the scan thread that holds it, or
    // the user-interface thread that took it.
    std::mutex treeMutex;
    std::unique_ptr<FolderNode> root;
    bool complete = false;
    bool saved = false;      // the root came from a saved scan
    bool viewStale = false;  // a scan ended and the view has not shown its tree yet
    TreeLending lending;     // its scan side under the tree; see TreeLending

    // Under the control's scan lock: scan threads only.
    KnownSizes completedSizes;

    // Atomics: set by the user-interface thread, read by the scan threads.
    std::atomic<int> scanThreads;
    std::atomic<bool> liveMap{true};
    // Set from BeginClosing on: a thread that still waits for the scan lock
    // then ends without scanning, since its own start clears the cancel.
    std::atomic<bool> closing{false};

    // Under activityMutex: the scan threads that have not ended yet.
    mutable std::mutex activityMutex;
    std::condition_variable activityEnded;
    int runningScans = 0;
};

// The scan thread's procedure.
void ScanThread(ScanRequest* request);
