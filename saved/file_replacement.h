#pragma once
// A file written under a temporary name beside its final one and renamed
// over it only once complete, so that an interrupted write never leaves a
// half file under the final name, and a failed one leaves the old file. The
// temporary's name is random and created anew, so that nothing planted in
// the folder beforehand (a link above all) is ever written through.

#include <cstdio>
#include <string>

class FileReplacement {
public:
    explicit FileReplacement(const char* file);
    // Removes the temporary file it created unless that was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file for writing; null, and why, on failure.
    // Only one call per object.
    FILE* Open(std::string* reason);
    // Flushes the temporary file to the disk, closes it and renames it over
    // the final name; false, and why, on failure (a write that failed earlier
    // included).
    bool Commit(std::string* reason);

    // Empty until Open has created it.
    const std::string& TemporaryName() const { return temporary; }

private:
    std::string final;
    std::string temporary;
    FILE* stream = nullptr;
    bool created = false;  // what this object did not create it never removes
    bool committed = false;
};
