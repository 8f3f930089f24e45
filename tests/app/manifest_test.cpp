// The program's manifest, which this test program links as the program does.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Names without a form in a legacy code page are then handed up as themselves.
TEST(ProgramManifest, AsksForTheUtf8CodePage) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

}  // namespace
