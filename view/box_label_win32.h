#pragma once
// A node's name and size written inside its box on the map: the lines are a
// font height apart, each is clipped to the box, and a name too wide for the
// box ends in "..." within it.

#include <windows.h>

// Label lines in the context's selected font.
class BoxLabel {
public:
    static constexpr int kTextIndent = 4;  // from the box's left edge
    static constexpr int kTextTop = 3;     // from the box's top edge

    // Reads the line height from the context's font.
    explicit BoxLabel(HDC context);

    int LineHeight() const { return lineHeight; }
    // How many lines (0, 1 or 2) fit inside the box's frame.
    int LinesThatFit(const RECT& box) const;
    // Up to two lines: the name, then the size text of the bytes; as many
    // as fit.
    void Write(const RECT& box, const char* name, double bytes) const;

private:
    void WriteLine(const RECT& inside, int y, const char* text, bool ellipsis) const;

    HDC context;
    int lineHeight;
    int ellipsisWidth;
};

// Converts the program's text into the wide form that the drawing calls take,
// cut to capacity - 1 characters; answers the characters written.
int ToDrawnText(const char* text, wchar_t* wide, int capacity);
