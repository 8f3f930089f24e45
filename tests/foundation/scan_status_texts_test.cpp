#include "foundation/scan_status_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The progress text: the percentage of the reference, held at 99 until the
// completion text; without a reference, the bytes found so far.
TEST(ScanStatusTextsTest, ProgressPercentBelowTheEndOrBytesFound) {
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
    for (const auto& c : cases) {
        StatusText text;
        CompletionStatusText(text, c.files, c.folders);
        EXPECT_EQ(std::string(text), c.text);
    }
    EXPECT_STREQ(kScanCancelledText, "Scan cancelled");
}

// The figures shown while no scan runs: a tree's totals grouped, with a change
// after three spaces even when it is empty; an item's figures ungrouped, its
// change only when there is one.
TEST(ScanStatusTextsTest, FiguresOfTheTreeAndOfAnItem) {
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
        FiguresWithChangeStatusText(text, c.files, c.folders, c.change);
        EXPECT_EQ(std::string(text), c.totalsWithChange);
        ItemFiguresStatusText(text, c.files, c.folders, 2048, c.change);
        EXPECT_EQ(std::string(text), c.item);
    }
}

}  // namespace
