/*
 * Checks how printf-style status calls reach the one installed StatusSink. RecordingSink keeps
 * every text with its part, and every scan-control state, in call order. The fixture clears the
 * sink in TearDown, so the global sink never keeps pointing at a fixture member that has been
 * destroyed. SetStatusText returns 1 when a sink received the text and 0 when none is installed. A
 * formatted text longer than the kStatusTextBytes buffer is cut to fill it and ends in three dots.
 */
#include "foundation/status_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingSink : public StatusSink {
public:
    // The part is stored exactly as received, so tests can check that flag bits in it were passed
    // through untouched.
    void ShowText(int part, const char* text) override { texts.emplace_back(part, text); }
    void ShowScanning(bool scanning) override { scanStates.push_back(scanning); }

    std::vector<std::pair<int, std::string>> texts;
    std::vector<bool> scanStates;
};

class StatusOutputTest : public testing::Test {
protected:
    // Without this reset, the next test would start with a sink that points into a destroyed
    // fixture.
    void TearDown() override { SetStatusSink(nullptr); }

    RecordingSink sink;
};

TEST_F(StatusOutputTest, WithoutSinkNothingIsReported) {
    EXPECT_EQ(SetStatusText(0, "Scanning %s", "C:\\"), 0);
    SetScanControls(true);

    // A sink that was installed and removed again must hear nothing either.
    SetStatusSink(&sink);
    SetStatusSink(nullptr);
    // Once the sink is removed the result is 0 again, the same as before any sink was installed.
    EXPECT_EQ(SetStatusText(1, "%d", 7), 0);
    SetScanControls(false);

    EXPECT_TRUE(sink.texts.empty());
    EXPECT_TRUE(sink.scanStates.empty());
}

TEST_F(StatusOutputTest, FormatsTextAndPassesPartUnchanged) {
    SetStatusSink(&sink);

    // "%%" comes out as a single percent sign, which shows the text goes through printf-style
    // formatting before it reaches the sink.
    EXPECT_EQ(SetStatusText(0, " 100%%   Files: %s   Directories: %s", "1,234", "56"), 1);
    // Status bar parts carry drawing flags in the high bits; they must survive.
    EXPECT_EQ(SetStatusText(0x0201, "%s", ""), 1);

    ASSERT_EQ(sink.texts.size(), 2u);
    EXPECT_EQ(sink.texts[0].first, 0);
    EXPECT_EQ(sink.texts[0].second, " 100%   Files: 1,234   Directories: 56");
    EXPECT_EQ(sink.texts[1].first, 0x0201);
    EXPECT_EQ(sink.texts[1].second, "");
}

TEST_F(StatusOutputTest, LongTextIsCutVisiblyWithinTheBuffer) {
    SetStatusSink(&sink);
    // kFits is the longest text the buffer holds next to its NUL. A cut text keeps its first kFits
    // - 3 characters and then the three dots.
    const size_t kFits = kStatusTextBytes - 1;
    const size_t kCutAt = kFits - 3;  // room left for "..."

    struct Case {
        size_t length;
        bool cut;
    };
    // The lengths straddle the limit: kFits - 1 and kFits pass through whole, kFits + 1 is the
    // first length that gets cut, and 5000 is far past it.
    const Case cases[] = {
        {kFits - 1, false},
        {kFits, false},
        {kFits + 1, true},
        {5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Varied characters so a misplaced cut or an off-by-one copy shows.
        std::string path;
        for (size_t i = 0; i < c.length; ++i) {
            path += static_cast<char>('a' + i % 26);
        }
        sink.texts.clear();

        EXPECT_EQ(SetStatusText(1, "%s", path.c_str()), 1);

        ASSERT_EQ(sink.texts.size(), 1u);
        const std::string& shown = sink.texts[0].second;
        if (c.cut) {
            ASSERT_EQ(shown.size(), kFits);
            EXPECT_EQ(shown.substr(0, kCutAt), path.substr(0, kCutAt));
            EXPECT_EQ(shown.substr(kCutAt), "...");
        } else {
            EXPECT_EQ(shown, path);
        }
    }
}

TEST_F(StatusOutputTest, TextGrownPastTheBufferByExpansionIsCut) {
    SetStatusSink(&sink);
    const std::string half(kStatusTextBytes / 2, 'x');

    // Each argument alone is half the buffer, but the formatted result is 2 × half + 1 characters,
    // which is more than kFits. This shows the cut is applied to the expanded text, not to the
    // format string.
    SetStatusText(0, "%s\\%s", half.c_str(), half.c_str());

    ASSERT_EQ(sink.texts.size(), 1u);
    const std::string& shown = sink.texts[0].second;
    ASSERT_EQ(shown.size(), static_cast<size_t>(kStatusTextBytes - 1));
    EXPECT_EQ(shown.substr(shown.size() - 4), "x...");
    // The separator stays at index half.size() because the cut only replaces the end of the text.
    EXPECT_EQ(shown[half.size()], '\\');
}

TEST_F(StatusOutputTest, ScanControlsAreForwardedInOrder) {
    SetStatusSink(&sink);

    SetScanControls(true);
    SetScanControls(false);

    // Scan-control states arrive in call order and do not produce any text.
    EXPECT_EQ(sink.scanStates, (std::vector<bool>{true, false}));
    EXPECT_TRUE(sink.texts.empty());
}

}  // namespace
