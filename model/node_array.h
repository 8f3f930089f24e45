#pragma once
// A folder's children, each a whole node record held by value.

#include "foundation/ptr_array.h"
#include "model/folder_node.h"

class NodeArray : public PtrArray {
public:
    NodeArray();
    ~NodeArray() override;

    // Releases every node in place, then drops the block.
    void Clear() override;

    // The element at index, or null when the index is out of range.
    FolderNode* At(int32_t index) const;
};
