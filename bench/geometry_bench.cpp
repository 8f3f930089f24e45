// Times the map's pruned walks against the full walks they stand for, on a
// seeded tree of folders built in memory and fitted to a view of 1000 rows:
//   NodeAt against a post-order Walk that tests every node, per point;
//   WalkDrawable against a full Walk whose visitor tests IsDrawable.
// Exits 1 when a pruned result differs from the full walk's.
//
//   geometry-bench [FOLDERS] [POINTS] [SEED]

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/synthetic_tree.h"
#include "model/folder_node.h"
#include "model/layout.h"
#include "scan/disk_document.h"
#include "tests/support/reference_hit.h"
#include "view/zoom_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// What a walk visited: how many nodes, and a hash of which, where, in order.
struct Trace {
    uint64_t count = 0;
    uint64_t hash = 1469598103934665603ull;
    void Add(const FolderNode* node, int32_t depth) {
        ++count;
        hash = (hash ^ reinterpret_cast<uintptr_t>(node)) * 1099511628211ull;
        hash = (hash ^ static_cast<uint32_t>(depth)) * 1099511628211ull;
    }
    bool operator==(const Trace& o) const { return count == o.count && hash == o.hash; }
};

struct Point {
    int32_t x;
    int32_t y;
};

}  // namespace

int main(int argc, char** argv) {
    const int32_t folders = argc > 1 ? atoi(argv[1]) : 1000000;
    const int points = argc > 2 ? atoi(argv[2]) : 2000;
    const uint64_t seed = argc > 3 ? strtoull(argv[3], nullptr, 10) : 1;
    if (folders < 1 || points < 1) {
        fprintf(stderr, "usage: geometry-bench [FOLDERS] [POINTS] [SEED]\n");
        return 2;
    }

    DiskDocument document;
    std::mt19937_64 random(seed);
    Clock::time_point start = Clock::now();
    int32_t maxDepth = 0;
    FolderNode* root = BuildSyntheticTree(folders, random, &maxDepth);
    document.SetRoot(root);
    auto owned = std::make_unique<ZoomView>(&document);
    ZoomView& view = *owned;
    document.AttachView(std::move(owned));
    view.Resize(1620, 1130);
    view.Fit(root);
    printf("folders=%d max_depth=%d build_s=%.2f height=%d\n", folders, maxDepth, Seconds(start),
           view.Height());

    std::vector<Point> sample(points);
    for (Point& p : sample) {
        p.x = std::uniform_int_distribution<int32_t>(0, view.ColumnOf(maxDepth + 1))(random);
        p.y = std::uniform_int_distribution<int32_t>(0, view.Height() - 1)(random);
    }

    // The reference first: one full walk a point, checked against NodeAt.
    using Hit = ReferenceHit;
    std::vector<Hit> expected(points);
    int hits = 0;
    start = Clock::now();
    for (int i = 0; i < points; ++i) {
        expected[i] = ReferenceHitAt(view, root, sample[i].x, sample[i].y);
        hits += expected[i].hit;
    }
    const double fullHit = Seconds(start) / points;
    int mismatches = 0;
    for (int i = 0; i < points; ++i) {
        Hit h;
        h.hit = view.NodeAt(sample[i].x, sample[i].y, &h.node, &h.parent);
        const Hit& e = expected[i];
        if (h.hit != e.hit || h.node != e.node || h.parent != e.parent) ++mismatches;
    }
    // NodeAt is fast: the best of three rounds of enough passes to time well.
    double pruned = 1e30;
    for (int round = 0; round < 3; ++round) {
        int passes = 0;
        uintptr_t sink = 0;
        start = Clock::now();
        do {
            for (const Point& p : sample) {
                FolderNode* found = nullptr;
                view.NodeAt(p.x, p.y, &found, nullptr);
                sink += reinterpret_cast<uintptr_t>(found);
            }
            ++passes;
        } while (Seconds(start) < 0.2);
        const double perPoint = Seconds(start) / (static_cast<double>(passes) * points);
        if (perPoint < pruned) pruned = perPoint;
        if (sink == 1) printf(" ");  // keeps the loop
    }
    printf("nodeat_us=%.4f fullwalk_hit_us=%.1f ratio=%.6f points=%d hits=%d\n", pruned * 1e6,
           fullHit * 1e6, pruned / fullHit, points, hits);

    // The paint walk at the fitted view: best of five passes each.
    Trace full;
    Trace drawable;
    double fullWalk = 1e30;
    double drawableWalk = 1e30;
    for (int round = 0; round < 5; ++round) {
        full = Trace();
        start = Clock::now();
        root->Walk(
            [&](FolderNode* node, FolderNode*, int32_t depth) {
                if (view.IsDrawable(*node)) full.Add(node, depth);
                return false;
            },
            WalkOrder::ChildrenFirst);
        fullWalk = std::fmin(fullWalk, Seconds(start));
        drawable = Trace();
        start = Clock::now();
        view.WalkDrawable(root, nullptr, 0, [&](FolderNode* node, FolderNode*, int32_t depth) {
            drawable.Add(node, depth);
            return false;
        });
        drawableWalk = std::fmin(drawableWalk, Seconds(start));
        if (!(full == drawable)) ++mismatches;
    }
    printf("drawable_walk_ms=%.3f full_walk_ms=%.3f ratio=%.6f drawn=%llu\n", drawableWalk * 1e3,
           fullWalk * 1e3, drawableWalk / fullWalk, static_cast<unsigned long long>(full.count));

    if (mismatches != 0) {
        fprintf(stderr, "geometry-bench: %d pruned results differ from the full walk\n",
                mismatches);
        return 1;
    }
    return 0;
}
