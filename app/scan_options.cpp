/*
 * Turns vellumap-scan's command line into ScanOptions, read left to right, and returns an empty
 * string on success or the first problem found. Options that take values consume the next
 * argument; anything not starting with "-", a lone "-", and everything after "--" is the single
 * path. CheckCombination runs last and checks which of path, --load, --save and --diff may go
 * together. Fields are only set, so a repeated value option keeps its last value.
 */
#include "app/scan_options.h"

#include <cstdlib>
#include <cstring>

const char kScanUsage[] =
    "vellumap-scan [--depth N | --top N] [--bytes] [--stats] [--save FILE] ([--] PATH | --load "
    "FILE) or vellumap-scan --diff OLD NEW [--top N] [--bytes]";

namespace {

// Base-10 strtol; rejects empty text, trailing characters ("12x") and values outside least to
// most; on failure value is left as it was.
bool ParseCount(const char* text, long least, long most, int* value) {
    char* end = nullptr;
    const long number = strtol(text, &end, 10);
    if (text[0] == '\0' || *end != '\0' || number < least || number > most) return false;
    *value = static_cast<int>(number);
    return true;
}

bool Is(const char* argument, const char* option) { return strcmp(argument, option) == 0; }

// Empty when the option's value is sound, else what is wrong with it.
std::string TakeValue(const char* option, const char* value, ScanOptions* options) {
    // Depth may be 0, but a --top of "0" fails, its least being 1.
    if (Is(option, "--depth") && !ParseCount(value, 0, 100000, &options->depth)) {
        return std::string("--depth: '") + value + "' is not a depth";
    }
    if (Is(option, "--top") && !ParseCount(value, 1, 1000000000, &options->top)) {
        return std::string("--top: '") + value + "' is not a count from 1";
    }
    if (Is(option, "--load")) options->load = value;
    if (Is(option, "--save")) options->save = value;
    return "";
}

std::string CheckCombination(const ScanOptions& options) {
    // With --diff no path, --load or --save is allowed; otherwise exactly one of --load and a path
    // must be given.
    if (options.before != nullptr) {
        if (options.path || options.load || options.save) {
            return "--diff compares its two scans alone: no other path, --load or --save";
        }
        return "";
    }
    if (options.load != nullptr && options.path != nullptr) {
        return "--load reads a saved scan instead of scanning a path: give one of them";
    }
    if (options.load == nullptr && options.path == nullptr) return "no path given";
    return "";
}

}  // namespace

std::string ParseScanOptions(int argc, char** argv, ScanOptions* options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" counts as a path, while "-x" reaches the unknown-option case.
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            if (options->path != nullptr) return "one path only";
            options->path = argument;
        } else if (Is(argument, "--")) {
            optionsEnded = true;
        } else if (Is(argument, "--stats")) {
            options->stats = true;
        } else if (Is(argument, "--bytes")) {
            options->bytes = true;
        } else if (Is(argument, "--diff")) {
            // Both scans must follow: with "--diff" last but one, i + 2 equals argc and the call
            // fails.
            if (i + 2 >= argc) return "--diff needs two scans, OLD and NEW";
            options->before = argv[++i];
            options->after = argv[++i];
        } else if (Is(argument, "--depth") || Is(argument, "--top") || Is(argument, "--load") ||
                   Is(argument, "--save")) {
            // The value is taken even when it starts with "-", so "--top --bytes" fails as a bad
            // count.
            if (i + 1 >= argc) return std::string(argument) + " needs a value";
            const std::string error = TakeValue(argument, argv[++i], options);
            if (!error.empty()) return error;
        } else {
            return std::string("unknown option ") + argument + " (a path may follow --)";
        }
    }
    return CheckCombination(*options);
}
