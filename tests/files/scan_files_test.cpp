// The largest files and the files by type, fed as a scan feeds them: kept
// against a brute-force sort of everything, merged parts against one pass,
// and the memory the largest files hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/file_types.h"
#include "files/largest_files.h"
#include "foundation/byte_figures.h"

namespace {

struct OfferedFile {
    std::string folder;
    std::string name;
    uint64_t bytes;
    std::string Path() const { return folder + "\\" + name; }
};

// Many equal sizes, so that ties decide at the cut; paths of varied length.
std::vector<OfferedFile> ManyFiles(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<OfferedFile> files;
    for (size_t i = 0; i < count; ++i) {
        const std::string folder =
            "C:\\data\\" + std::string(random() % 40, 'd') + "\\f" + std::to_string(random() % 50);
        const std::string name = "n" + std::to_string(i) + (i % 3 ? ".Bin" : ".txt");
        files.push_back({folder, name, (random() % 300) * 1000});
    }
    return files;
}

// What the list must hold: everything sorted, largest first then by path.
std::vector<OfferedFile> Expected(std::vector<OfferedFile> files, size_t count) {
    std::sort(files.begin(), files.end(), [](const OfferedFile& a, const OfferedFile& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return a.Path() < b.Path();
    });
    files.resize(std::min(count, files.size()));
    return files;
}

void Offer(LargestFiles* largest, const std::vector<OfferedFile>& files) {
    for (const OfferedFile& file : files) {
        largest->Add(file.bytes, static_cast<int64_t>(file.bytes) * 7,
                     TextString(file.folder.c_str()), file.name.c_str());
    }
}

void ExpectSame(const std::vector<LargeFile>& kept, const std::vector<OfferedFile>& expected) {
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].bytes, expected[i].bytes);
        EXPECT_EQ(kept[i].path.Text(), expected[i].Path());
        EXPECT_EQ(kept[i].modified, static_cast<int64_t>(expected[i].bytes) * 7);
    }
}

TEST(LargestFilesTest, KeepsTheLargestWithTiesByPath) {
    for (const size_t count : {size_t{1}, size_t{10}, size_t{999}, size_t{1000}, size_t{5000}}) {
        SCOPED_TRACE(count);
        const std::vector<OfferedFile> files = ManyFiles(count, static_cast<uint32_t>(count));
        LargestFiles largest;
        Offer(&largest, files);
        ExpectSame(largest.Sorted(), Expected(files, LargestFiles::kKept));
    }
}

TEST(LargestFilesTest, PathsAreJoinedAsTheTreeJoinsThem) {
    LargestFiles largest(2);
    largest.Add(5, 0, TextString("C:\\"), "root.bin");
    largest.Add(9, 0, TextString("/tmp/x"), "100%.bin");
    const std::vector<LargeFile> kept = largest.Sorted();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_STREQ(kept[0].path.Text(), "/tmp/x\\100%.bin");
    EXPECT_STREQ(kept[1].path.Text(), "C:\\root.bin");
}

// Parts of a scan, each kept apart and merged in any order, give what one
// pass over all of them keeps.
TEST(LargestFilesTest, MergedPartsEqualOnePass) {
    const std::vector<OfferedFile> files = ManyFiles(6000, 7);
    LargestFiles serial;
    Offer(&serial, files);
    for (const int parts : {2, 3, 7}) {
        SCOPED_TRACE(parts);
        std::vector<LargestFiles> workers(static_cast<size_t>(parts));
        std::mt19937 random(static_cast<uint32_t>(parts));
        for (const OfferedFile& file : files) {
            workers[random() % workers.size()].Add(file.bytes, static_cast<int64_t>(file.bytes) * 7,
                                                   TextString(file.folder.c_str()),
                                                   file.name.c_str());
        }
        LargestFiles merged;
        for (size_t i = workers.size(); i-- > 0;) merged.Merge(workers[i]);
        ExpectSame(merged.Sorted(), Expected(files, LargestFiles::kKept));
        ExpectSame(serial.Sorted(), Expected(files, LargestFiles::kKept));
    }
}

// At most 32 bytes per kept file besides its path's own block, however many
// files pass and however long the paths of those that left again.
TEST(LargestFilesTest, MemoryIsBoundedByTheKeptPaths) {
    static_assert(sizeof(LargeFile) <= 32, "a kept file's slot fits 32 bytes");
    std::vector<OfferedFile> files = ManyFiles(20000, 3);
    // Long paths early, which later larger files push out.
    for (size_t i = 0; i < 2000; ++i) {
        files[i].bytes = 1;
        files[i].name = std::string(200, 'x') + std::to_string(i);
    }
    LargestFiles largest;
    Offer(&largest, files);
    const std::vector<LargeFile> kept = largest.Sorted();
    ASSERT_EQ(kept.size(), LargestFiles::kKept);
    size_t bound = 0;
    for (const LargeFile& file : kept) bound += file.path.Length() + 1 + 32;
    EXPECT_LE(largest.MemoryBytes(), bound);
}

TEST(FileTypesTest, ExtensionIsTheLowerCasedTextAfterTheLastDot) {
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"photo.JPG", "jpg"},
        {"archive.tar.Gz", "gz"},
        {"README", ""},
        {"trailing.", ""},
        {".bashrc", "bashrc"},
        {"100%.PDF", "pdf"},
        {"ctl\x01.L\tG", "l\tg"},
        {"caf\xC3\x89.\xC3\x89T", "\xC3\x89t"},  // only ASCII letters are lowered
        {"c<0001>x.Bin", "bin"},
        // A host name's backslash and 0x7F come up as 0x7F 'S' and 0x7F 'E': those
        // letters name bytes and keep their case.
        {"f.a\x7FSB", "a\x7FSb"},
        {"g.X\x7F"
         "Ey",
         "x\x7F"
         "Ey"},
        {"h.\x7F"
         "E\x7FSS",
         "\x7F"
         "E\x7FSs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtensionOf(c.name), c.extension);
        // The scan's key, and what a saved scan's type line may hold, are the same text.
        FileTypes types;
        types.Add(c.name, 1);
        EXPECT_EQ(types.Summary().kept.at(0).extension, c.extension);
        EXPECT_TRUE(IsTypeKey(c.extension));
    }
}

// Types past the kept count are summed by bytes, ties at the cut going by
// name; parts merged in any order give the same summary as one pass.
TEST(FileTypesTest, CutByBytesAndMergedPartsEqualOnePass) {
    std::vector<std::pair<std::string, uint64_t>> files;
    const size_t types = FileTypes::kKeptTypes + 100;
    for (size_t t = 0; t < types; ++t) {
        // Three types of each size: the cut falls inside a group of equal bytes.
        const uint64_t bytes = 10 * (t / 3 + 1);
        files.push_back({"a.T" + std::to_string(t), bytes / 2});
        files.push_back({"b.t" + std::to_string(t), bytes - bytes / 2});
    }
    files.push_back({"no-extension", 5});
    FileTypes serial;
    for (const auto& file : files) serial.Add(file.first.c_str(), file.second);
    const TypeSummary summary = serial.Summary();

    ASSERT_EQ(summary.kept.size(), FileTypes::kKeptTypes);
    EXPECT_EQ(summary.otherTypes, 101);
    // The heaviest first, then in order throughout.
    EXPECT_EQ(summary.kept[0].bytes, 10 * ((types - 1) / 3 + 1));
    EXPECT_EQ(summary.kept[0].files, 2);
    int64_t fileCount = 0;
    uint64_t bytes = 0;
    for (const TypeTotal& type : summary.kept) {
        fileCount += type.files;
        bytes += type.bytes;
    }
    uint64_t all = 0;
    for (const auto& file : files) all += file.second;
    EXPECT_EQ(fileCount + summary.other.files, static_cast<int64_t>(files.size()));
    EXPECT_EQ(bytes + summary.other.bytes, all);
    for (size_t i = 1; i < summary.kept.size(); ++i) {
        const TypeTotal& a = summary.kept[i - 1];
        const TypeTotal& b = summary.kept[i];
        ASSERT_TRUE(a.bytes > b.bytes || (a.bytes == b.bytes && a.extension < b.extension)) << i;
    }

    std::mt19937 random(11);
    std::vector<FileTypes> parts(4);
    for (const auto& file : files) parts[random() % 4].Add(file.first.c_str(), file.second);
    FileTypes merged;
    for (int i : {2, 0, 3, 1}) merged.Merge(parts[static_cast<size_t>(i)]);
    const TypeSummary again = merged.Summary();
    ASSERT_EQ(again.kept.size(), summary.kept.size());
    for (size_t i = 0; i < again.kept.size(); ++i) {
        ASSERT_EQ(again.kept[i].extension, summary.kept[i].extension) << i;
        ASSERT_EQ(again.kept[i].files, summary.kept[i].files) << i;
        ASSERT_EQ(again.kept[i].bytes, summary.kept[i].bytes) << i;
    }
    EXPECT_EQ(again.other.files, summary.other.files);
    EXPECT_EQ(again.other.bytes, summary.other.bytes);
    EXPECT_EQ(again.otherTypes, summary.otherTypes);
}

// Past 2^53 a type's bytes stop just past the bound instead of wrapping at
// 2^64, in one pass, in merged parts and after a removal alike.
TEST(FileTypesTest, BytesStopPastTwoToThe53) {
    const uint64_t huge = (uint64_t{1} << 62) - 1;
    const struct {
        const char* what;
        std::vector<uint64_t> sizes;
        uint64_t bytes;
    } cases[] = {
        {"exactly 2^53", {kExactBytes - 1, 1}, kExactBytes},
        {"one past", {kExactBytes, 1}, kExactBytes + 1},
        {"five of 2^62 - 1, past 2^64", {huge, huge, huge, huge, huge}, kExactBytes + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileTypes serial;
        std::vector<FileTypes> parts(2);
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            serial.Add("f.BIN", c.sizes[i]);
            parts[i % 2].Add("f.bin", c.sizes[i]);
        }
        FileTypes merged;
        for (const FileTypes& part : parts) merged.Merge(part);
        for (const FileTypes* types : {&serial, &merged}) {
            const TypeSummary summary = types->Summary();
            ASSERT_EQ(summary.kept.size(), 1u);
            EXPECT_EQ(summary.kept[0].files, static_cast<int64_t>(c.sizes.size()));
            EXPECT_EQ(summary.kept[0].bytes, c.bytes);
        }
        // A sum past the bound no longer knows what it held: it stays past.
        serial.Remove("g.bin", 1);
        EXPECT_EQ(serial.Summary().kept[0].bytes,
                  IsPastExactBytes(c.bytes) ? c.bytes : c.bytes - 1);
    }
}

}  // namespace
