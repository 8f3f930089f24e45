// What drawing the map while a scan runs costs. Three figures:
//   the renewal of a partial tree of N folders: the scan's settling of the
//   sums, of the whole tree (settle_ms) and of the folders in progress
//   alone, one descent with the rest finished (settle_progress_ms), then the
//   window's layout (finished folders in their final order), fit and paint
//   walk (the drawing itself is the Windows build's), median of 15;
//   a scan of DIR by the document with the live map against one without, in
//   turns, best of ROUNDS each, with this program's main thread serving the
//   lends as the window's thread does: on the default threads, then on one
//   (the line "one_thread ...").
//
//   live-map-bench DIR [ROUNDS] [FOLDERS...]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/synthetic_tree.h"
#include "model/layout.h"
#include "model/partial_sums.h"
#include "scan/disk_document.h"
#include "view/zoom_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

bool ForgetSums(FolderNode* node, FolderNode*, int32_t) {
    node->foldersSize = 0.0;
    node->position = 0.0;
    return false;
}

bool MarkFinished(FolderNode* node, FolderNode*, int32_t) {
    node->scanMark = ScanMark::Finished;
    return false;
}

// A scan under way: the descent along each folder's last child is still in
// progress, everything else finished with its final sums.
void MarkLastDescentInProgress(FolderNode* root) {
    root->Walk(MarkFinished, WalkOrder::ParentsFirst);
    for (FolderNode* node = root; node != nullptr; node = node->ChildAt(node->ChildCount() - 1)) {
        node->scanMark = ScanMark::Listed;
        node->foldersSize = 0.0;
    }
}

void RenewalBench(int32_t folders) {
    DiskDocument document;
    std::mt19937_64 random(1);
    int32_t maxDepth = 0;
    FolderNode* root = BuildSyntheticTree(folders, random, &maxDepth);
    document.SetRoot(root);
    auto owned = std::make_unique<ZoomView>(&document);
    ZoomView& view = *owned;
    document.AttachView(std::move(owned));
    view.Resize(1620, 1130);
    std::vector<double> settle;
    std::vector<double> settleProgress;
    std::vector<double> renew;
    uint64_t drawn = 0;
    for (int i = 0; i < 15; ++i) {
        root->Walk(ForgetSums, WalkOrder::ParentsFirst);
        Clock::time_point start = Clock::now();
        SumSubtree(root);
        settle.push_back(Seconds(start));
        MarkLastDescentInProgress(root);
        start = Clock::now();
        SettlePartialSums(root);
        settleProgress.push_back(Seconds(start));
        start = Clock::now();
        view.ShowPartial(root, i == 0);
        drawn = 0;
        view.WalkDrawable(root, nullptr, 0, [&drawn](FolderNode*, FolderNode*, int32_t) {
            ++drawn;
            return false;
        });
        renew.push_back(Seconds(start));
    }
    std::sort(settle.begin(), settle.end());
    std::sort(settleProgress.begin(), settleProgress.end());
    std::sort(renew.begin(), renew.end());
    printf("folders=%d settle_ms=%.2f settle_progress_ms=%.3f renewal_ms=%.2f drawn=%llu\n",
           folders, settle[7] * 1e3, settleProgress[7] * 1e3, renew[7] * 1e3,
           static_cast<unsigned long long>(drawn));
}

class FlaggingListener : public ScanListener {
public:
    void ScanEnded() override {}
    void TreeLent() override { lent = true; }
    std::atomic<bool> lent{false};
};

// One scan of the path to its end, the lends served meanwhile.
double TimeScan(const char* path, int threads, bool live, int* renewals) {
    FlaggingListener listener;
    DiskDocument document;
    if (threads > 0) document.SetScanThreads(threads);
    document.SetScanListener(&listener);
    document.AttachView(std::make_unique<ZoomView>(&document));
    document.Resize(1200, 730);
    document.SetScanSettings(ScanSettings{live});
    const Clock::time_point start = Clock::now();
    document.StartScan(path);
    while (document.ScansRunning()) {
        if (listener.lent.exchange(false) && document.OnTreeLent()) ++*renewals;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: live-map-bench DIR [ROUNDS] [FOLDERS...]\n");
        return 2;
    }
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    for (int i = 3; i < argc; ++i) RenewalBench(atoi(argv[i]));
    // The default threads, then one.
    for (const int threads : {0, 1}) {
        double live = 1e30;
        double plain = 1e30;
        int renewals = 0;
        for (int i = 0; i < rounds; ++i) {
            // Alternating which goes first leaves neither the colder cache.
            const bool liveFirst = i % 2 == 0;
            for (const bool on : {liveFirst, !liveFirst}) {
                int renewed = 0;
                const double seconds = TimeScan(argv[1], threads, on, &renewed);
                if (on) {
                    live = std::min(live, seconds);
                    renewals += renewed;
                } else {
                    plain = std::min(plain, seconds);
                }
            }
        }
        printf("%slive_s=%.3f plain_s=%.3f ratio=%.3f renewals=%d\n",
               threads == 1 ? "one_thread " : "", live, plain, live / plain, renewals);
    }
    return 0;
}
