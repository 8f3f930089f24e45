// Names handed up as texts and read back: escapes that round trip in both code
// pages, and never turn into separators, drive colons or NULs on the way.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/name_code_page_win32.h"
#include "platform/wide_names_win32.h"
#include "platform/wine_unix_path_win32.h"

namespace {

constexpr unsigned kLegacyCodePage = 1252;

struct PathCase {
    const char* path;
    const wchar_t* wide;  // empty: refused
};

// Escapes are read back last: what they stand for is a name character.
const PathCase kPathCases[] = {
    {"C:\\d\\co<003A>lon", L"\\\\?\\C:\\d\\co:lon"},
    {"C:\\d\\ta<0009>b<000A>", L"\\\\?\\C:\\d\\ta\tb\n"},
    {"C:\\d\\<003C>003A>", L"\\\\?\\C:\\d\\<003A>"},
    {"C:\\d\\<6570><636e>", L"\\\\?\\C:\\d\\\x6570\x636E"},
    {"C:/d//e\\\\f", L"\\\\?\\C:\\d\\e\\f"},
    {"\\\\?\\C:\\d\\co<003A>lon", L"\\\\?\\C:\\d\\co:lon"},
    // Not escapes: left as they are.
    {"C:\\d\\<0x1F>", L"\\\\?\\C:\\d\\<0x1F>"},
    {"C:\\d\\< 01F>", L"\\\\?\\C:\\d\\< 01F>"},
    {"C:\\d\\<00G1><12>", L"\\\\?\\C:\\d\\<00G1><12>"},
    // A separator or a NUL inside a name would name another entry.
    {"C:\\d\\back<005C>slash", L""},
    {"C:\\d\\a<005C><005C>b", L""},
    {"C:\\d\\a<002F>b", L""},
    {"\\\\?\\C:\\d\\a<005C>b", L""},
    {"C:\\d\\cut<0000>", L""},
    // "." and ".." resolved before the prefix turns the system's clean-up off;
    // escaped text is a name even beside them.
    {"C:\\d\\x\\..\\y", L"\\\\?\\C:\\d\\y"},
    {"C:\\.", L"\\\\?\\C:\\"},
    {"C:/d/./e/.", L"\\\\?\\C:\\d\\e"},
    {"C:\\..\\..\\d", L"\\\\?\\C:\\d"},
    {"C:\\d\\co<003A>lon\\..\\dot.", L"\\\\?\\C:\\d\\dot."},
    {"C:\\d\\back<005C>slash\\..", L"\\\\?\\C:\\d"},
    {"\\\\server\\share\\..\\x\\.", L"\\\\?\\UNC\\server\\share\\x"},
};

// A path whose names hold control characters or wildcard characters goes,
// under Wine, by its Linux path; its names are the same.
std::wstring AsOpened(const std::wstring& path) {
    if (!NeedsLinuxPath(path)) return path;
    const std::wstring onLinux = WineUnixPath(path);
    return onLinux.empty() ? path : onLinux;
}

TEST(WideLongPath, ReadsEscapesBackAsNameCharacters) {
    for (const PathCase& c : kPathCases) {
        EXPECT_EQ(WideLongPath(c.path), AsOpened(c.wide)) << c.path;
    }
}

// The Linux path of a folder as Wine maps it; empty outside Wine.
std::wstring LinuxFolder(const wchar_t* folder) {
    using Convert = char* (*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = convert ? convert(folder) : nullptr;
    if (unix == nullptr) return std::wstring();
    std::wstring wide;
    for (const char* c = unix; *c != '\0'; ++c) wide += *c == '/' ? L'\\' : wchar_t(*c);
    HeapFree(GetProcessHeap(), 0, unix);
    while (!wide.empty() && wide.back() == L'\\') wide.pop_back();
    return wide;
}

// Under Wine: a name with a control character or one of *?<>|" opens only by
// its Linux path, which comes from its own drive's mapping (C: is the
// prefix's drive_c, not the Linux root), also for a name at a drive's root.
TEST(WideLongPath, NamesOnlyWineListsGoByTheirDrivesLinuxPath) {
    const std::wstring drive = LinuxFolder(L"C:\\");
    const std::wstring windows = LinuxFolder(L"C:\\windows");
    if (drive.empty() || windows.empty()) GTEST_SKIP() << "not under Wine";
    const struct {
        const char* path;
        std::wstring wide;
    } cases[] = {
        {"C:\\windows\\a<003A>b<002A>", windows + L"\\a:b*"},
        {"C:\\windows\\q<003F><003A>\\in", windows + L"\\q?:\\in"},
        {"C:\\windows\\<003C>p<007C>q<0022><003E>", windows + L"\\<p|q\">"},
        {"C:\\windows\\x<0001>y", windows + L"\\x\x01y"},
        {"C:\\x<0001>y", drive + L"\\x\x01y"},
        {"C:\\x<002A>", drive + L"\\x*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideLongPath(c.path), L"\\\\?\\unix" + c.wide) << c.path;
    }
}

struct RouteCase {
    const char* path;
    bool made;
    const wchar_t* start;
    std::vector<std::wstring> below;
};

// From the first name holding a "\" on, names are reached one by one.
TEST(WideRouteOf, NamesHoldingASeparatorAreReachedOneByOne) {
    const RouteCase cases[] = {
        {"C:\\d\\a<005C>b", true, L"\\\\?\\C:\\d", {L"a\\b"}},
        {"C:\\a<005C>b\\e<003A>\\f", true, L"\\\\?\\C:\\", {L"a\\b", L"e:", L"f"}},
        {"C:/d//a<005C><005C>b/x<005C>", true, L"\\\\?\\C:\\d", {L"a\\\\b", L"x\\"}},
        {"\\\\?\\C:\\d\\a<005C>b", true, L"\\\\?\\C:\\d", {L"a\\b"}},
        {"C:\\d\\a<005C>b\\..\\e", true, L"\\\\?\\C:\\d\\e", {}},
        {"C:\\d\\plain", true, L"\\\\?\\C:\\d\\plain", {}},
        {"C:\\d\\a<005C>b\\c<002F>d", false, L"", {}},
        {"C:\\d\\a<005C>b<0000>", false, L"", {}},
    };
    for (const RouteCase& c : cases) {
        WideRoute route;
        ASSERT_EQ(WideRouteOf(c.path, &route), c.made) << c.path;
        if (!c.made) continue;
        EXPECT_EQ(route.start, c.start) << c.path;
        EXPECT_EQ(route.below, c.below) << c.path;
        // Such a path has no single wide form.
        EXPECT_EQ(WideLongPath(c.path), c.below.empty() ? route.start : std::wstring()) << c.path;
    }
}

TEST(WideLongPath, EscapedColonInARelativePathNamesNoDrive) {
    const std::wstring here = WideLongPath(".");
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(WideLongPath("x<003A>y"), here + L"\\x:y");
}

struct NameCase {
    const wchar_t* name;
    const char* legacy;  // in code page 1252
    const char* utf8;
};

const NameCase kNameCases[] = {
    {L"plain", "plain", "plain"},
    {L"caf\xE9", "caf\xE9", "caf\xC3\xA9"},
    {L"\x6570\x636E", "<6570><636E>", "\xE6\x95\xB0\xE6\x8D\xAE"},
    {L"\xD83D\xDE00 pair", "<D83D><DE00> pair", "\xF0\x9F\x98\x80 pair"},
    {L"lone \xD800", "lone <D800>", "lone <D800>"},
    {L"\xDC00 lone", "<DC00> lone", "<DC00> lone"},
    {L"co:lon", "co<003A>lon", "co<003A>lon"},
    {L"ta\tb\nc\x01", "ta<0009>b<000A>c<0001>", "ta<0009>b<000A>c<0001>"},
    {L"lt<gt>|\"?*", "lt<003C>gt<003E><007C><0022><003F><002A>",
     "lt<003C>gt<003E><007C><0022><003F><002A>"},
    {L"back\\slash/", "back<005C>slash<002F>", "back<005C>slash<002F>"},
};

class CodePageTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { SetNameCodePageForTest(GetParam()); }
    void TearDown() override { SetNameCodePageForTest(0); }
};

TEST_P(CodePageTest, EscapedNamesRoundTrip) {
    for (const NameCase& c : kNameCases) {
        const std::wstring name = c.name;
        char text[MAX_PATH];
        ASSERT_TRUE(ToAnsiEscaped(name.c_str(), static_cast<int>(name.size()), text, sizeof text));
        EXPECT_STREQ(text, GetParam() == CP_UTF8 ? c.utf8 : c.legacy);
        const bool holdsSeparator = name.find_first_of(L"\\/") != std::wstring::npos;
        const std::wstring back = WideLongPath((std::string("C:\\d\\") + text).c_str());
        EXPECT_EQ(back, holdsSeparator ? std::wstring() : AsOpened(L"\\\\?\\C:\\d\\" + name))
            << text;
    }
}

TEST_P(CodePageTest, OnlyValidWindowsNamesConvertExactly) {
    char text[MAX_PATH];
    EXPECT_TRUE(ToAnsiExactly(L"caf\xE9", 4, text, sizeof text));
    EXPECT_FALSE(ToAnsiExactly(L"lone \xD800", 6, text, sizeof text));
    EXPECT_EQ(ToAnsiExactly(L"\x6570\x636E", 2, text, sizeof text), GetParam() == CP_UTF8);
    ASSERT_TRUE(ToAnsiExactly(L"plain ~name.txt", 15, text, sizeof text));
    EXPECT_STREQ(text, "plain ~name.txt");
    EXPECT_FALSE(ToAnsiExactly(L"plain", 5, text, 5));  // no room for the NUL
    EXPECT_TRUE(ToAnsiExactly(L"plain", 5, text, 6));
    EXPECT_FALSE(IsWindowsName(L"co:lon", 6));
    EXPECT_FALSE(IsWindowsName(L"ta\tb", 4));
    EXPECT_TRUE(IsWindowsName(L"trail. ", 7));
}

INSTANTIATE_TEST_SUITE_P(BothCodePages, CodePageTest,
                         ::testing::Values(kLegacyCodePage, static_cast<unsigned>(CP_UTF8)));

TEST(NameCodePage, IsTheProcessCodePageUnlessATestSetsOne) {
    EXPECT_EQ(NameCodePage(), GetACP());
    SetNameCodePageForTest(CP_UTF8);
    EXPECT_TRUE(NamesAreUtf8());
    SetNameCodePageForTest(0);
    EXPECT_EQ(NameCodePage(), GetACP());
}

}  // namespace
