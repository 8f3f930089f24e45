/*
 * Sets up and fills the two report list views of the largest-files window. One lists single files
 * with their size, name, folder and modified time; the other lists totals per file extension with
 * a share column. Columns come from fixed tables, with widths scaled by the PixelScale. Each Fill
 * function suspends drawing, deletes every row and inserts the rows again cell by cell. During
 * custom draw, DrawShareBar paints a bar for each type row and a percentage taken from the same
 * ShareOf figure as the list text.
 */
#include "app/largest_files_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/byte_figures.h"
#include "foundation/number_format.h"
#include "view/file_list_rows.h"

namespace {

constexpr COLORREF kShareBarColour = RGB(90, 140, 220);
// Measured in DrawShareBar to keep room for the percentage, so that the bar never runs under the
// figure.
constexpr char kWidestShare[] = "100.0%";

// A type's part of the scan's bytes, both bounded as the texts are, so that
// past 2^53 bytes the shares still read as the sizes do.
double ShareOf(const TypeRows& types, size_t row) {
    // ShownBytes is applied to both the part and the whole. A scan of zero bytes gives every row a
    // share of 0 rather than dividing by zero.
    const double whole = ShownBytes(types.scanBytes);
    return whole > 0 ? ShownBytes(static_cast<double>(types.totals[row].bytes)) / whole : 0.0;
}

struct Column {
    const char* title;
    int width;
    int format;
};
constexpr Column kFileColumns[] = {{"Size", 80, LVCFMT_RIGHT},
                                   {"Name", 180, LVCFMT_LEFT},
                                   {"Folder", 280, LVCFMT_LEFT},
                                   {"Modified", 130, LVCFMT_LEFT}};
constexpr Column kTypeColumns[] = {{"Type", 120, LVCFMT_LEFT},
                                   {"Files", 80, LVCFMT_RIGHT},
                                   {"Bytes", 100, LVCFMT_RIGHT},
                                   {"Share", 200, LVCFMT_LEFT}};

// Column i is inserted at position i and also names subitem i, which SetCell addresses by the same
// index.
void AddColumnsFrom(HWND list, const Column* columns, int count, const PixelScale& pixels) {
    for (int i = 0; i < count; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(columns[i].title);
        column.cx = pixels(columns[i].width);
        column.fmt = columns[i].format;
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
}

// Column 0 inserts a new row at the given index, and the other columns set text on that existing
// row, so column 0 must be set first for each row.
void SetCell(HWND list, int row, int column, const char* text) {
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    if (column == 0) {
        item.mask = LVIF_TEXT;
        item.iItem = row;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    } else {
        SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    }
}

void ModifiedText(int64_t fileTime, char* text, size_t size) {
    // The 64-bit count is split into its low and high 32-bit halves.
    FILETIME utc = {static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    FILETIME local = {};
    SYSTEMTIME at = {};
    // Zero or negative times, and any conversion that fails, show as "-".
    if (fileTime <= 0 || !FileTimeToLocalFileTime(&utc, &local) ||
        !FileTimeToSystemTime(&local, &at)) {
        std::snprintf(text, size, "-");
        return;
    }
    // The time is shown in local time, to the minute, with the year first.
    std::snprintf(text, size, "%04u-%02u-%02u %02u:%02u", at.wYear, at.wMonth, at.wDay, at.wHour,
                  at.wMinute);
}

}  // namespace

void AddFileColumns(HWND list, const PixelScale& pixels) {
    AddColumnsFrom(list, kFileColumns, 4, pixels);
}

void AddTypeColumns(HWND list, const PixelScale& pixels) {
    AddColumnsFrom(list, kTypeColumns, 4, pixels);
}

void ShowSortArrow(HWND list, int column, bool ascending) {
    // Both sort flags are cleared on every header item and one is set on the given column only, so
    // a column out of range leaves no arrow at all.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

void FillFilesList(HWND list, const std::vector<LargeFile>& rows) {
    // Drawing is suspended while every row is deleted and inserted again.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    char text[64];
    for (size_t i = 0; i < rows.size(); ++i) {
        const LargeFile& file = rows[i];
        const int row = static_cast<int>(i);
        SetCell(list, row, 0, SizeText(static_cast<double>(file.bytes)));
        SetCell(list, row, 1, NamePart(file.path).c_str());
        SetCell(list, row, 2, FolderPart(file.path).c_str());
        ModifiedText(file.modified, text, sizeof text);
        SetCell(list, row, 3, text);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void FillTypesList(HWND list, const TypeRows& types) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    char text[64];
    for (size_t i = 0; i < types.totals.size(); ++i) {
        const TypeTotal& type = types.totals[i];
        const int row = static_cast<int>(i);
        // With a remainder, the last row stands for all the types beyond the list and reads
        // "(other)". An empty extension reads "(none)", and any other is shown with a leading dot.
        const bool remainder = types.remainder && i + 1 == types.totals.size();
        std::string name = remainder                ? "(other)"
                           : type.extension.empty() ? "(none)"
                                                    : "." + type.extension;
        SetCell(list, row, 0, name.c_str());
        SetCell(list, row, 1,
                GroupThousands(static_cast<int32_t>(std::min<int64_t>(type.files, INT32_MAX))));
        SetCell(list, row, 2, SizeText(static_cast<double>(type.bytes)));
        std::snprintf(text, sizeof text, "%.1f%%", 100.0 * ShareOf(types, i));
        SetCell(list, row, kShareColumn, text);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void DrawShareBar(HWND list, NMLVCUSTOMDRAW* draw, const TypeRows& types, bool greyed,
                  const PixelScale& pixels) {
    // dwItemSpec is the row being drawn. Rows past the totals draw nothing here.
    const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
    if (row >= types.totals.size()) return;
    RECT cell = {};
    // On input, LVM_GETSUBITEMRECT takes the subitem in top and the kind of rectangle in left.
    cell.top = kShareColumn;
    cell.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    HDC dc = draw->nmcd.hdc;
    FillRect(dc, &cell, GetSysColorBrush(greyed ? COLOR_BTNFACE : COLOR_WINDOW));
    // The figure keeps room for the widest one at the cell's right; the bar
    // has the rest.
    SIZE widest = {};
    GetTextExtentPoint32A(dc, kWidestShare, sizeof kWidestShare - 1, &widest);
    const int gap = pixels(4);
    RECT textRect = cell;
    textRect.right -= gap;
    // The text box never starts left of the cell, even when the cell is narrower than the widest
    // figure.
    textRect.left = std::max(cell.left, textRect.right - widest.cx);
    RECT bar = cell;
    InflateRect(&bar, -pixels(2), -pixels(2));
    // The bar's box ends one gap before the text. It is never negative, so a cramped cell gives a
    // bar of zero width.
    bar.right = std::max(bar.left, textRect.left - gap);
    const double share = ShareOf(types, row);
    // The box is scaled by the share and rounded to the nearest pixel: a box 200 pixels wide and a
    // share of 0.25 give 0.25 * 200 + 0.5 = 50.5, so the bar ends 50 pixels from its left.
    bar.right = bar.left + static_cast<LONG>((bar.right - bar.left) * share + 0.5);
    // A brush is made for each cell and deleted once the bar is filled.
    HBRUSH brush = CreateSolidBrush(greyed ? GetSysColor(COLOR_GRAYTEXT) : kShareBarColour);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
    // A transparent background lets the figure draw over the filled cell without a box of its own.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    DrawTextA(dc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}
