// Which file systems the mount table shows in more than one place: only their
// folders are remembered to count each folder once.
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/shared_devices_posix.h"

namespace {

struct TableCase {
    const char* name;
    const char* table;  // null: no such file
    bool all;
    unsigned sharedMinor;    // a device 8:minor the answer holds, 0 for none
    unsigned unsharedMinor;  // one it does not hold, 0 for none
};

const std::string kLongOptions(5000, 'o');

class SharedDevicesTest : public testing::TestWithParam<TableCase> {};

TEST_P(SharedDevicesTest, ReadsTheTable) {
    const TableCase& c = GetParam();
    char path[] = "/tmp/vellumap-mountinfo-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text = c.table ? c.table : "";
    // A line longer than the reader's buffer is still one line.
    size_t at;
    while ((at = text.find("LONG")) != std::string::npos) text.replace(at, 4, kLongOptions);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    if (c.table == nullptr) unlink(path);

    SharedDevices shared;
    ReadSharedDevices(path, &shared);
    unlink(path);

    EXPECT_EQ(shared.all, c.all);
    if (c.sharedMinor != 0) {
        EXPECT_TRUE(shared.Holds(makedev(8, c.sharedMinor)));
    }
    if (c.unsharedMinor != 0) {
        EXPECT_FALSE(shared.Holds(makedev(8, c.unsharedMinor)));
    }
    EXPECT_TRUE(shared.Holds(makedev(99, 99)));  // not in the table: nothing says
}

const TableCase kCases[] = {
    {"each_device_once",
     "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n22 21 8:2 / /home rw - ext4 /dev/sda2 rw\n", false, 0,
     1},
    {"bind_mount_of_a_folder",
     "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n22 21 8:2 / /home rw - ext4 /dev/sda2 rw\n"
     "23 21 8:1 /srv/data /mnt/data rw - ext4 /dev/sda1 rw\n",
     false, 1, 2},
    {"long_line_then_bind",
     "21 1 8:2 / /home rw - ext4 /dev/sda2 LONG 8:3 8:3\n24 21 8:1 / / rw - ext4 x rw\n"
     "25 21 8:1 /a /b rw - ext4 x rw\n",
     false, 1, 2},
    {"empty_table", "", true, 0, 0},
    {"no_table", nullptr, true, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Tables, SharedDevicesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TableCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SharedDevicesLimitTest, MoreDevicesThanItKeepsCountsAllAsShared) {
    char path[] = "/tmp/vellumap-mountinfo-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* table = fdopen(fd, "w");
    for (int i = 0; i <= SharedDevices::kMost; ++i)
        fprintf(table, "%d 1 9:%d / /m%d rw - tmpfs t rw\n", 100 + i, i, i);
    fclose(table);
    SharedDevices shared;
    ReadSharedDevices(path, &shared);
    unlink(path);
    EXPECT_TRUE(shared.all);
}

}  // namespace
