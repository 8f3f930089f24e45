#pragma once
// Real folders for tests: a fresh temporary folder, filled through the
// system's own calls (Win32 in the Windows build) and removed afterwards.

#include <cstdint>
#include <string>

class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    // The root as a scan is given it, without a trailing separator.
    const std::string& Root() const { return root; }
    // Root, separator, then the relative path with its "/" turned into the
    // system's separator.
    std::string Path(const std::string& relative) const;

    void AddFolder(const std::string& relative);
    // A file of exactly size bytes; sparse, so large sizes cost no disk.
    void AddFile(const std::string& relative, uint64_t size);
    // Another name of an existing file (a hard link).
    void AddHardLink(const std::string& existing, const std::string& relative);
    // Removes a file, or a folder with everything in it.
    void Remove(const std::string& relative);

private:
    std::string root;
};

// The system's path separator.
extern const char kSeparator;

// Removes a file or a folder tree by its full path; false when it failed.
bool RemoveTree(const std::string& path);
