// Builds the benchmarks' tree: a seeded, repeatable folder tree of sparse
// files (so a million of them take little disk). A finished tree is marked
// and left alone on the next run.
//
//   make-bench-tree DIR FILES FOLDERS [SEED]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

bool MakeFile(const std::string& path, uint64_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ftruncate(fd, static_cast<off_t>(size)) == 0;
    close(fd);
    return ok;
}

// Mostly small files with a long tail, as on a real disk.
uint64_t FileSize(std::mt19937_64& random) {
    std::uniform_real_distribution<double> exponent(0.0, 7.0);
    return static_cast<uint64_t>(std::pow(10.0, exponent(random)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: make-bench-tree DIR FILES FOLDERS [SEED]\n");
        return 2;
    }
    const std::string root = argv[1];
    const long files = atol(argv[2]);
    const long folders = atol(argv[3]);
    const unsigned long seed = argc > 4 ? strtoul(argv[4], nullptr, 10) : 1;
    const std::string stamp = root + ".done";
    char expected[128];
    snprintf(expected, sizeof expected, "%ld %ld %lu\n", files, folders, seed);
    if (FILE* f = fopen(stamp.c_str(), "r")) {
        char line[128] = "";
        const bool same = fgets(line, sizeof line, f) && std::string(line) == expected;
        fclose(f);
        if (same) return 0;
    }
    if (system(("rm -rf '" + root + "'").c_str()) != 0 || mkdir(root.c_str(), 0755) != 0) {
        perror(root.c_str());
        return 1;
    }

    // Each new folder goes under a random earlier one, which gives a tree of
    // realistic depth; files go into random folders.
    std::mt19937_64 random(seed);
    std::vector<std::string> paths{root};
    std::vector<int> depth{0};
    paths.reserve(folders + 1);
    for (long i = 0; i < folders; ++i) {
        size_t parent = std::uniform_int_distribution<size_t>(0, paths.size() - 1)(random);
        while (depth[parent] >= 12)
            parent = std::uniform_int_distribution<size_t>(0, parent)(random);
        paths.push_back(paths[parent] + "/d" + std::to_string(i));
        depth.push_back(depth[parent] + 1);
        if (mkdir(paths.back().c_str(), 0755) != 0) {
            perror(paths.back().c_str());
            return 1;
        }
    }
    uint64_t bytes = 0;
    for (long i = 0; i < files; ++i) {
        const size_t folder = std::uniform_int_distribution<size_t>(0, paths.size() - 1)(random);
        const uint64_t size = FileSize(random);
        if (!MakeFile(paths[folder] + "/f" + std::to_string(i) + ".dat", size)) {
            perror("file");
            return 1;
        }
        bytes += size;
    }
    if (FILE* f = fopen(stamp.c_str(), "w")) {
        fputs(expected, f);
        fclose(f);
    }
    printf("bytes=%" PRIu64 " files=%ld folders=%ld\n", bytes, files, folders);
    return 0;
}
