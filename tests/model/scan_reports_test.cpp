#include "model/scan_reports.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A scan's reports as the observer is handed them, one word each. onProgress
// runs inside ScanProgressed, where the writer is still handing its report
// over.
class OrderObserver : public ScanObserver {
public:
    void ScanStarted(const char* path) override { seen.push_back(std::string("start ") + path); }
    void ScanProgressed(const ScanProgress& progress) override {
        seen.push_back("files " + std::to_string(progress.files));
        if (onProgress) {
            auto run = std::move(onProgress);
            run();
        }
    }
    void ScanEnded(const ScanEnding& ending) override {
        seen.push_back(ending.how == ScanEnd::Cancelled
                           ? std::string("cancelled")
                           : "completed " + std::to_string(ending.files));
    }
    void ScanningChanged(bool scanning) override { seen.push_back(scanning ? "on" : "off"); }
    void ScanPlanned(const ScanPlan& plan) override {
        seen.push_back(plan.again ? std::string("again")
                                  : "threads " + std::to_string(plan.threads));
    }
    void ScanFinished(const ScanSummary& summary) override {
        seen.push_back(summary.complete ? "finished" : "stopped");
    }

    std::vector<std::string> seen;
    std::function<void()> onProgress;
};

ScanProgress Files(int32_t files) { return ScanProgress{0.0, 0.0, files, 0}; }
constexpr ScanEnding kCancelled{ScanEnd::Cancelled, 0, 0};

class ScanReportOrderTest : public testing::Test {
protected:
    void SetUp() override { reports.SetObserver(&observer); }

    OrderObserver observer;
    ScanReports reports;
};

TEST_F(ScanReportOrderTest, ProgressAfterTheEndIsDroppedUntilTheNextScan) {
    reports.Scanning(true);
    EXPECT_TRUE(reports.Started("C:\\"));
    EXPECT_TRUE(reports.Progress(Files(10)));
    EXPECT_TRUE(reports.End(kCancelled));
    // The cancelled scan's last folder still finishes.
    EXPECT_FALSE(reports.Progress(Files(11)));
    reports.Scanning(false);
    reports.Begin();
    EXPECT_TRUE(reports.Progress(Files(2)));
    EXPECT_TRUE(reports.End(ScanEnding{ScanEnd::Completed, 3, 1}));

    EXPECT_EQ(observer.seen, (std::vector<std::string>{"on", "start C:\\", "files 10", "cancelled",
                                                       "off", "files 2", "completed 3"}));
}

// The log's start and end of a scan go straight through, also once the
// cancel has had the status's last word.
TEST_F(ScanReportOrderTest, PlanAndSummaryAreNeverDropped) {
    reports.Begin();
    reports.Planned(ScanPlan{"C:\\", false, 4});
    EXPECT_TRUE(reports.End(kCancelled));
    EXPECT_FALSE(reports.Progress(Files(11)));
    reports.Finished(ScanSummary{"C:\\", false, 0.5, 11, 2, 100.0, 0});
    reports.Begin();
    reports.Planned(ScanPlan{"C:\\", true, 1});
    reports.Finished(ScanSummary{"C:\\", true, 0.5, 12, 2, 120.0, 0});

    EXPECT_EQ(observer.seen,
              (std::vector<std::string>{"threads 4", "cancelled", "stopped", "again", "finished"}));
}

TEST_F(ScanReportOrderTest, EndReportedWhileProgressIsOnItsWayFollowsIt) {
    // The cancel comes from another thread while the scan thread is still
    // inside the observer with its progress; it must not wait for it.
    bool endReported = false;
    observer.onProgress = [&] {
        endReported = reports.End(kCancelled);
        EXPECT_EQ(observer.seen.size(), 1u) << "the end overtook the progress";
    };

    EXPECT_TRUE(reports.Progress(Files(46182)));

    EXPECT_TRUE(endReported);
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"files 46182", "cancelled"}));
    EXPECT_FALSE(reports.Progress(Files(46183)));
}

TEST_F(ScanReportOrderTest, ANewObserverStartsWithNoScanEnded) {
    reports.End(kCancelled);
    OrderObserver other;
    reports.SetObserver(&other);

    EXPECT_TRUE(reports.Progress(Files(1)));
    EXPECT_EQ(other.seen, (std::vector<std::string>{"files 1"}));
}

// Each document's reports keep their own order: one whose scan ended does
// not silence another's progress.
TEST_F(ScanReportOrderTest, OneScansEndLeavesAnothersProgress) {
    ScanReports other;
    other.SetObserver(&observer);
    reports.End(kCancelled);
    EXPECT_TRUE(other.Progress(Files(3)));
    EXPECT_FALSE(reports.Progress(Files(4)));
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"cancelled", "files 3"}));
}

TEST(ScanReportsTest, WithoutAnObserverNothingIsReported) {
    ScanReports reports;
    EXPECT_FALSE(reports.Started("C:\\"));
    EXPECT_FALSE(reports.Progress(Files(1)));
    EXPECT_FALSE(reports.End(kCancelled));
}

}  // namespace
