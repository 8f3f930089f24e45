/*
 * Holds children as whole FolderNode records in the PtrArray block, and releases each before the
 * block is dropped.
 */
#include "model/node_array.h"

NodeArray::NodeArray() { SetItemSize(sizeof(FolderNode)); }

NodeArray::~NodeArray() { NodeArray::Clear(); }

void NodeArray::Clear() {
    for (int32_t i = 0; i < Count(); ++i) At(i)->Release();
    PtrArray::Clear();
}

FolderNode* NodeArray::At(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return static_cast<FolderNode*>(Items()) + index;
}
