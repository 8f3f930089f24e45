// Saved scans: exact round trips of real scans, the name encoding, the
// refusals of bad files and the replacement of the file on save.
#include "saved/saved_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/byte_figures.h"
#include "model/enumeration.h"
#include "saved/file_replacement.h"
#include "saved/path_bytes_encoding.h"
#include "tests/model/file_bytes.h"
#include "tests/model/memory_tree.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"

namespace {

// True when the path opens for reading, so a file that exists but cannot be opened also counts as
// absent; the handle is closed at once and only whether it was null is returned.
bool Exists(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file) fclose(file);
    return file != nullptr;
}

// Saved files go under scratch and scanned content under tree, two separate fixture folders, so a
// save never adds an entry to the folder being scanned; root and totals are filled by each test
// before a round trip.
class SavedScanTest : public ModelTest {
protected:
    // Saves the tree, loads it back and checks that nothing changed.
    void ExpectRoundTrip(const FolderNode& scanned, const ScanTotals& scannedTotals) {
        // Each call writes the same name, so a second round trip in one test replaces the first
        // file.
        const std::string file = scratch.Path("scan.jsonl");
        std::string reason;
        // This form also passes the scan's files summary, so the largest-file list and the type
        // tally are written and can be compared after the load.
        ASSERT_TRUE(SaveScan(scanned, scannedTotals.files, file.c_str(), &reason)) << reason;
        FolderNode loaded;
        ScanTotals loadedTotals;
        LoadFailure failure;
        // The line and reason are printed on failure so a refused round trip shows where the
        // reader stopped.
        ASSERT_TRUE(LoadScan(file.c_str(), &loaded, &loadedTotals, &failure))
            << failure.line << ": " << failure.reason;
        EXPECT_TRUE(SameTree(scanned, loaded));
        EXPECT_EQ(loadedTotals.totalFiles, scannedTotals.totalFiles);
        EXPECT_EQ(loadedTotals.totalFolders, scannedTotals.totalFolders);
        // Comparing the folder trees and counts alone would not catch a files summary dropped or
        // altered on the way, so it is compared separately.
        ExpectSameFiles(scannedTotals.files, loadedTotals.files);
    }

    // The largest files and the types, figure by figure and byte by byte.
    static void ExpectSameFiles(const ScanFiles& saved, const ScanFiles& loaded) {
        // A saved file that carries the summary must load with known set; a version 1 file loads
        // with it unset, as the sound-file test shows.
        EXPECT_TRUE(loaded.known);
        const std::vector<LargeFile> a = saved.largest.Sorted();
        const std::vector<LargeFile> b = loaded.largest.Sorted();
        // Sizes are asserted first so indexing b by a's positions stays in range; each field then
        // fails at the first differing entry, reported with its index.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].bytes, b[i].bytes) << i;
            // The modification time must come back exactly, not only the size and path.
            ASSERT_EQ(a[i].modified, b[i].modified) << i;
            ASSERT_STREQ(a[i].path.Text(), b[i].path.Text()) << i;
        }
        // Summary splits the tally into the kept types and one remainder, so both the kept
        // entries, position by position, and the summed rest must match.
        const TypeSummary x = saved.types.Summary();
        const TypeSummary y = loaded.types.Summary();
        ASSERT_EQ(x.kept.size(), y.kept.size());
        for (size_t i = 0; i < x.kept.size(); ++i) {
            ASSERT_EQ(x.kept[i].extension, y.kept[i].extension) << i;
            ASSERT_EQ(x.kept[i].files, y.kept[i].files) << i;
            ASSERT_EQ(x.kept[i].bytes, y.kept[i].bytes) << i;
        }
        // otherTypes counts how many types were folded into the remainder, compared along with its
        // file and byte totals.
        EXPECT_EQ(x.otherTypes, y.otherTypes);
        EXPECT_EQ(x.other.files, y.other.files);
        EXPECT_EQ(x.other.bytes, y.other.bytes);
    }

    FixtureTree scratch;  // where the saved files go
    FixtureTree tree;     // what is scanned
    // The tree under test, either scanned from tree or built by hand; tests pass it with totals to
    // ExpectRoundTrip.
    FolderNode root;
    ScanTotals totals;
};

// Valid UTF-8 and plain ASCII pass through, while '%' and each byte of an invalid sequence become
// % and two upper-case hex digits; for example "100%" becomes "100%25" because '%' is byte 0x25,
// and "%41" gains a 25 so it cannot be read back as 'A'.
TEST(PathBytesEncodingTest, KeepsUtf8AndEscapesEveryOtherByte) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"plain name", "plain name"},
        {"100%", "100%25"},
        {"%41", "%2541"},                            // looks like an escape
        {"caf\xE9", "caf%E9"},                       // an ANSI e-acute
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 kept
        {"\xF0\x9F\x93\x81", "\xF0\x9F\x93\x81"},    // four bytes
        {"\xC0\xAF", "%C0%AF"},                      // overlong
        {"\xED\xA0\x80", "%ED%A0%80"},               // a surrogate
        {"\xF4\x90\x80\x80", "%F4%90%80%80"},        // past U+10FFFF
        {"\xE2\x82", "%E2%82"},                      // cut short at the end
        {"\xE2\x82x", "%E2%82x"},                    // cut short before ASCII
        {"\x80\xFF", "%80%FF"},                      // stray bytes
        {"a\n\t\"\\\x7F", "a\n\t\"\\\x7F"},          // JSON escapes these itself
    };
    // Every case is checked both ways: encoding gives the text, and decoding that text gives the
    // original bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(EncodePathBytes(c.bytes), c.text);
        std::string decoded;
        ASSERT_TRUE(DecodePathBytes(c.text, &decoded));
        EXPECT_EQ(decoded, c.bytes);
    }
    std::string decoded;
    // The encoder writes upper-case digits, but the decoder also takes lower case.
    EXPECT_TRUE(DecodePathBytes("%c3%A9", &decoded));  // either case of hex digit
    EXPECT_EQ(decoded, "\xC3\xA9");
    // Refused: a '%' with no hex digit or only one after it, a non-hex digit in either place, and
    // %00, which would decode to a NUL.
    for (const char* bad : {"%", "%4", "a%4", "%G0", "%0g", "%00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DecodePathBytes(bad, &decoded));
    }
    // The string is built with an explicit length of 3 so the raw NUL stays inside it; a raw NUL
    // is refused just as an escaped one is.
    EXPECT_FALSE(DecodePathBytes(std::string("a\0b", 3), &decoded));
}

TEST_F(SavedScanTest, AwkwardNamesComeBackByteForByte) {
    // The names cover an ANSI byte, UTF-8 mixed with a stray byte, a literal '%', text that looks
    // like an escape, stray high bytes, a truncated sequence and an overlong one.
    std::vector<std::string> names = {"caf\xE9", "\xC3\xA9t\xE9", "100% done", "%41",
                                      "it's",    "\x80\xFF",      "\xE2\x82",  "\xC0\xAF"};
#ifndef _WIN32
    // Names only the host's file systems allow; "\" reaches the scan escaped.
    for (const char* name : {"two\nlines", "tab\there", "quote\"d", "back\\slash", "del\x7F"}) {
        names.push_back(name);
    }
#endif
    // Sizes count up from 1, so every file has a different size and a file paired with the wrong
    // name would show a wrong figure.
    int size = 1;
    for (const std::string& name : names) {
        tree.AddFolder(name);
        tree.AddFile(name + "/f", size++);
    }
    // A folder with an escape-like name inside one whose name holds an invalid byte checks that a
    // child's path joins two encoded names.
    tree.AddFolder("caf\xE9/%41");
    tree.AddFile("caf\xE9/%41/g", 1000);
    // The same names as files, with extensions of such bytes.
    for (const std::string& name : names) tree.AddFile("f." + name, size++);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    // The count covers the folders below the root: one per name plus "%41", so 9 on Windows and 14
    // on the host with its five extra names.
    ASSERT_EQ(totals.totalFolders, static_cast<int32_t>(names.size()) + 1);

    ExpectRoundTrip(root, totals);
}

TEST_F(SavedScanTest, GeneratedTreeComesBackExactly) {
    TreeShape shape;
    shape.folders = 400;
    shape.files = 3000;
    shape.largeFiles = 2;  // past 32 bits, so sizes must stay exact
    const GeneratedTree generated(shape);
    generated.WriteTo(&tree);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    // Comparing as a double stays exact while the total is at most 2^53, and the two large files
    // push it past 32 bits.
    ASSERT_EQ(root.Size(), static_cast<double>(generated.TotalBytes()));

    ExpectRoundTrip(root, totals);
}

// More types than are kept: the rest comes back as one summed line.
TEST_F(SavedScanTest, TypesPastTheKeptCountComeBackSummed) {
    // No disk scan here: the root and totals are built by hand, so the root path need not exist.
    root.path.Assign("C:\\many");
    // Extensions t0, t1, ... are all distinct and type t holds t + 1 bytes, so each kept entry
    // differs from the others in bytes.
    for (size_t t = 0; t < FileTypes::kKeptTypes + 50; ++t) {
        const std::string name = "f.t" + std::to_string(t);
        totals.files.types.Add(name.c_str(), t + 1);
        // The root's own file count and bytes follow the same files, keeping the tree's figures
        // equal to the tally's.
        root.fileCount += 1;
        root.filesSize += static_cast<double>(t + 1);
    }
    totals.totalFiles = root.fileCount;
    // With kKeptTypes + 50 distinct types, exactly 50 fall past the kept count.
    ASSERT_EQ(totals.files.types.Summary().otherTypes, 50);

    ExpectRoundTrip(root, totals);
}

// A small saved scan, line by line, that each case below spoils in one way.
const std::string kHeader =
    R"({"format":"vellumap-scan","version":1,"path":"C:\\x","time":"t","bytes":15,"files":3,"folders":2})";
// The sizes add up to the header: bytes 15 = 5 + 4 + 6 and files 3 = 1 + 1 + 1, while folders 2
// counts a and b but not the root.
const std::string kRoot = R"({"depth":0,"name":"","subfolders":1,"files":1,"bytes":5})";
const std::string kA = R"({"depth":1,"name":"a","subfolders":1,"files":1,"bytes":4})";
// A leaf at depth 2 under a, matching a's subfolder count of 1.
const std::string kB = R"({"depth":2,"name":"b","subfolders":0,"files":1,"bytes":6})";

// Every line, the last included, ends in "\n", so the text ends on a complete line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Replaces the first occurrence of from; from must be present, since find would give npos and
// std::string::replace throws out_of_range for a start past the end.
std::string With(std::string line, const std::string& from, const std::string& to) {
    return line.replace(line.find(from), from.size(), to);
}

TEST_F(SavedScanTest, SoundFileLoads) {
    const std::string file = scratch.Path("sound.jsonl");
    // Line ends of either kind, keys in any order, spaces between tokens.
    WriteFile(file, Lines({kHeader, kRoot, kA}) +
                        "{ \"bytes\" : 6, \"name\" : \"b\", \"files\" : 1, \"subfolders\" : 0, "
                        "\"depth\" : 2 }\r\n");
    LoadFailure failure;
    std::string time;
    // This form also returns the header's time text.
    ASSERT_TRUE(LoadScan(file.c_str(), &root, &totals, &failure, &time)) << failure.reason;
    EXPECT_EQ(time, "t");
    EXPECT_EQ(std::string(root.path.Text()), "C:\\x");
    // The root's size is the sum of its folders, 5 + 4 + 6, matching the header's 15.
    EXPECT_EQ(root.Size(), 15.0);
    EXPECT_EQ(totals.totalFiles, 3);
    EXPECT_EQ(totals.totalFolders, 2);
    EXPECT_FALSE(totals.files.known);  // version 1 kept no files or types
    const FolderNode* b = root.ChildAt(0)->ChildAt(0);
    ASSERT_NE(b, nullptr);
    // The folder's path is the root path joined with each name by a backslash: C:\x, then a, then
    // b.
    EXPECT_EQ(std::string(b->path.Text()), "C:\\x\\a\\b");
    EXPECT_TRUE(ChildrenTile(root, true));
}

TEST_F(SavedScanTest, BadFilesAreRefusedWithTheirLine) {
    // A name of 70000 bytes makes its line longer than the 65536-byte bound tested by the last
    // case.
    const std::string longName(70000, 'n');
    const struct {
        const char* what;
        std::string text;
        int64_t line;
        const char* reason;
    } cases[] = {
        {"empty file", "", 1, "the file is empty"},
        {"random bytes", std::string("\x8F\x00\xFFq\x1B\n\x01", 7), 1,
         "not a saved scan: not JSON"},
        {"cut inside the header", kHeader.substr(0, 40), 1, "ends inside this line"},
        {"cut inside a folder", Lines({kHeader, kRoot, kA}) + kB.substr(0, 10), 4,
         "ends inside this line"},
        {"cut at a line end", Lines({kHeader, kRoot, kA}), 4, "ends after 1 of 2 folders"},
        {"header alone", Lines({kHeader}), 2, "ends after 0 of 2 folders"},
        {"wrong version", Lines({With(kHeader, "\"version\":1", "\"version\":3"), kRoot}), 1,
         "version 3, but this program reads versions 1 to 2"},
        {"version 0", Lines({With(kHeader, "\"version\":1", "\"version\":0"), kRoot}), 1,
         "version 0, but this program reads versions 1 to 2"},
        {"version as text", Lines({With(kHeader, "\"version\":1", "\"version\":\"1\"")}), 1,
         "\"version\" is not a number"},
        {"another format", Lines({With(kHeader, "vellumap-scan", "other")}), 1,
         "not a saved scan: no \"format\""},
        {"JSON of another shape", Lines({"[1,2]"}), 1, "not a saved scan: not a JSON object"},
        {"line that is not JSON", Lines({kHeader, kRoot, "a: 4", kB}), 3, "not JSON (at byte"},
        {"two objects on a line", Lines({kHeader, kRoot, kA + kA, kB}), 3, "not JSON"},
        {"line of an array", Lines({kHeader, kRoot, "[]", kB}), 3, "not a JSON object"},
        {"raw byte not UTF-8", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"\xE9\""), kB}), 3,
         "not JSON"},
        {"negative size", Lines({kHeader, kRoot, With(kA, ":4}", ":-4}"), kB}), 3,
         "\"bytes\" is negative"},
        {"fractional size", Lines({kHeader, kRoot, With(kA, ":4}", ":4.5}"), kB}), 3,
         "\"bytes\" is not a whole number"},
        {"size with exponent", Lines({kHeader, kRoot, With(kA, ":4}", ":4e0}"), kB}), 3,
         "\"bytes\" is not a whole number"},
        {"size as text", Lines({kHeader, kRoot, With(kA, ":4}", ":\"4\"}"), kB}), 3,
         "\"bytes\" is not a number"},
        {"size past 2^53", Lines({kHeader, kRoot, With(kA, ":4}", ":9007199254740993}"), kB}), 3,
         "\"bytes\" is larger than 9007199254740992"},
        {"size past 2^64", Lines({kHeader, kRoot, With(kA, ":4}", ":18446744073709551616}"), kB}),
         3, "\"bytes\" is larger than 9007199254740992"},
        {"negative file count",
         Lines({kHeader, kRoot, With(kA, "\"files\":1", "\"files\":-1"), kB}), 3,
         "\"files\" is negative"},
        {"size that is an object", Lines({kHeader, kRoot, With(kA, ":4}", ":{\"bytes\":4}}"), kB}),
         3, "\"bytes\" is not a number"},
        {"size that is true", Lines({kHeader, kRoot, With(kA, ":4}", ":true}"), kB}), 3,
         "\"bytes\" is not a number"},
        {"a key inside a nested object",
         Lines({kHeader, kRoot, With(kA, "\"depth\":1,", "\"x\":[{\"depth\":1}],"), kB}), 3,
         "no \"depth\""},
        {"no name", Lines({kHeader, kRoot, With(kA, "\"name\":\"a\",", ""), kB}), 3, "no \"name\""},
        {"depth jump", Lines({kHeader, kRoot, kA, With(kB, "\"depth\":2", "\"depth\":3")}), 4,
         "the depth jumps from 1 to 3"},
        {"no root first", Lines({kHeader, kA, kB}), 2, "the first folder is not the root"},
        {"a second root", Lines({kHeader, kRoot, kRoot, kB}), 3, "a second folder at depth 0"},
        {"depth past the bound", Lines({kHeader, kRoot, With(kA, "\"depth\":1", "\"depth\":1025")}),
         3, "\"depth\" is larger than 1024"},
        {"empty name", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"\""), kB}), 3,
         "\"name\" is empty or holds a separator"},
        {"name with a separator", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"a/b\""), kB}), 3,
         "\"name\" is empty or holds a separator"},
        {"bad escape in a name", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"a%4\""), kB}), 3,
         "\"name\" holds a bad % escape or a NUL"},
        {"NUL in a name", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"a\\u0000\""), kB}), 3,
         "\"name\" holds a bad % escape or a NUL"},
        {"more folders than the header", Lines({kHeader, kRoot, kA, kB, kA}), 5,
         "more folders than the header's 2"},
        {"no subfolder count", Lines({kHeader, kRoot, With(kA, "\"subfolders\":1,", ""), kB}), 3,
         "no \"subfolders\""},
        {"more subfolders than the count",
         Lines({With(kHeader, "\"folders\":2", "\"folders\":3"), kRoot, kA, kB, kA}), 5,
         "one folder more than the subfolder count of 1 on line 2"},
        {"fewer subfolders than the count",
         Lines({With(kHeader, "\"folders\":2", "\"folders\":1"), kRoot, kA}), 4,
         "line 3 has a subfolder count of 1, but 0 subfolders follow it"},
        {"fewer subfolders, found at the next line",
         Lines({kHeader, With(kRoot, "\"subfolders\":1", "\"subfolders\":2"), kA,
                With(kB, "\"depth\":2", "\"depth\":1")}),
         4, "line 3 has a subfolder count of 1, but 0 subfolders follow it"},
        {"files that do not add up",
         Lines({With(kHeader, "\"files\":3", "\"files\":4"), kRoot, kA, kB}), 1,
         "the folders hold 3 files, but the header says 4"},
        {"bytes that do not add up",
         Lines({With(kHeader, "\"bytes\":15", "\"bytes\":16"), kRoot, kA, kB}), 1,
         "the folders hold other than the header's 16 bytes"},
        {"bytes past the header's",
         Lines({With(kHeader, "\"bytes\":15", "\"bytes\":14"), kRoot, kA, kB}), 4,
         "the folders hold more than the header's 14 bytes"},
        // 2^53 + 1 is 2^53 as a double.
        {"bytes one past 2^53 in all",
         Lines({With(kHeader, "\"bytes\":15", "\"bytes\":9007199254740992"),
                With(kRoot, ":5}", ":9007199254740991}"), With(kA, ":4}", ":1}"),
                With(kB, ":6}", ":1}")}),
         4, "the folders hold more than the header's 9007199254740992 bytes"},
        {"overlong line", Lines({kHeader, kRoot, With(kA, "\"a\"", "\"" + longName + "\""), kB}), 3,
         "a line longer than 65536 bytes"},
    };
    const std::string file = scratch.Path("bad.jsonl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is overwritten for each case, and root and totals are reused, so any node
        // a failed load kept would show in the checks below.
        WriteFile(file, c.text);
        LoadFailure failure;
        EXPECT_FALSE(LoadScan(file.c_str(), &root, &totals, &failure));
        EXPECT_FALSE(failure.unreadable);
        EXPECT_EQ(failure.line, c.line);
        // Only a substring is matched, since a reason may carry more, such as the byte offset
        // after "not JSON".
        EXPECT_NE(failure.reason.find(c.reason), std::string::npos) << failure.reason;
        // A reason is one line with no line ends, so it can be shown after the file name and line
        // number.
        EXPECT_EQ(failure.reason.find_first_of("\r\n"), std::string::npos);
        // Nothing of the file is kept.
        EXPECT_EQ(root.ChildCount(), 0);
        EXPECT_EQ(root.path.Length(), 0u);
    }
}

TEST(LoadFailureTextTest, NamesTheFileAndTheLineAndCutsTheFileToFit) {
    LoadFailure refused;
    refused.line = 3;
    refused.reason = "\"depth\" is not a whole number";
    LoadFailure unreadable;
    unreadable.unreadable = true;
    unreadable.reason = "cannot be opened: No such file or directory";
    // "é" is two bytes: a cut never keeps half of it.
    const std::string file = "C:\\caf\xC3\xA9\\old.vscan";
    // The full text is 51 bytes: 18 for the file (é is two), 4 for ":3: " and 29 for the reason.
    // At 46 the start of the file gives way to "..." before "\old.vscan"; 47 leaves one byte
    // spare, too little for é, and 48 fits it. At 10 the result is the text's first 10 bytes, all
    // of them from the file.
    const struct {
        const char* what;
        const LoadFailure& failure;
        size_t limit;
        std::string expected;
    } cases[] = {
        {"with its line", refused, SIZE_MAX, file + ":3: \"depth\" is not a whole number"},
        {"no line when unreadable", unreadable, SIZE_MAX,
         file + ": cannot be opened: No such file or directory"},
        {"exactly fits", refused, 51, file + ":3: \"depth\" is not a whole number"},
        {"the file's end kept", refused, 46, "...\\old.vscan:3: \"depth\" is not a whole number"},
        {"a character whole or not at all", refused, 47,
         "...\\old.vscan:3: \"depth\" is not a whole number"},
        {"the character whole", refused, 48,
         "...\xC3\xA9\\old.vscan:3: \"depth\" is not a whole number"},
        {"the reason's start when not even it fits", refused, 10, file.substr(0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each result must equal the expected text and stay within the limit given.
        const std::string text = LoadFailureText(file, c.failure, c.limit);
        EXPECT_EQ(text, c.expected);
        EXPECT_LE(text.size(), c.limit);
    }
}

TEST_F(SavedScanTest, MissingFileIsUnreadable) {
    LoadFailure failure;
    EXPECT_FALSE(LoadScan(scratch.Path("none.jsonl").c_str(), &root, &totals, &failure));
    EXPECT_TRUE(failure.unreadable);
    EXPECT_EQ(failure.line, 0);
}

TEST_F(SavedScanTest, SaveRefusesWhatALoadWouldRefuse) {
    std::vector<TreeRow> tooDeep = {{0, "", 0, 0}};
    // The chain reaches kDeepestSavedFolder + 1, one level past the deepest a save takes.
    for (int depth = 1; depth <= kDeepestSavedFolder + 1; ++depth)
        tooDeep.push_back({depth, "d", 0, 0});
    // Each case builds a tree the save must refuse, with a reason holding the given words; in the
    // 2^53 + 1 case the root's 2^53 plus a's 1 byte rounds back to 2^53 as a double, yet the save
    // is still refused.
    const struct {
        const char* what;
        std::string rootPath;
        std::vector<TreeRow> rows;
        const char* reason;
    } cases[] = {
        {"no root path", "", {{0, "", 0, 0}}, "no root path"},
        {"a fraction of a byte", "C:\\x", {{0, "", 1, 0}, {1, "a", 1, 1.5}}, "whole count"},
        {"negative bytes", "C:\\x", {{0, "", 1, 0}, {1, "a", 1, -1}}, "whole count"},
        {"past 2^53 bytes",
         "C:\\x",
         {{0, "", 1, 0}, {1, "a", 1, 18014398509481984.0}},
         "more than 2^53 bytes"},
        {"2^53 + 1 bytes in all, 2^53 as a double",
         "C:\\x",
         {{0, "", 1, 9007199254740992.0}, {1, "a", 1, 1}},
         "more than 2^53 bytes"},
        {"a name with a separator", "C:\\x", {{0, "", 0, 0}, {1, "a/b", 1, 1}}, "told apart"},
        {"too deep", "C:\\x", tooDeep, "deeper"},
    };
    const std::string file = scratch.Path("refused.jsonl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderNode tree;
        BuildTree(&tree, c.rootPath, c.rows);
        std::string reason;
        EXPECT_FALSE(SaveScan(tree, file.c_str(), &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // A refused save leaves nothing at the target name.
        EXPECT_FALSE(Exists(file));
    }
}

// The tree's doubles round 2^53 + 1 back to 2^53, and a sum past 2^64 wraps
// in integers: a save past 2^53 is refused by naming that bound, whatever
// figure shows it. Exactly 2^53 still saves.
TEST_F(SavedScanTest, SaveRefusesFilesPastTwoToThe53) {
    // Five of these sum to 2^64 + 2^62 - 5, which wraps in 64 bits to 2^62 - 5; the save must
    // still name the 2^53 bound.
    const uint64_t huge = (uint64_t{1} << 62) - 1;
    const struct {
        const char* what;
        std::vector<uint64_t> sizes;
        bool saved;
    } cases[] = {
        {"exactly 2^53", {kExactBytes - 1, 1}, true},
        {"2^53 + 1 in two files", {kExactBytes, 1}, false},
        {"one file of 2^53 + 1", {kExactBytes + 1}, false},
        {"five files of 2^62 - 1", {huge, huge, huge, huge, huge}, false},
    };
    const std::string file = scratch.Path("huge.jsonl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderNode tree;
        ScanTotals scanned;
        tree.path.Assign("C:\\x");
        // Each size goes into the tree's counts, the type tally and the largest-file list, so all
        // three figures describe the same files.
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const std::string name = "f" + std::to_string(i) + ".img";
            tree.fileCount += 1;
            tree.filesSize += static_cast<double>(c.sizes[i]);
            scanned.files.types.Add(name.c_str(), c.sizes[i]);
            scanned.files.largest.Add(c.sizes[i], 0, tree.path, name.c_str());
        }
        scanned.totalFiles = tree.fileCount;
        std::string reason;
        EXPECT_EQ(SaveScan(tree, scanned.files, file.c_str(), &reason), c.saved) << reason;
        if (!c.saved) {
            EXPECT_NE(reason.find("more than 2^53 bytes"), std::string::npos) << reason;
        }
        // The file exists only after a successful save; it is removed so the next case starts with
        // none.
        EXPECT_EQ(Exists(file), c.saved);
        remove(file.c_str());
    }
}

TEST_F(SavedScanTest, SaveReplacesTheFileAndLeavesNothingElse) {
    BuildTree(&root, "C:\\x", {{0, "", 1, 5}, {1, "a", 2, 7}});
    const std::string file = scratch.Path("scan.jsonl");
    WriteFile(file, "an older file\n");
    std::string reason;
    // The target already holds other content, which the save must replace.
    ASSERT_TRUE(SaveScan(root, file.c_str(), &reason)) << reason;

    FolderNode loaded;
    LoadFailure failure;
    ASSERT_TRUE(LoadScan(file.c_str(), &loaded, &totals, &failure)) << failure.reason;
    EXPECT_TRUE(SameTree(root, loaded));
    // The folder's only entry is the scan, so no temporary is left beside it.
    StringList names;
    ListDirectory(TextString(scratch.Root().c_str()), &names, false);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_STREQ(names.At(0)->Text(), "scan.jsonl");
}

TEST_F(SavedScanTest, FailedOrInterruptedSaveKeepsTheOldFile) {
    BuildTree(&root, "C:\\x", {{0, "", 1, 5}});
    const std::string file = scratch.Path("scan.jsonl");
    WriteFile(file, "the old file\n");

    {
        // Stopped half way: the final name is not touched, the half file goes.
        FileReplacement replacement(file.c_str());
        std::string reason;
        FILE* out = replacement.Open(&reason);
        ASSERT_NE(out, nullptr) << reason;
        // Part of a header is written and flushed so the bytes reach the temporary while the final
        // name still holds the old text.
        fputs("{\"format\":", out);
        fflush(out);
        EXPECT_EQ(ReadFile(file), "the old file\n");
        // While the replacement is open, its temporary exists beside the file.
        EXPECT_TRUE(Exists(replacement.TemporaryName()));
    }
    // The replacement leaves scope without being completed, and the old file is unchanged.
    EXPECT_EQ(ReadFile(file), "the old file\n");

    // A folder that is not there.
    std::string reason;
    // The parent folder does not exist, so there is nowhere to put the temporary and the save
    // fails.
    const std::string nowhere = scratch.Path("missing/scan.jsonl");
    EXPECT_FALSE(SaveScan(root, nowhere.c_str(), &reason));
    EXPECT_FALSE(Exists(nowhere));
}

}  // namespace
