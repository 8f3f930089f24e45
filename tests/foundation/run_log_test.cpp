// The run's log: its bound and the notice of what it dropped, its text for a
// file, and the queue that carries lines from the scan's threads.
#include "foundation/run_log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/log_output.h"

namespace {

// An identity conversion for Text, used where only the line layout is under test.
std::string Same(const std::string& line) { return line; }

// Collects the lines as displayed: LineAt over LineCount, including the notice line when one
// exists.
std::vector<std::string> Shown(const RunLog& log) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < log.LineCount(); ++i) lines.push_back(log.LineAt(i));
    return lines;
}

// With a bound of 3, adding a fourth line drops the oldest and puts a notice first, so LineCount
// becomes kept lines + 1. After 1005 lines, 1005 - 3 = 1002 were dropped, and the notice groups
// that figure with commas.
TEST(RunLogTest, KeepsTheNewestLinesAndSaysHowManyWentFirst) {
    struct Case {
        size_t added;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, {}},
        {2, {"line 0", "line 1"}},
        {3, {"line 0", "line 1", "line 2"}},
        {4, {"(1 earlier lines dropped: the log keeps the last 3)", "line 1", "line 2", "line 3"}},
        {1005,
         {"(1,002 earlier lines dropped: the log keeps the last 3)", "line 1002", "line 1003",
          "line 1004"}},
    };
    for (const Case& c : cases) {
        RunLog log(3);
        for (size_t i = 0; i < c.added; ++i) log.Add("line " + std::to_string(i));
        EXPECT_EQ(Shown(log), c.shown) << c.added << " lines added";
        EXPECT_EQ(log.Dropped(), c.added > 3 ? c.added - 3 : 0);
    }
}

TEST(RunLogTest, TheRealBoundIsAHundredThousandLines) {
    RunLog log;
    for (size_t i = 0; i < RunLog::kMostLines + 2; ++i) log.Add(std::to_string(i));
    ASSERT_EQ(log.LineCount(), RunLog::kMostLines + 1);
    EXPECT_EQ(log.LineAt(0), "(2 earlier lines dropped: the log keeps the last 100,000)");
    EXPECT_EQ(log.LineAt(1), "2");
    EXPECT_EQ(log.LineAt(RunLog::kMostLines), std::to_string(RunLog::kMostLines + 1));
    EXPECT_EQ(log.LineAt(RunLog::kMostLines + 1), "");  // past the end: nothing, no fault
}

// A skipped link's line is kept but shown only on request; dropping the
// oldest lines, of either kind, keeps both views in step.
TEST(RunLogTest, ShowsSkippedLinksOnlyOnRequest) {
    // The bound counts both kinds of line: all four of these are kept even while only two are
    // shown.
    RunLog log(4);
    log.Add("a");
    log.Add("link 1", LogKind::SkippedLink);
    log.Add("b");
    log.Add("link 2", LogKind::SkippedLink);
    EXPECT_EQ(Shown(log), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log.LineAt(2), "");
    log.ShowSkippedLinks(true);
    EXPECT_EQ(Shown(log), (std::vector<std::string>{"a", "link 1", "b", "link 2"}));

    // Adding two more lines drops "a" and "link 1", so the notice reports 2 whichever kind they
    // were.
    log.Add("c");
    log.Add("link 3", LogKind::SkippedLink);
    const std::string notice = "(2 earlier lines dropped: the log keeps the last 4)";
    EXPECT_EQ(Shown(log), (std::vector<std::string>{notice, "b", "link 2", "c", "link 3"}));
    log.ShowSkippedLinks(false);
    EXPECT_EQ(Shown(log), (std::vector<std::string>{notice, "b", "c"}));
    // Text writes only the lines currently shown, notice first, each ending in CRLF.
    EXPECT_EQ(log.Text(Same), notice + "\r\nb\r\nc\r\n");

    // Only skipped links: nothing shown, yet something to clear.
    log.Clear();
    log.Add("link 4", LogKind::SkippedLink);
    EXPECT_EQ(log.LineCount(), 0u);
    // Empty counts hidden lines too, so it can be false while LineCount is 0.
    EXPECT_FALSE(log.Empty());
    log.Clear();
    EXPECT_TRUE(log.Empty());
    log.Add("d");
    EXPECT_EQ(Shown(log), (std::vector<std::string>{"d"}));
}

// Lines a full queue lost never reach the log, but its notice counts them.
TEST(RunLogTest, LinesLostOnTheWayCountAsDropped) {
    // Lines counted by CountDropped add to the notice just as lines dropped by the log itself do.
    RunLog log(3);
    log.CountDropped(4);
    log.Add("kept");
    EXPECT_EQ(Shown(log), (std::vector<std::string>{
                              "(4 earlier lines dropped: the log keeps the last 3)", "kept"}));
}

// Clear also resets the dropped count: no notice comes back when lines are added afterwards.
TEST(RunLogTest, ClearEmptiesLinesAndNotice) {
    RunLog log(2);
    for (int i = 0; i < 5; ++i) log.Add("x");
    log.Clear();
    EXPECT_EQ(log.LineCount(), 0u);
    EXPECT_EQ(log.Text(Same), "");
    log.Add("after");
    EXPECT_EQ(Shown(log), std::vector<std::string>{"after"});
}

// Each line, the notice included, goes through the conversion and ends in CRLF.
TEST(RunLogTest, TextConvertsEveryLineAndEndsEachWithCrLf) {
    RunLog log(2);
    log.Add("caf\xE9");  // Windows-1252
    log.Add("b");
    log.Add("caf\xE9 again");
    // Encodes each byte from 0x80 up as two UTF-8 bytes; for example, 0xE9 becomes 0xC3 0xA9.
    const auto latin1ToUtf8 = [](const std::string& line) {
        std::string out;
        for (unsigned char c : line) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    };
    // The bound of 2 drops the first "café" line. The notice, being ASCII, comes through the
    // conversion unchanged.
    EXPECT_EQ(log.Text(latin1ToUtf8),
              "(1 earlier lines dropped: the log keeps the last 2)\r\n"
              "b\r\n"
              "caf\xC3\xA9 again\r\n");
}

TEST(RunLogTest, StampedLineLeadsWithTheLocalTime) {
    // An 8-character time ("HH:MM:SS"), two spaces, then the 18-character message.
    const std::string line = StampedLine(std::time(nullptr), "Scan of C: started");
    ASSERT_EQ(line.size(), 8 + 2 + 18u);
    EXPECT_EQ(line[2], ':');
    EXPECT_EQ(line[5], ':');
    EXPECT_EQ(line.substr(8), "  Scan of C: started");
}

// The queue holds at most 3 lines and its wake callback counts how often it is called. TearDown
// removes the global sink so that no later LogLine writes into a queue this fixture has destroyed.
class LogQueueTest : public testing::Test {
protected:
    void TearDown() override { SetLogSink(nullptr); }

    int wakes = 0;
    LogQueue queue{3, [this] { ++wakes; }};
    std::vector<LogQueue::Entry> taken;
    size_t dropped = 0;
};

TEST_F(LogQueueTest, WakesOnceUntilTakenAndKeepsOrder) {
    SetLogSink(&queue);
    // LogLine returns 1 for a line it wrote and 0 when there is no sink.
    EXPECT_EQ(LogLine("a %d", 1), 1);
    LogLine("b");
    // Only the first line into an empty queue wakes the reader; further lines before a Take do
    // not.
    EXPECT_EQ(wakes, 1);
    queue.Take(&taken, &dropped);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].text, "a 1");
    EXPECT_EQ(taken[1].text, "b");
    EXPECT_EQ(dropped, 0u);
    LogLine("c");
    EXPECT_EQ(wakes, 2);
}

// Five lines into a bound of 3 keep "2", "3" and "4" and count 2 dropped.
TEST_F(LogQueueTest, PastItsBoundDropsTheOldestAndCountsThem) {
    SetLogSink(&queue);
    for (int i = 0; i < 5; ++i) LogLine("%d", i);
    queue.Take(&taken, &dropped);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].text, "2");
    EXPECT_EQ(dropped, 2u);
    // Take replaces the vector's contents and the dropped count rather than adding to them, so a
    // second Take reports nothing.
    queue.Take(&taken, &dropped);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(dropped, 0u);
}

TEST_F(LogQueueTest, WithoutSinkNothingIsWrittenAndLongLinesAreCutVisibly) {
    EXPECT_EQ(LogLine("lost"), 0);
    SetLogSink(&queue);
    const std::string path(3000, 'p');
    LogLine("Cannot list %s: access denied", path.c_str());
    queue.Take(&taken, &dropped);
    ASSERT_EQ(taken.size(), 1u);
    // A line longer than the status buffer is cut to kStatusTextBytes - 1 characters, the last
    // three being "...".
    EXPECT_EQ(taken[0].text.size(), static_cast<size_t>(kStatusTextBytes - 1));
    EXPECT_EQ(taken[0].text.substr(taken[0].text.size() - 3), "...");
}

// Writers on several threads (a scan's listing threads) lose nothing below
// the bound; the ThreadSanitizer build checks the locking.
TEST(LogQueueThreads, ManyWritersOneReader) {
    // The bound of 100,000 is far above the 4 × 500 = 2000 lines written, so nothing should be
    // dropped. A null wake callback is accepted.
    LogQueue queue(100000, nullptr);
    SetLogSink(&queue);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 500; ++i) LogLine("%d %d", t, i);
        });
    }
    std::vector<LogQueue::Entry> all, some;
    size_t dropped = 0;
    // Fifty Takes run while the writers are still writing, so the reader and the writers contend
    // for the queue.
    for (int round = 0; round < 50; ++round) {
        queue.Take(&some, &dropped);
        all.insert(all.end(), some.begin(), some.end());
    }
    for (std::thread& writer : writers) writer.join();
    // A final Take after the joins collects whatever arrived after the last round.
    queue.Take(&some, &dropped);
    all.insert(all.end(), some.begin(), some.end());
    // The sink is cleared before the queue leaves scope, since this test has no fixture TearDown
    // to do it.
    SetLogSink(nullptr);
    EXPECT_EQ(all.size(), 2000u);
}

}  // namespace
