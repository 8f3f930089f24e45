#include "foundation/status_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingSink : public StatusSink {
public:
    void ShowText(int part, const char* text) override { texts.emplace_back(part, text); }
    void ShowScanning(bool scanning) override { scanStates.push_back(scanning); }

    std::vector<std::pair<int, std::string>> texts;
    std::vector<bool> scanStates;
};

class StatusOutputTest : public testing::Test {
protected:
    void TearDown() override { SetStatusSink(nullptr); }

    RecordingSink sink;
};

TEST_F(StatusOutputTest, WithoutSinkNothingIsReported) {
    EXPECT_EQ(SetStatusText(0, "Scanning %s", "C:\\"), 0);
    SetScanControls(true);

    // A sink that was installed and removed again must hear nothing either.
    SetStatusSink(&sink);
    SetStatusSink(nullptr);
    EXPECT_EQ(SetStatusText(1, "%d", 7), 0);
    SetScanControls(false);

    EXPECT_TRUE(sink.texts.empty());
    EXPECT_TRUE(sink.scanStates.empty());
}

TEST_F(StatusOutputTest, FormatsTextAndPassesPartUnchanged) {
    SetStatusSink(&sink);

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
    const size_t kFits = kStatusTextBytes - 1;
    const size_t kCutAt = kFits - 3;  // room left for "..."

    struct Case {
        size_t length;
        bool cut;
    };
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

    SetStatusText(0, "%s\\%s", half.c_str(), half.c_str());

    ASSERT_EQ(sink.texts.size(), 1u);
    const std::string& shown = sink.texts[0].second;
    ASSERT_EQ(shown.size(), static_cast<size_t>(kStatusTextBytes - 1));
    EXPECT_EQ(shown.substr(shown.size() - 4), "x...");
    EXPECT_EQ(shown[half.size()], '\\');
}

TEST_F(StatusOutputTest, ScanControlsAreForwardedInOrder) {
    SetStatusSink(&sink);

    SetScanControls(true);
    SetScanControls(false);

    EXPECT_EQ(sink.scanStates, (std::vector<bool>{true, false}));
    EXPECT_TRUE(sink.texts.empty());
}

// A scan's texts as the sink is handed them: "final:" marks those that came
// through ShowFinalText. onText runs inside ShowText, where the writer is still
// handing its text over.
class ScanTextSink : public StatusSink {
public:
    void ShowText(int part, const char* text) override {
        texts.push_back(std::to_string(part) + ":" + text);
        if (onText) {
            auto run = std::move(onText);
            run();
        }
    }
    void ShowFinalText(int part, const char* text) override {
        texts.push_back("final:" + std::to_string(part) + ":" + text);
    }
    void ShowScanning(bool) override {}

    std::vector<std::string> texts;
    std::function<void()> onText;
};

class ScanTextOrderTest : public testing::Test {
protected:
    void SetUp() override { SetStatusSink(&sink); }
    void TearDown() override { SetStatusSink(nullptr); }

    ScanTextSink sink;
    ScanTexts texts;  // without a sink of its own: the program-wide one
};

TEST_F(ScanTextOrderTest, ProgressAfterTheFinalTextIsDroppedUntilTheNextScan) {
    EXPECT_EQ(texts.Progress(" %d%%   Files: %s", 4, "10"), 1);
    EXPECT_EQ(texts.Final("Scan cancelled"), 1);
    // The cancelled scan's last folder still finishes.
    EXPECT_EQ(texts.Progress(" %d%%   Files: %s", 5, "11"), 0);
    // Hovering is no scan text: it always shows.
    EXPECT_EQ(SetStatusText(1, "%s", "C:\\x"), 1);
    texts.Begin();
    EXPECT_EQ(texts.Progress(" %d%%   Files: %s", 1, "2"), 1);
    EXPECT_EQ(texts.Final(" 100%%   Files: %s", "3"), 1);

    EXPECT_EQ(sink.texts,
              (std::vector<std::string>{"0: 4%   Files: 10", "final:0:Scan cancelled", "1:C:\\x",
                                        "0: 1%   Files: 2", "final:0: 100%   Files: 3"}));
}

TEST_F(ScanTextOrderTest, FinalTextWrittenWhileProgressIsOnItsWayFollowsIt) {
    // The cancel comes from another thread while the scan thread is still
    // inside the sink with its progress text; it must not wait for it.
    bool finalWritten = false;
    sink.onText = [&] {
        finalWritten = texts.Final("Scan cancelled") == 1;
        EXPECT_EQ(sink.texts.size(), 1u) << "the final text overtook the progress text";
    };

    EXPECT_EQ(texts.Progress(" %d%%   Files: %s", 7, "46,182"), 1);

    EXPECT_TRUE(finalWritten);
    EXPECT_EQ(sink.texts,
              (std::vector<std::string>{"0: 7%   Files: 46,182", "final:0:Scan cancelled"}));
    EXPECT_EQ(texts.Progress(" %d%%   Files: %s", 7, "46,183"), 0);
}

TEST_F(ScanTextOrderTest, ANewSinkStartsWithNoScanEnded) {
    texts.Final("Scan cancelled");
    ScanTextSink other;
    texts.SetSink(&other);

    EXPECT_EQ(texts.Progress(" %d%%", 1), 1);
    EXPECT_EQ(other.texts, (std::vector<std::string>{"0: 1%"}));
}

// Each document's texts keep their own order: one whose scan ended does not
// silence another's progress.
TEST_F(ScanTextOrderTest, OneScansEndLeavesAnothersProgress) {
    ScanTexts other;
    texts.Final("Scan cancelled");
    EXPECT_EQ(other.Progress(" %d%%", 3), 1);
    EXPECT_EQ(texts.Progress(" %d%%", 4), 0);
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"final:0:Scan cancelled", "0: 3%"}));
}

}  // namespace
