#pragma once
// A ViewSurface for tests: counts the repaints, keeps the last scroll bar
// and placement it was given, and has a pointer where the test puts it.

#include <cstdint>

#include "view/view_surface.h"

class RecordingSurface : public ViewSurface {
public:
    void RepaintAll() override { ++repaints; }
    void RepaintLabel() override { ++labelRepaints; }
    void SetScrollBar(const ScrollBarState& bar) override {
        ++scrollBarUpdates;
        scrollRange = bar.range;
        scrollPage = bar.page;
        scrollPosition = bar.position;
    }
    void MoveView(int x, int y, int width, int height) override {
        ++moves;
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }

    bool PointerAt(int32_t* x, int32_t* y) override {
        if (!pointerOverMap) return false;
        *x = pointerX;
        *y = pointerY;
        return true;
    }

    int repaints = 0;
    int labelRepaints = 0;
    int scrollBarUpdates = 0;
    int scrollRange = -1;
    int scrollPage = -1;
    int scrollPosition = -1;
    int moves = 0;
    int viewX = -1;
    int viewY = -1;
    int viewWidth = -1;
    int viewHeight = -1;
    bool pointerOverMap = false;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
};
