/*
 * Parses vellumap-scan's arguments into ScanOptions in one left-to-right pass, then checks how
 * they combine. ParseScanOptions treats each argument as a path, the "--" separator or a known
 * option, and rejects repeats through the given array, indexed by an option's place in kOptions.
 * Flags are set directly, --diff consumes the next two arguments, and the options TakesValue names
 * pass the following argument to TakeValue, which range-checks counts with ParseCount.
 * CheckCombination runs once every argument is read, and every result is an error text, empty on
 * success.
 */
#include "cli/scan_options.h"

#include <cstring>

#include "files/largest_files.h"

const char kScanUsage[] =
    "vellumap-scan [--depth N | --top N | --top-files N | --types] [--bytes] [--stats] [--threads "
    "N] [--save FILE] ([--] PATH | --load FILE) or vellumap-scan --diff OLD NEW [--top N] "
    "[--bytes] [--stats] [--threads N]";

namespace {

// Digits only, from least to most: strtol would also take a sign, leading
// spaces and a value past the range of its type.
bool ParseCount(const char* text, long least, long most, int* value) {
    // An empty text has no digits and is refused rather than read as 0.
    if (text[0] == '\0') return false;
    long number = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        number = number * 10 + (*c - '0');
        // Checking after each digit keeps number from overflowing a long: it never passes most *
        // 10 + 9 before it is refused. With most 64, "650" fails at 65.
        if (number > most) return false;
    }
    // Leading zeros are accepted: "007" with least 1 gives 7.
    if (number < least) return false;
    *value = static_cast<int>(number);
    return true;
}

bool Is(const char* argument, const char* option) { return strcmp(argument, option) == 0; }

// The options a command line may give, each at most once.
const char* const kOptions[] = {"--depth", "--top",  "--top-files", "--types", "--bytes",
                                "--stats", "--save", "--load",      "--diff",  "--threads"};
constexpr int kOptionCount = sizeof kOptions / sizeof kOptions[0];

// Returns the option's position in kOptions, which also indexes the given array in
// ParseScanOptions, or -1 for an unknown option.
int OptionIndex(const char* argument) {
    for (int i = 0; i < kOptionCount; ++i) {
        if (Is(argument, kOptions[i])) return i;
    }
    return -1;
}

bool TakesValue(const char* option) {
    return Is(option, "--depth") || Is(option, "--top") || Is(option, "--top-files") ||
           Is(option, "--load") || Is(option, "--save") || Is(option, "--threads");
}

// Empty when the option's value is sound, else what is wrong with it.
std::string TakeValue(const char* option, const char* value, ScanOptions* options) {
    // depthGiven is set only when the value parses, and 0 is a valid depth.
    if (Is(option, "--depth")) {
        if (!ParseCount(value, 0, 100000, &options->depth)) {
            return std::string("--depth: '") + value + "' is not a depth";
        }
        options->depthGiven = true;
    }
    // --top and --top-files keep no separate given flag: 0 means absent, so their counts start at
    // 1.
    if (Is(option, "--top") && !ParseCount(value, 1, 1000000000, &options->top)) {
        return std::string("--top: '") + value + "' is not a count from 1";
    }
    if (Is(option, "--threads") &&
        !ParseCount(value, 1, kMostScanThreadsAsked, &options->threads)) {
        return std::string("--threads: '") + value + "' is not a count from 1 to " +
               std::to_string(kMostScanThreadsAsked);
    }
    if (Is(option, "--top-files") &&
        !ParseCount(value, 1, static_cast<long>(LargestFiles::kKept), &options->topFiles)) {
        return std::string("--top-files: '") + value + "' is not a count from 1 to " +
               std::to_string(LargestFiles::kKept) + " (the files a scan keeps)";
    }
    // The file names stay pointers into argv and are not copied.
    if (Is(option, "--load")) options->load = value;
    if (Is(option, "--save")) options->save = value;
    return "";
}

// The forms of the usage line, and nothing else.
std::string CheckCombination(const ScanOptions& options) {
    // Diff mode is recognised by before being set. --top and --stats stay allowed with it.
    if (options.before != nullptr) {
        if (options.path || options.load || options.save) {
            return "--diff compares its two scans alone: no other path, --load or --save";
        }
        if (options.depthGiven || options.topFiles > 0 || options.types) {
            return "--diff lists changes: no --depth, --top-files or --types";
        }
        return "";
    }
    // Counts the reports chosen, with zero and one both allowed; depth then keeps its default of
    // 2.
    const int reports = (options.depthGiven ? 1 : 0) + (options.top > 0 ? 1 : 0) +
                        (options.topFiles > 0 ? 1 : 0) + (options.types ? 1 : 0);
    if (reports > 1) {
        return "--depth, --top, --top-files and --types choose between reports: give one of them";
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
    bool given[kOptionCount] = {};
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Anything after "--", any argument without a leading '-', and a lone "-" are all taken as
        // the path.
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            if (options->path != nullptr) return "one path only";
            options->path = argument;
            continue;
        }
        if (Is(argument, "--")) {
            optionsEnded = true;
            continue;
        }
        const int index = OptionIndex(argument);
        if (index < 0) return std::string("unknown option ") + argument + " (a path may follow --)";
        if (given[index]) return std::string(argument) + " is given twice";
        given[index] = true;
        if (Is(argument, "--stats")) {
            options->stats = true;
        } else if (Is(argument, "--types")) {
            options->types = true;
        } else if (Is(argument, "--bytes")) {
            options->bytes = true;
        } else if (Is(argument, "--diff")) {
            // Two more arguments must remain. With "--diff a", argc is 3 and i is 1, and 3 >= 3
            // refuses it.
            if (i + 2 >= argc) return "--diff needs two scans, OLD and NEW";
            // Both values are consumed here, so they are never read as options or as the path,
            // even when they begin with '-'.
            options->before = argv[++i];
            options->after = argv[++i];
        } else if (TakesValue(argument)) {
            // The next argument is taken as the value as it stands, even when it looks like an
            // option.
            if (i + 1 >= argc) return std::string(argument) + " needs a value";
            const std::string error = TakeValue(argument, argv[++i], options);
            if (!error.empty()) return error;
        }
    }
    // The combination is checked only after the loop, so the rules do not depend on argument
    // order.
    return CheckCombination(*options);
}
