/*
 * Builds and removes test folder trees with POSIX calls. The constructor makes a uniquely named
 * folder under TMPDIR, or /tmp when that is unset or empty. The Add methods create folders, sized
 * files and hard links below it through Path, and RemoveTree deletes depth first for both Remove
 * and the destructor. A failed creation throws a runtime_error naming the step and the relative
 * path.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/fixture_tree.h"

const char kSeparator = '/';

namespace {

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("fixture: " + what);
}

}  // namespace

bool RemoveTree(const std::string& path) {
    struct stat info;
    // lstat rather than stat, so a symbolic link to a folder is unlinked itself instead of being
    // followed into.
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        // Owner access is restored first so readdir and the child removals can work; a child that
        // fails to go is ignored here and then makes rmdir fail.
        chmod(path.c_str(), 0700);  // a test may have made it unreadable
        if (DIR* d = opendir(path.c_str())) {
            while (const dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") RemoveTree(path + "/" + name);
            }
            closedir(d);
        }
        return rmdir(path.c_str()) == 0;
    }
    return unlink(path.c_str()) == 0;
}

FixtureTree::FixtureTree() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vellumap-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern then names the folder it made.
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root = pattern;
}

FixtureTree::~FixtureTree() { RemoveTree(root); }

std::string FixtureTree::Path(const std::string& relative) const { return root + "/" + relative; }

void FixtureTree::AddFolder(const std::string& relative) {
    Check(mkdir(Path(relative).c_str(), 0755) == 0, "mkdir " + relative);
}

void FixtureTree::AddFile(const std::string& relative, uint64_t size) {
    const int fd = open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Check(fd >= 0, "open " + relative);
    // ftruncate grows the empty file to size without writing data, and the descriptor is closed
    // before Check can throw.
    const bool sized = ftruncate(fd, static_cast<off_t>(size)) == 0;
    close(fd);
    Check(sized, "ftruncate " + relative);
}

void FixtureTree::AddHardLink(const std::string& existing, const std::string& relative) {
    Check(link(Path(existing).c_str(), Path(relative).c_str()) == 0, "link " + relative);
}

void FixtureTree::Remove(const std::string& relative) {
    Check(RemoveTree(Path(relative)), "remove " + relative);
}
