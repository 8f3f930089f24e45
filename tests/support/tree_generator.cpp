/*
 * Generates a reproducible folder tree from a seeded mt19937. Folders come first, each under a
 * randomly chosen earlier folder within the depth limit. Files are then spread over the folders
 * with skewed sizes, and the last largeFiles of them are in the GiB range. Paths and sizes are
 * kept, so subtree totals and file counts per folder are computed without the disk, and WriteTo
 * creates the tree through a FixtureTree.
 */
#include "tests/support/tree_generator.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/support/fixture_tree.h"

namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;

// Modulo of the raw output: slightly uneven, but the same on every library.
uint32_t Below(std::mt19937& random, uint32_t bound) { return random() % bound; }

uint64_t FileSizeFor(std::mt19937& random) {
    // A bucket out of 100: 6 give empty files, 74 give under 16 KiB, 17 under 1 MiB and 3 under 5
    // MiB.
    const uint32_t kind = Below(random, 100);
    if (kind < 6) return 0;
    if (kind < 80) return Below(random, 16 * 1024);          // most files are small
    if (kind < 97) return Below(random, 1024 * 1024);
    return Below(random, 5 * 1024 * 1024);                    // a few MB
}

std::string Numbered(const char* format, int n) {
    char name[64];
    snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

std::string ParentOf(const std::string& relative) {
    // Cuts at the last "/": for "a/b/c.txt" cut is 3 and the result is "a/b".
    const size_t cut = relative.rfind('/');
    return cut == std::string::npos ? std::string() : relative.substr(0, cut);
}

GeneratedTree::GeneratedTree(const TreeShape& shape) {
    std::mt19937 random(shape.seed);
    // Index 0 is the root; folders[i - 1] is the path of index i.
    std::vector<int> depth{0};
    const auto pathOf = [&](uint32_t index) {
        return index == 0 ? std::string() : folders[index - 1];
    };

    // Each folder's parent is already in folders, so Folders() lists parents before children and
    // pathOf always finds the parent.
    for (int i = 0; i < shape.folders; ++i) {
        uint32_t parent;
        do {
            // A quarter go near the top, so the tree is broad as well as deep.
            const uint32_t pool = Below(random, 4) == 0 ? std::min<uint32_t>(depth.size(), 40)
                                                        : static_cast<uint32_t>(depth.size());
            // Any earlier index, the root included, may be drawn; with pool capped at 40 the
            // parent is the root or one of the first 39 folders.
            parent = Below(random, pool);
        } while (depth[parent] >= shape.maxDepth);
        // Every 13th folder from index 5 gets a name with a space, e.g. i = 18 gives "Folder
        // 0018".
        const std::string name = i % 13 == 5 ? Numbered("Folder %04d", i) : Numbered("d%04d", i);
        const std::string base = pathOf(parent);
        folders.push_back(base.empty() ? name : base + "/" + name);
        depth.push_back(depth[parent] + 1);
        maxDepth = std::max(maxDepth, depth.back());
    }

    // A few folders hold many files, most hold a handful.
    std::vector<uint32_t> crowded;
    // One crowded folder per 30 indexes, at least one: 300 folders plus the root give 301 / 30 + 1
    // = 11, repeats allowed.
    for (size_t i = 0; i < depth.size() / 30 + 1; ++i) {
        crowded.push_back(Below(random, static_cast<uint32_t>(depth.size())));
    }
    // Files from index ordinary on are the large ones: with 20,000 files and 4 large, indexes
    // 19,996 to 19,999.
    const int ordinary = shape.files - shape.largeFiles;
    for (int i = 0; i < shape.files; ++i) {
        const uint32_t folder = Below(random, 5) < 2
                                    ? crowded[Below(random, static_cast<uint32_t>(crowded.size()))]
                                    : Below(random, static_cast<uint32_t>(depth.size()));
        std::string name;
        // Tested before the next case, so an index matching both, such as 3107, gets the dot name.
        if (i % 97 == 3) {
            name = Numbered(".f%05d", i);  // counted by a scan, never shown as a file node
        } else if (i % 50 == 7) {
            name = Numbered("file %05d.txt", i);
        } else {
            static const char* const kExtensions[] = {".dat", ".txt", ".jpg", ".dll", ".log"};
            name = Numbered("f%05d", i) + kExtensions[Below(random, 5)];
        }
        // Large sizes are 1 to 6 GiB plus under 4 KiB, so each exceeds 32 bits; changing the
        // number or order of draws here changes every later choice for the same seed.
        const uint64_t size = i < ordinary ? FileSizeFor(random)
                                           : (1 + Below(random, 6)) * kGiB + Below(random, 4096);
        const std::string base = pathOf(folder);
        files.push_back({base.empty() ? name : base + "/" + name, size});
    }
}

uint64_t GeneratedTree::TotalBytes() const {
    uint64_t total = 0;
    for (const GeneratedFile& file : files) total += file.size;
    return total;
}

std::map<std::string, uint64_t> GeneratedTree::SubtreeBytes() const {
    // Every folder starts at 0 so empty ones appear; each file then adds its size to every
    // ancestor, e.g. "a/b/c.txt" adds to "a/b", "a" and "".
    std::map<std::string, uint64_t> bytes{{std::string(), 0}};
    for (const std::string& folder : folders) bytes[folder] = 0;
    for (const GeneratedFile& file : files) {
        std::string folder = file.relative;
        do {
            folder = ParentOf(folder);
            bytes[folder] += file.size;
        } while (!folder.empty());
    }
    return bytes;
}

std::map<std::string, int> GeneratedTree::DirectFileCounts() const {
    std::map<std::string, int> counts{{std::string(), 0}};
    for (const std::string& folder : folders) counts[folder] = 0;
    for (const GeneratedFile& file : files) counts[ParentOf(file.relative)] += 1;
    return counts;
}

void GeneratedTree::WriteTo(FixtureTree* fixture) const {
    // Folders go first, in their parent-first order, so each AddFolder and AddFile finds its
    // parent already made.
    for (const std::string& folder : folders) fixture->AddFolder(folder);
    for (const GeneratedFile& file : files) fixture->AddFile(file.relative, file.size);
}
