// The listing hands each folder up by a text that opens that folder again, in
// the UTF-8 and in the legacy code page: folders whose short names collide
// (Wine makes them of four characters and a hash), or whose short name is
// another folder's real name, are each found once with their own contents.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/folder_search.h"
#include "platform/name_code_page_win32.h"
#include "tests/support/fixture_tree.h"

namespace {

constexpr unsigned kLegacyCodePage = 1252;

// Folders of one file each, named in UTF-16: made and removed through the
// wide calls, since the fixture's ANSI calls cannot name them.
class WideFolders {
public:
    explicit WideFolders(const std::string& root) : root(root.begin(), root.end()) {}
    ~WideFolders() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            DeleteFileW((*it + L"\\f").c_str());
            RemoveDirectoryW(it->c_str());
        }
    }
    WideFolders(const WideFolders&) = delete;
    WideFolders& operator=(const WideFolders&) = delete;

    void Add(const std::wstring& name, int64_t size) {
        const std::wstring folder = root + L"\\" + name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        made.push_back(folder);
        HANDLE file = CreateFileW((folder + L"\\f").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        ASSERT_TRUE(sized);
    }

    void Remove(const std::wstring& name) {
        const std::wstring folder = root + L"\\" + name;
        DeleteFileW((folder + L"\\f").c_str());
        ASSERT_TRUE(RemoveDirectoryW(folder.c_str()));
        made.erase(std::find(made.begin(), made.end(), folder));
    }

    // The short name the file system gave the folder; empty when none.
    std::wstring ShortName(const std::wstring& name) const {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((root + L"\\" + name).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return std::wstring();
        FindClose(search);
        return found.cAlternateFileName;
    }

private:
    std::wstring root;
    std::vector<std::wstring> made;
};

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstEntry((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextEntry(search, &entry));
    FindEntryClose(search);
    return names;
}

uint64_t FileBytes(const std::string& folder) {
    uint64_t bytes = 0;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstEntry((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            bytes += (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    } while (FindNextEntry(search, &entry));
    FindEntryClose(search);
    return bytes;
}

// The bytes found in each folder of the root through the name the listing
// handed up for it, smallest first.
std::vector<uint64_t> BytesFoundByHandedUpNames(const std::string& root) {
    std::vector<uint64_t> found;
    for (const std::string& name : FolderNames(root))
        found.push_back(FileBytes(root + "\\" + name));
    std::sort(found.begin(), found.end());
    return found;
}

class ListingNamesTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { SetNameCodePageForTest(GetParam()); }
    void TearDown() override { SetNameCodePageForTest(0); }

    FixtureTree tree;
    WideFolders folders{tree.Root()};  // removed before the tree
};

// Both share the short name ABCD~04B under Wine.
const wchar_t kFirstOfPair[] = L"abcd\x5DE3\x7DFF\x8B9B";
const wchar_t kSecondOfPair[] = L"abcd\x9373\x5424\x941D";

TEST_P(ListingNamesTest, FoldersWhoseShortNamesCollideAreEachFoundOnce) {
    folders.Add(kFirstOfPair, 1024);
    folders.Add(kSecondOfPair, 2048);
    EXPECT_EQ(BytesFoundByHandedUpNames(tree.Root()), (std::vector<uint64_t>{1024, 2048}));
}

// Wine's short names come from the name alone, so the folder gets the same
// one again beside a real folder of that name, which must come first.
TEST_P(ListingNamesTest, FolderNamedLikeAnothersShortNameIsNotTakenForIt) {
    folders.Add(kFirstOfPair, 4096);
    const std::wstring shortName = folders.ShortName(kFirstOfPair);
    if (shortName.empty()) GTEST_SKIP() << "no short names on this volume";
    folders.Remove(kFirstOfPair);
    folders.Add(shortName, 8192);
    folders.Add(kFirstOfPair, 4096);
    if (folders.ShortName(kFirstOfPair) != shortName) GTEST_SKIP() << "short names not from names";
    EXPECT_EQ(BytesFoundByHandedUpNames(tree.Root()), (std::vector<uint64_t>{4096, 8192}));
}

INSTANTIATE_TEST_SUITE_P(BothCodePages, ListingNamesTest,
                         ::testing::Values(kLegacyCodePage, static_cast<unsigned>(CP_UTF8)));

}  // namespace
