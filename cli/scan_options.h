#pragma once
// vellumap-scan's command line.

#include <string>

struct ScanOptions {
    int depth = 2;
    bool depthGiven = false;  // --depth N, which the diff and --top do not take
    int top = 0;              // --top N; 0 when not given
    int topFiles = 0;         // --top-files N; 0 when not given
    bool types = false;       // --types
    bool stats = false;
    bool bytes = false;
    int threads = 0;               // --threads N; 0: the program's default
    const char* path = nullptr;    // the folder to scan
    const char* load = nullptr;    // --load FILE
    const char* save = nullptr;    // --save FILE
    const char* before = nullptr;  // --diff OLD NEW
    const char* after = nullptr;
};

// The most listing threads --threads takes.
constexpr int kMostScanThreadsAsked = 64;

// Folders a diff lists without --top.
constexpr int kDefaultDiffCount = 20;

extern const char kScanUsage[];

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseScanOptions(int argc, char** argv, ScanOptions* options);
