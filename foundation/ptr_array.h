#pragma once

#include <memory>

#include "foundation/text_string.h"

// Growable array of fixed-size elements held by value in one malloc'd block.
// The last slot is always kept free, and the block replaced by a growth is kept
// until the next Add so that a value pointing into the array stays readable.
// The block starts at 32 slots and doubles, so adding n elements copies O(n).
class PtrArray {
public:
    PtrArray();
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    virtual ~PtrArray();

    virtual void Clear();
    virtual int IndexOf(const void* value) const;
    virtual bool Contains(const void* value) const;
    virtual void RemoveAt(int index);
    virtual void RemoveRange(int first, int n);

    // A different size drops every element through the virtual Clear().
    void SetItemSize(int bytes);
    // Copies ItemSize() bytes from value (zeros when null); returns Items().
    void* Add(const void* value);
    // Frees the retired block and shrinks the block to exactly Count() slots.
    void Trim();

    int Count() const;
    void* Items() const;
    int Capacity() const;
    bool HasRetiredBlock() const;
    int ItemSize() const;

private:
    void MakeRoomForOne();

    int count;
    int capacity;
    unsigned char* items;
    int itemSize;
    unsigned char* retired;

    static constexpr int kFirstCapacity = 32;
    // The first block of an array of large items stays small: most folders
    // hold few children, and a middle-sized block for every folder listed,
    // trimmed at its end, leaves the heap a long list of free blocks of that
    // size to search at every such allocation.
    static constexpr int kFirstBlockBytes = 256;
    static constexpr int kFewestFirst = 4;
};

// List of owned strings; every removal path deletes the strings it drops.
class StringList : public PtrArray {
public:
    StringList();
    ~StringList() override;

    void Clear() override;
    void RemoveAt(int index) override;
    // The base version would only forget the dropped strings and leak them.
    void RemoveRange(int first, int n) override;

    void AddText(const char* text);
    void AddCopy(const TextString& text, bool onlyIfAbsent = false);
    TextString* At(int index) const;
    TextString* const* Strings() const;

private:
    void AddOwned(std::unique_ptr<TextString> text);
};
