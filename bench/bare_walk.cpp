// The baseline walk: one thread, readdir plus fstatat, nothing kept. Prints
// what it counted and, on the standard error stream, its time.
//
//   bare-walk DIR

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Totals for the whole walk; folders leaves out the starting directory itself.
struct Counts {
    uint64_t bytes = 0;
    long files = 0;
    long folders = 0;
};

// Takes ownership of fd: fdopendir keeps it and closedir releases it, and if fdopendir fails it is
// closed here.
void Walk(int fd, Counts* counts) {
    DIR* directory = fdopendir(fd);
    if (directory == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* e = readdir(directory)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        struct stat info;
        // AT_SYMLINK_NOFOLLOW stats a link itself, so a link to a folder counts as a file and is
        // never followed; entries that fail to stat are skipped.
        if (fstatat(dirfd(directory), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            ++counts->folders;
            // A folder that cannot be opened is still counted, just not entered.
            const int child = openat(dirfd(directory), e->d_name, O_RDONLY | O_DIRECTORY);
            if (child >= 0) Walk(child, counts);
        } else {
            ++counts->files;
            counts->bytes += static_cast<uint64_t>(info.st_size);
        }
    }
    closedir(directory);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: bare-walk DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    Counts counts;
    const int fd = open(argv[1], O_RDONLY | O_DIRECTORY);
    // A start path that is not an openable directory leaves all counts at zero, with exit status
    // 0.
    if (fd >= 0) Walk(fd, &counts);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    fprintf(stderr, "seconds=%.3f\n", took.count());
    printf("bytes=%" PRIu64 " files=%ld folders=%ld\n", counts.bytes, counts.files, counts.folders);
    return 0;
}
