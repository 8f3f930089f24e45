// The baseline walk for Windows: one thread, FindFirstFileA and FindNextFileA,
// nothing kept. Prints what it counted and, on the standard error stream, its
// time.
//
//   bare-walk DIR

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct Counts {
    unsigned long long bytes = 0;
    long files = 0;
    long folders = 0;
};

// Lists folder with the pattern folder\* and builds each child's path as folder\name; a folder
// whose search fails adds nothing.
void Walk(const std::string& folder, Counts* counts) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const char* n = entry.cFileName;
        // Skips the . and .. entries so the walk does not revisit the folder or its parent.
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Counted before descending, so a folder that cannot be listed still counts.
            ++counts->folders;
            Walk(folder + "\\" + n, counts);
        } else {
            ++counts->files;
            // Joins the two 32-bit halves: high 1 and low 5 give 4,294,967,301 bytes.
            counts->bytes +=
                (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: bare-walk DIR\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    Counts counts;
    // An unsearchable path leaves the counts at zero, with exit status 0.
    Walk(argv[1], &counts);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    fprintf(stderr, "seconds=%.3f\n", took.count());
    printf("bytes=%llu files=%ld folders=%ld\n", counts.bytes, counts.files, counts.folders);
    return 0;
}
