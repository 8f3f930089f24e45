#include "view/box_label_win32.h"

#include <algorithm>
#include <cstring>

#include "foundation/number_format.h"

namespace {

constexpr int kTextChars = 256;
constexpr wchar_t kEllipsis[] = L"...";
constexpr int kEllipsisChars = 3;

// The box without its one-pixel frame: the text never covers the frame.
RECT Inside(const RECT& box) { return {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}; }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// How many leading characters leave room for the ellipsis after them.
int CharactersBeforeEllipsis(HDC context, const wchar_t* text, int length, int roomForText) {
    if (roomForText <= 0) return 0;
    int kept = 0;
    SIZE whole = {};
    GetTextExtentExPointW(context, text, length, roomForText, &kept, nullptr, &whole);
    kept = std::clamp(kept, 0, length);
    // Half of a pair would draw as a stray box.
    if (kept > 0 && IsHighSurrogate(text[kept - 1])) --kept;
    return kept;
}

}  // namespace

int ToDrawnText(const char* text, wchar_t* wide, int capacity) {
    // The wide call: TextOutA reads bytes in the code page of the font's
    // character set (1252 for the system font), not in the program's own,
    // which is UTF-8. A character cut by the bound shows as U+FFFD.
    const int bytes = static_cast<int>(std::min<size_t>(std::strlen(text), capacity - 1));
    if (bytes <= 0) return 0;
    const int characters = MultiByteToWideChar(CP_ACP, 0, text, bytes, wide, capacity - 1);
    return std::max(characters, 0);
}

BoxLabel::BoxLabel(HDC context) : context(context), lineHeight(0), ellipsisWidth(0) {
    TEXTMETRICW metrics = {};
    lineHeight = GetTextMetricsW(context, &metrics) ? metrics.tmHeight : 0;
    SIZE dots = {};
    if (GetTextExtentPoint32W(context, kEllipsis, kEllipsisChars, &dots)) ellipsisWidth = dots.cx;
}

int BoxLabel::LinesThatFit(const RECT& box) const {
    if (lineHeight <= 0) return 0;
    const RECT inside = Inside(box);
    const int room = inside.bottom - (box.top + kTextTop);
    return std::clamp(room / lineHeight, 0, 2);
}

void BoxLabel::Write(const RECT& box, const char* name, double bytes) const {
    const int lines = LinesThatFit(box);
    const RECT inside = Inside(box);
    const int y = box.top + kTextTop;
    if (lines >= 1) WriteLine(inside, y, name, true);
    if (lines >= 2) WriteLine(inside, y + lineHeight, SizeText(bytes), false);
}

void BoxLabel::WriteLine(const RECT& inside, int y, const char* text, bool ellipsis) const {
    wchar_t line[kTextChars + kEllipsisChars];
    int length = ToDrawnText(text, line, kTextChars);
    if (length == 0) return;
    const int x = inside.left - 1 + kTextIndent;
    const int room = inside.right - x;
    if (room <= 0) return;
    if (ellipsis) {
        SIZE extent = {};
        GetTextExtentPoint32W(context, line, length, &extent);
        if (extent.cx > room) {
            length = CharactersBeforeEllipsis(context, line, length, room - ellipsisWidth);
            std::memcpy(line + length, kEllipsis, sizeof(wchar_t) * kEllipsisChars);
            length += kEllipsisChars;
        }
    }
    ExtTextOutW(context, x, y, ETO_CLIPPED, &inside, line, static_cast<UINT>(length), nullptr);
}
