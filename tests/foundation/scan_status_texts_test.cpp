/*
 * Checks the fixed-layout status texts written into a StatusText buffer: the progress line during
 * a scan, the completion line, the figures shown for a whole tree or for one item while no scan
 * runs, and the log lines for a scan's start and end. Each builder overwrites the buffer it is
 * given, so a single buffer is reused across all rows of a table and read back as a std::string.
 * The tables are traced with SCOPED_TRACE, so a failing row names its inputs.
 */
#include "foundation/scan_status_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The progress text: the percentage of the reference, held at 99 until the
// completion text; without a reference, the bytes found so far.
TEST(ScanStatusTextsTest, ProgressPercentBelowTheEndOrBytesFound) {
    // Worked rows: 1234 of 10000 is 12.34 percent and shows as 12. Both 10000 and 25000 of 10000
    // stay at 99, because 100 is kept for the completion text. A reference of 0 or -1 counts as no
    // reference, so the bytes found are shown instead. For example, 1609564160 bytes is 1535 ×
    // 1048576 and shows as "1,535 mb", and 2048 bytes shows as "2.00 kb".
    const struct {
        double bytes;
        double reference;
        int32_t files;
        const char* text;
    } cases[] = {
        {1234, 10000, 1234, " 12%   Files: 1,234   Directories: 56"},
        {10000, 10000, 1234, " 99%   Files: 1,234   Directories: 56"},
        {25000, 10000, 1234, " 99%   Files: 1,234   Directories: 56"},
        {0, 10000, 1234, " 0%   Files: 1,234   Directories: 56"},
        {1609564160.0, 0, 1234, " 1,535 mb   Files: 1,234   Directories: 56"},
        {2048, 0, 1234, " 2.00 kb   Files: 1,234   Directories: 56"},
        {2048, -1, 1234, " 2.00 kb   Files: 1,234   Directories: 56"},
        {5, 10, 1234567, " 50%   Files: 1,234,567   Directories: 56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " of " << c.reference);
        StatusText text;
        // The directory count is 56 in every row, so only the percentage or size part and the file
        // grouping change between rows.
        ProgressStatusText(text, c.bytes, c.reference, c.files, 56);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST(ScanStatusTextsTest, CompletionShowsAHundredPercent) {
    const struct {
        int32_t files;
        int32_t folders;
        const char* text;
    } cases[] = {
        {3, 2, " 100%   Files: 3   Directories: 2"},
        {0, 0, " 100%   Files: 0   Directories: 0"},
        {20000, 2000, " 100%   Files: 20,000   Directories: 2,000"},
    };
    // Counts of 1,000 or more get comma groups, as 20,000 and 2,000 show, and zero counts still
    // print as 0.
    for (const auto& c : cases) {
        StatusText text;
        CompletionStatusText(text, c.files, c.folders);
        EXPECT_EQ(std::string(text), c.text);
    }
    // The cancelled text is a fixed constant and is not built from figures.
    EXPECT_STREQ(kScanCancelledText, "Scan cancelled");
}

// The figures shown while no scan runs: a tree's totals grouped, with a change
// after three spaces even when it is empty; an item's figures ungrouped, its
// change only when there is one.
TEST(ScanStatusTextsTest, FiguresOfTheTreeAndOfAnItem) {
    // Tree totals use ": " and grouped counts, while item figures use "=" and ungrouped counts
    // such as 1234. An empty change still leaves the three-space gap after tree totals, but it
    // adds nothing beyond the single trailing space after an item's size.
    const struct {
        int32_t files;
        int32_t folders;
        const char* change;
        const char* totals;
        const char* totalsWithChange;
        const char* item;
    } cases[] = {
        {3, 2, "", "Files: 3   Directories: 2", "Files: 3   Directories: 2   ",
         "Files=3     Directories=2    Size=2.00 kb "},
        {1234, 56, "+1.00 kb", "Files: 1,234   Directories: 56",
         "Files: 1,234   Directories: 56   +1.00 kb",
         "Files=1234     Directories=56    Size=2.00 kb    +1.00 kb"},
        {0, 0, "new", "Files: 0   Directories: 0", "Files: 0   Directories: 0   new",
         "Files=0     Directories=0    Size=2.00 kb    new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totals);
        StatusText text;
        FiguresStatusText(text, c.files, c.folders);
        EXPECT_EQ(std::string(text), c.totals);
        // The same buffer is written three times in a row, so each builder must replace the old
        // text rather than append to it.
        FiguresWithChangeStatusText(text, c.files, c.folders, c.change);
        EXPECT_EQ(std::string(text), c.totalsWithChange);
        ItemFiguresStatusText(text, c.files, c.folders, 2048, c.change);
        EXPECT_EQ(std::string(text), c.item);
    }
}

TEST(ScanStatusTextsTest, LogLinesOfAScansStartAndEnd) {
    StatusText text;
    // The thread count decides between "threads" and "thread". The again flag swaps the wording to
    // "(again, on …)".
    ScanStartLogText(text, "D:\\data", false, 4);
    EXPECT_EQ(std::string(text), "Scan of D:\\data started on 4 threads");
    ScanStartLogText(text, "D:\\data", false, 1);
    EXPECT_EQ(std::string(text), "Scan of D:\\data started on 1 thread");
    ScanStartLogText(text, "D:\\data", true, 1);
    EXPECT_EQ(std::string(text), "Scan of D:\\data started (again, on 1 thread)");

    // Every row passes 1.26 seconds, shown as 1.3 s, and 4000 bytes, shown as 3.91 kb because 4000
    // / 1024 is about 3.906. Counts of 1 take the singular. The links clause appears only when the
    // link count is nonzero. The complete flag chooses "completed" or "cancelled".
    const struct {
        bool complete;
        int32_t files;
        int32_t folders;
        int32_t links;
        const char* text;
    } cases[] = {
        {true, 2, 1, 0, "Scan of D:\\data completed after 1.3 s: 2 files, 1 folder, 3.91 kb"},
        {false, 1, 0, 1,
         "Scan of D:\\data cancelled after 1.3 s: 1 file, 0 folders, 3.91 kb, 1 link not entered"},
        {true, 12345, 678, 3,
         "Scan of D:\\data completed after 1.3 s: 12,345 files, 678 folders, 3.91 kb, 3 links "
         "not entered"},
    };
    for (const auto& c : cases) {
        ScanEndLogText(text, "D:\\data", c.complete, 1.26, c.files, c.folders, 4000, c.links);
        EXPECT_EQ(std::string(text), c.text);
    }

    // A path past the bound is cut visibly, as every log line is.
    const std::string longPath(2000, 'p');
    ScanStartLogText(text, longPath.c_str(), false, 4);
    const std::string cut(text);
    // The cut text fills the buffer up to the byte before its NUL, and its last three characters
    // become dots.
    EXPECT_EQ(cut.size(), sizeof text - 1);
    EXPECT_EQ(cut.substr(0, 9), "Scan of p");
    EXPECT_EQ(cut.substr(cut.size() - 4), "p...");
}

}  // namespace
