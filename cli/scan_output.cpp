/*
 * Formats vellumap-scan's reports as tab-separated lines on standard output. Byte figures go
 * through SizeText or ShownBytes, mostly by way of SizeColumn, and every path and type name goes
 * through Escaped, so no field breaks a line. Each Print function walks one result: the totals,
 * the folder tree, the largest folders, a diff, the kept files, the type totals or the type
 * changes. They share SizeColumn, SideColumn, TypeName and ShareText to build their columns.
 */
#include "cli/scan_output.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "foundation/byte_figures.h"
#include "foundation/number_format.h"
#include "model/largest_folders.h"

namespace {

// Every byte figure of a report is bounded as SizeText bounds it, so that the
// first line, the folders, the types and the largest files agree past 2^53.
std::string SizeColumn(double bytes, bool exactBytes) {
    // Without exactBytes the figure is the program's size text; with it, the whole number of
    // bytes, since "%.0f" prints no fraction.
    if (!exactBytes) return SizeText(bytes);
    char text[32];
    snprintf(text, sizeof text, "%.0f", ShownBytes(bytes));
    return text;
}

std::string SideColumn(const FolderNode* side, bool exactBytes) {
    // A null side is the folder missing from one of the two scans.
    return side ? SizeColumn(side->Size(), exactBytes) : "-";
}

void PrintFolderLines(const FolderNode& node, int depth, int maxDepth) {
    // The root is depth 0, so maxDepth 2 prints the root, its children and its grandchildren, and
    // a negative maxDepth prints nothing.
    if (depth > maxDepth) return;
    printf("%d\t%.0f\t%.0f\t%s\n", depth, node.position, ShownBytes(node.Size()),
           Escaped(node.path.Text()).c_str());
    // The loop ends when ChildAt returns null, and children are printed in stored order.
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        PrintFolderLines(*child, depth + 1, maxDepth);
    }
}

// A type as the reports name it: the extension after its ".", so that no
// extension reads like the two names in parentheses.
std::string TypeName(const std::string& extension, bool other) {
    // Other is tested first, so "(other)" wins even when its extension is empty.
    if (other) return "(other)";
    if (extension.empty()) return "(none)";
    return Escaped(("." + extension).c_str());
}

std::string ShareText(double bytes, double whole) {
    char text[16];
    bytes = ShownBytes(bytes);
    whole = ShownBytes(whole);
    // For example, 250 of 1,000 bytes prints "25.0%", and a whole of zero prints "0.0%" instead of
    // dividing by zero.
    snprintf(text, sizeof text, "%.1f%%", whole > 0.0 ? 100.0 * bytes / whole : 0.0);
    return text;
}

void PrintType(const TypeTotal& type, bool other, double treeBytes, bool exactBytes) {
    const double bytes = static_cast<double>(type.bytes);
    printf("%s\t%" PRId64 "\t%s\t%s\n", SizeColumn(bytes, exactBytes).c_str(), type.files,
           ShareText(bytes, treeBytes).c_str(), TypeName(type.extension, other).c_str());
}

}  // namespace

std::string Escaped(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        // Newline, tab and carriage return get their C escapes; other bytes below 0x20 and DEL
        // become hex, as 0x1B becomes \x1B. Bytes from 0x80 up pass through unchanged, so
        // multibyte text survives.
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += *c;
        }
    }
    return out;
}

void PrintTotals(const FolderNode& root, const ScanTotals& totals) {
    printf("bytes=%.0f files=%" PRId32 " folders=%" PRId32 "\n", ShownBytes(root.Size()),
           totals.totalFiles, totals.totalFolders);
}

void PrintFolders(const FolderNode& root, int maxDepth) { PrintFolderLines(root, 0, maxDepth); }

void PrintLargest(const FolderNode& root, int count, bool exactBytes) {
    for (const FolderNode* folder : LargestFolders(root, static_cast<size_t>(count))) {
        printf("%s\t%s\n", SizeColumn(folder->Size(), exactBytes).c_str(),
               Escaped(folder->path.Text()).c_str());
    }
}

void PrintDiff(const ScanDiff& diff, bool exactBytes) {
    printf("grew=%.0f shrank=%.0f new=%" PRId64 " gone=%" PRId64 "\n", ShownBytes(diff.grew),
           ShownBytes(diff.shrank), diff.newFolders, diff.goneFolders);
    for (const FolderChange& folder : diff.largest) {
        // A gone folder has no after side, so its path comes from before. At least one side must
        // be present.
        const FolderNode* named = folder.after ? folder.after : folder.before;
        // The change prints as a sign and a magnitude, and zero gets '+'. A change of -4096 prints
        // "-" followed by 4096's column.
        const char sign = folder.change < 0.0 ? '-' : '+';
        printf("%s\t%s\t%c%s\t%s\n", SideColumn(folder.before, exactBytes).c_str(),
               SideColumn(folder.after, exactBytes).c_str(), sign,
               SizeColumn(std::fabs(folder.change), exactBytes).c_str(),
               Escaped(named->path.Text()).c_str());
    }
}

void PrintLargestFiles(const ScanFiles& files, int count, bool exactBytes) {
    const std::vector<LargeFile> largest = files.largest.Sorted();
    // Prints at most count lines, and fewer when fewer files were kept.
    for (size_t i = 0; i < largest.size() && i < static_cast<size_t>(count); ++i) {
        printf("%s\t%s\n", SizeColumn(static_cast<double>(largest[i].bytes), exactBytes).c_str(),
               Escaped(largest[i].path.Text()).c_str());
    }
}

void PrintTypes(const ScanFiles& files, double treeBytes, bool exactBytes) {
    const TypeSummary summary = files.types.Summary();
    for (const TypeTotal& type : summary.kept) PrintType(type, false, treeBytes, exactBytes);
    // The "(other)" line appears only when some types fell past the kept ones.
    if (summary.otherTypes > 0) PrintType(summary.other, true, treeBytes, exactBytes);
}

void PrintTypeChanges(const std::vector<TypeChange>& changes, bool exactBytes) {
    printf("types=%zu\n", changes.size());
    for (const TypeChange& type : changes) {
        const char sign = type.change < 0.0 ? '-' : '+';
        // A type missing from one scan shows "-" on that side.
        const std::string before =
            type.before ? SizeColumn(static_cast<double>(type.beforeBytes), exactBytes) : "-";
        const std::string after =
            type.after ? SizeColumn(static_cast<double>(type.afterBytes), exactBytes) : "-";
        printf("%s\t%s\t%c%s\t%s\n", before.c_str(), after.c_str(), sign,
               SizeColumn(std::fabs(type.change), exactBytes).c_str(),
               TypeName(type.extension, type.other).c_str());
    }
}
