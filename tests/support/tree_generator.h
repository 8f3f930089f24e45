#pragma once
// A seeded folder tree of realistic shape that knows every size it wrote, so
// that a scan of it can be checked figure by figure (and benchmarks can make
// the same tree again).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FixtureTree;

struct TreeShape {
    uint32_t seed = 20240611;
    int folders = 2000;  // below the root
    int files = 20000;   // the large ones included
    int maxDepth = 8;    // the root's own subfolders are at depth 1
    int largeFiles = 4;  // sparse files of 1 to 6 GiB, past the 32-bit size limit
};

struct GeneratedFile {
    std::string relative;  // from the root, "/"-separated
    uint64_t size;
};

class GeneratedTree {
public:
    // The same shape and seed give the same tree on every platform: only the
    // generator's raw output is used, never a library distribution.
    explicit GeneratedTree(const TreeShape& shape);

    // Relative paths, each after its parent; the root ("") is not listed.
    const std::vector<std::string>& Folders() const { return folders; }
    const std::vector<GeneratedFile>& Files() const { return files; }
    int MaxDepth() const { return maxDepth; }
    uint64_t TotalBytes() const;
    // Bytes of all files below each folder, keyed by relative path ("" is the root).
    std::map<std::string, uint64_t> SubtreeBytes() const;
    // Files directly in each folder, keyed as above.
    std::map<std::string, int> DirectFileCounts() const;

    // Creates every folder and file under the fixture's root.
    void WriteTo(FixtureTree* fixture) const;

private:
    std::vector<std::string> folders;
    std::vector<GeneratedFile> files;
    int maxDepth = 0;
};

// The folder part of a relative path: "a/b/c.txt" -> "a/b", "c.txt" -> "".
std::string ParentOf(const std::string& relative);
