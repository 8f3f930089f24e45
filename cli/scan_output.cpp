#include "cli/scan_output.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "foundation/number_format.h"
#include "model/largest_folders.h"

namespace {

std::string SizeColumn(double bytes, bool exactBytes) {
    if (!exactBytes) return SizeText(bytes);
    char text[32];
    snprintf(text, sizeof text, "%.0f", bytes);
    return text;
}

std::string SideColumn(const FolderNode* side, bool exactBytes) {
    return side ? SizeColumn(side->Size(), exactBytes) : "-";
}

void PrintFolderLines(const FolderNode& node, int depth, int maxDepth) {
    if (depth > maxDepth) return;
    printf("%d\t%.0f\t%.0f\t%s\n", depth, node.position, node.Size(),
           Escaped(node.path.Text()).c_str());
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        PrintFolderLines(*child, depth + 1, maxDepth);
    }
}

}  // namespace

std::string Escaped(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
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
    printf("bytes=%.0f files=%" PRId32 " folders=%" PRId32 "\n", root.Size(), totals.totalFiles,
           totals.totalFolders);
}

void PrintFolders(const FolderNode& root, int maxDepth) { PrintFolderLines(root, 0, maxDepth); }

void PrintLargest(const FolderNode& root, int count, bool exactBytes) {
    for (const FolderNode* folder : LargestFolders(root, static_cast<size_t>(count))) {
        printf("%s\t%s\n", SizeColumn(folder->Size(), exactBytes).c_str(),
               Escaped(folder->path.Text()).c_str());
    }
}

void PrintDiff(const ScanDiff& diff, bool exactBytes) {
    printf("grew=%.0f shrank=%.0f new=%" PRId64 " gone=%" PRId64 "\n", diff.grew, diff.shrank,
           diff.newFolders, diff.goneFolders);
    for (const FolderChange& folder : diff.largest) {
        const FolderNode* named = folder.after ? folder.after : folder.before;
        const char sign = folder.change < 0.0 ? '-' : '+';
        printf("%s\t%s\t%c%s\t%s\n", SideColumn(folder.before, exactBytes).c_str(),
               SideColumn(folder.after, exactBytes).c_str(), sign,
               SizeColumn(std::fabs(folder.change), exactBytes).c_str(),
               Escaped(named->path.Text()).c_str());
    }
}
