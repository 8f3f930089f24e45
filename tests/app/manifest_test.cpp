// The program's manifest, which this test program links as the program does.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Names without a form in a legacy code page are then handed up as themselves.
TEST(ProgramManifest, AsksForTheUtf8CodePage) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

}  // namespace

namespace {

// What the system reads from the manifest: per-monitor awareness for Windows
// 10, and the older setting for systems before it. (Wine 8 draws every
// program per monitor, so the setting itself is what can be checked here.)
std::wstring ManifestSetting(const wchar_t* space, const wchar_t* name) {
    using Query = BOOL(WINAPI*)(DWORD, HANDLE, const WCHAR*, const WCHAR*, WCHAR*, SIZE_T, SIZE_T*);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
    if (!query) return L"(no QueryActCtxSettingsW)";
    WCHAR value[64] = {};
    SIZE_T written = 0;
    if (!query(0, nullptr, space, name, value, sizeof value / sizeof value[0], &written))
        return L"(not set)";
    return value;
}

TEST(ProgramManifest, AsksToBeDrawnAtEachMonitorsDpi) {
    EXPECT_EQ(
        ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
        L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(
        ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
        L"true/pm");
}

}  // namespace
