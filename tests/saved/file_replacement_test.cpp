// Saving over a file: the temporary beside it is a new file of a random,
// short name that nothing planted can redirect; a reader holding the file
// under Windows only delays the rename; and a saved scan is read only from a
// regular file, without waiting on a pipe or a device.
#include "saved/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/path_ops.h"
#include "model/enumeration.h"
#include "platform/file_open.h"
#include "saved/saved_scan.h"
#include "tests/model/file_bytes.h"
#include "tests/model/memory_tree.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

class FileReplacementTest : public ModelTest {
protected:
    void SetUp() override { BuildTree(&root, "C:\\x", {{0, "", 1, 5}, {1, "a", 2, 7}}); }

    std::vector<std::string> Names() const {
        StringList list;
        ListDirectory(TextString(scratch.Root().c_str()), &list, false);
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->Text());
        return names;
    }

    void ExpectLoads(const std::string& file) {
        FolderNode loaded;
        ScanTotals totals;
        LoadFailure failure;
        ASSERT_TRUE(LoadScan(file.c_str(), &loaded, &totals, &failure)) << failure.reason;
        EXPECT_TRUE(SameTree(root, loaded));
    }

    FixtureTree scratch;
    FolderNode root;
};

TEST_F(FileReplacementTest, TemporaryIsShortRandomAndBesideTheFile) {
    const std::string file = scratch.Path("scan.jsonl");
    FileReplacement first(file.c_str());
    FileReplacement second(file.c_str());
    std::string reason;
    ASSERT_NE(first.Open(&reason), nullptr) << reason;
    ASSERT_NE(second.Open(&reason), nullptr) << reason;
    const std::string folder = file.substr(0, file.size() - strlen("scan.jsonl"));
    for (const std::string& temporary : {first.TemporaryName(), second.TemporaryName()}) {
        SCOPED_TRACE(temporary);
        ASSERT_EQ(temporary.compare(0, folder.size(), folder), 0);
        const std::string name = temporary.substr(folder.size());
        EXPECT_EQ(name.size(), 19u);
        EXPECT_EQ(name.compare(0, 3, ".vm"), 0);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 3), std::string::npos);
    }
    EXPECT_NE(first.TemporaryName(), second.TemporaryName());
}

TEST_F(FileReplacementTest, FailedRenameRemovesTheTemporary) {
    // A folder where the file should go: the rename fails, and only that
    // folder is left.
    scratch.AddFolder("scan.jsonl");
    std::string reason;
    EXPECT_FALSE(SaveScan(root, scratch.Path("scan.jsonl").c_str(), &reason));
    EXPECT_NE(reason.find("cannot be renamed"), std::string::npos) << reason;
    EXPECT_EQ(Names(), std::vector<std::string>{"scan.jsonl"});
}

TEST_F(FileReplacementTest, CreateNewFileNeverOpensAnExistingName) {
    const std::string taken = scratch.Path("taken");
    WriteFile(taken, "kept");
    EXPECT_EQ(CreateNewFile(taken.c_str()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadFile(taken), "kept");
}

#ifndef _WIN32
TEST_F(FileReplacementTest, PlantedLinksAreNeverWrittenThrough) {
    const std::string victim = scratch.Path("victim");
    WriteFile(victim, "kept");
    // A link to a file and a dangling one, where a new file is asked for.
    const std::string toFile = scratch.Path("link-to-file");
    const std::string dangling = scratch.Path("dangling");
    ASSERT_EQ(symlink(victim.c_str(), toFile.c_str()), 0);
    ASSERT_EQ(symlink(scratch.Path("made").c_str(), dangling.c_str()), 0);
    for (const std::string& link : {toFile, dangling}) {
        SCOPED_TRACE(link);
        EXPECT_EQ(CreateNewFile(link.c_str()), nullptr);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(ReadFile(victim), "kept");
    EXPECT_FALSE(ReadFile(scratch.Path("made")).size() > 0);

    // Links at the names a save might once have guessed for its temporary.
    const std::string file = scratch.Path("scan.jsonl");
    for (const std::string& guess :
         {file + "." + std::to_string(getpid()) + ".tmp", file + ".tmp"}) {
        ASSERT_EQ(symlink(victim.c_str(), guess.c_str()), 0);
    }
    std::string reason;
    ASSERT_TRUE(SaveScan(root, file.c_str(), &reason)) << reason;
    EXPECT_EQ(ReadFile(victim), "kept");
    ExpectLoads(file);
}

TEST_F(FileReplacementTest, LongestNameSavesAndGetsTheUsualPermissions) {
    const std::string file = scratch.Path(std::string(255, 'n'));
    const mode_t old = umask(027);
    std::string reason;
    const bool saved = SaveScan(root, file.c_str(), &reason);
    umask(old);
    ASSERT_TRUE(saved) << reason;
    ExpectLoads(file);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

#else
TEST_F(FileReplacementTest, ReaderOfTheFileOnlyDelaysTheRename) {
    const std::string file = scratch.Path("scan.jsonl");
    WriteFile(file, "the old file\n");
    // A reader that does not share deletion, as most programs open files.
    HANDLE reader = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread closer([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CloseHandle(reader);
    });
    std::string reason;
    const bool saved = SaveScan(root, file.c_str(), &reason);
    closer.join();
    ASSERT_TRUE(saved) << reason;
    ExpectLoads(file);
}
#endif

// A folder, a device and (on the host) a pipe without a writer, which would
// hold a plain open until one came.
TEST_F(FileReplacementTest, OnlyRegularFilesAreLoaded) {
    scratch.AddFolder("folder");
    std::vector<std::string> paths = {scratch.Path("folder")};
#ifdef _WIN32
    paths.push_back("NUL");
#else
    const std::string fifo = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    paths.push_back(fifo);
    paths.push_back("/dev/null");
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        FolderNode loaded;
        ScanTotals totals;
        LoadFailure failure;
        EXPECT_FALSE(LoadScan(path.c_str(), &loaded, &totals, &failure));
        EXPECT_TRUE(failure.notRegular);
        EXPECT_FALSE(failure.unreadable);
        EXPECT_EQ(failure.reason, "not a regular file");
    }
}

}  // namespace
