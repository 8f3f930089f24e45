#pragma once
// A ViewSurface for tests: counts the repaints and keeps the last scroll bar
// and placement it was given.

#include "view/view_surface.h"

class RecordingSurface : public ViewSurface {
public:
    void RepaintAll() override { ++repaints; }
    void RepaintLabel() override { ++labelRepaints; }
    void SetScrollBar(int page, int position) override {
        ++scrollBarUpdates;
        scrollPage = page;
        scrollPosition = position;
    }
    void MoveView(int x, int y, int width, int height) override {
        ++moves;
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }

    int repaints = 0;
    int labelRepaints = 0;
    int scrollBarUpdates = 0;
    int scrollPage = -1;
    int scrollPosition = -1;
    int moves = 0;
    int viewX = -1;
    int viewY = -1;
    int viewWidth = -1;
    int viewHeight = -1;
};
