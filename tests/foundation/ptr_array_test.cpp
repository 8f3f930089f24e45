/*
 * Checks PtrArray, a growable block of fixed-size elements (4 bytes by default). Add copies an
 * element's bytes in, IndexOf compares whole elements byte by byte, and removals shift later
 * elements down without shrinking the block. Growth starts at 32 and doubles when an Add would
 * fill the last slot. The replaced block stays reported as retired until the next Add, and Trim
 * shrinks the block to the count. StringList derives from it and owns TextString pointers; its
 * overrides of the removal calls, Clear and the destructor delete the dropped strings, even when
 * called through a PtrArray reference.
 */
#include "foundation/ptr_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Reads the block as int32 values, which assumes the default 4-byte element size.
std::vector<int32_t> Contents(const PtrArray& array) {
    const int32_t* items = static_cast<const int32_t*>(array.Items());
    return std::vector<int32_t>(items, items + array.Count());
}

// Passing the loop variable's address works because Add copies the element's bytes rather than
// keeping the pointer.
void AddValues(PtrArray& array, int32_t first, int32_t last) {
    for (int32_t v = first; v <= last; ++v) {
        array.Add(&v);
    }
}

std::vector<std::string> Texts(const StringList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) {
        const TextString* s = list.At(i);
        texts.push_back(s != nullptr ? s->Text() : "(null)");
    }
    return texts;
}

// An array that has never been added to has no block at all. Removals on it, even out-of-range
// ones, and Trim change nothing and do not fail.
TEST(PtrArrayTest, NewArrayIsEmptyAndToleratesRemovals) {
    PtrArray array;
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Items(), nullptr);
    EXPECT_EQ(array.ItemSize(), 4);
    EXPECT_FALSE(array.HasRetiredBlock());

    array.RemoveAt(0);
    array.RemoveRange(0, 0);
    array.RemoveRange(0, 1);
    array.Trim();
    const int32_t value = 7;
    EXPECT_EQ(array.IndexOf(&value), -1);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Items(), nullptr);
}

// Growth happens on the Add that would fill the last slot, so count stays below capacity. The 32nd
// Add moves to 64 and reports a retired block, and the 33rd Add no longer does. Each Add returns
// the block start as it is after any growth.
TEST(PtrArrayTest, DoublesFrom32KeepingTheLastSlotFree) {
    struct Checkpoint {
        int count;
        int capacity;
        bool retired;
    };
    const Checkpoint checkpoints[] = {
        {1, 32, false},  {31, 32, false},  {32, 64, true},    {33, 64, false},  {63, 64, false},
        {64, 128, true}, {65, 128, false}, {127, 128, false}, {128, 256, true}, {129, 256, false},
    };
    PtrArray array;
    int32_t next = 0;
    for (const Checkpoint& checkpoint : checkpoints) {
        SCOPED_TRACE(checkpoint.count);
        while (next < checkpoint.count) {
            const void* returned = array.Add(&next);
            EXPECT_EQ(returned, array.Items());
            ++next;
        }
        EXPECT_EQ(array.Count(), checkpoint.count);
        EXPECT_EQ(array.Capacity(), checkpoint.capacity);
        EXPECT_EQ(array.HasRetiredBlock(), checkpoint.retired);
    }
    const std::vector<int32_t> values = Contents(array);
    for (int32_t i = 0; i < next; ++i) {
        ASSERT_EQ(values[static_cast<size_t>(i)], i);
    }
}

// A folder of many thousand children must not copy its block once per few
// dozen entries: the number of blocks grows with the logarithm of the count.
TEST(PtrArrayTest, ManyAddsReplaceTheBlockLogarithmicallyOften) {
    // Only the Add right after a growth reports a retired block, so this counts growths. Doubling
    // from 32 past 200,000 takes 13 steps, up to 262,144, which stays within the limit of 14.
    PtrArray array;
    int replacements = 0;
    for (int32_t v = 0; v < 200000; ++v) {
        array.Add(&v);
        if (array.HasRetiredBlock()) ++replacements;
    }
    EXPECT_LE(replacements, 14);
    EXPECT_EQ(array.Count(), 200000);
    array.Trim();
    EXPECT_EQ(array.Capacity(), 200000);
    const std::vector<int32_t> values = Contents(array);
    for (int32_t i = 0; i < 200000; ++i) ASSERT_EQ(values[static_cast<size_t>(i)], i);
}

// 100 through 130 is 31 values, one short of filling 32 slots.
TEST(PtrArrayTest, AddCopiesAValueFromInsideTheArray) {
    PtrArray array;
    AddValues(array, 100, 130);
    ASSERT_EQ(array.Capacity(), 32);

    // The 32nd Add grows, so the source element moves while it is being added.
    const int32_t* first = static_cast<const int32_t*>(array.Items());
    // The source points into the old block, so the value has to be read before that block is given
    // up; the result must still be 100.
    array.Add(first);
    ASSERT_EQ(array.Capacity(), 64);
    EXPECT_EQ(Contents(array).back(), 100);

    const int32_t* items = static_cast<const int32_t*>(array.Items());
    array.Add(&items[5]);
    EXPECT_EQ(Contents(array).back(), 105);
    EXPECT_EQ(array.Count(), 33);
}

// A null source stores an element of zero bytes, all 8 of them here.
TEST(PtrArrayTest, AddOfNullStoresZeros) {
    PtrArray array;
    array.SetItemSize(8);
    array.Add(nullptr);
    const unsigned char* bytes = static_cast<const unsigned char*>(array.Items());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bytes[i], 0);
    }
}

// Indexes -1 and 5 are out of range for five items and leave the array untouched. No case moves or
// shrinks the block.
TEST(PtrArrayTest, RemoveAtShiftsLaterElements) {
    struct Case {
        int index;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {4, {0, 1, 2, 3}},     {0, {1, 2, 3, 4}},    {2, {0, 1, 3, 4}},
        {-1, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        PtrArray array;
        AddValues(array, 0, 4);
        const void* block = array.Items();
        array.RemoveAt(c.index);
        EXPECT_EQ(Contents(array), c.expected);
        EXPECT_EQ(array.Items(), block);
        EXPECT_EQ(array.Capacity(), 32);
    }
}

// A range is dropped only if it lies wholly within the array. (1, 8) on eight items is ignored
// rather than clipped, as are negative values, an empty range, and n = INT32_MAX, whose end
// overflows int.
TEST(PtrArrayTest, RemoveRangeDropsOnlyValidRanges) {
    struct Case {
        int first;
        int n;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {2, 3, {0, 1, 5, 6, 7}},           {0, 2, {2, 3, 4, 5, 6, 7}},
        {6, 2, {0, 1, 2, 3, 4, 5}},        {0, 8, {}},
        {1, 8, {0, 1, 2, 3, 4, 5, 6, 7}},  {8, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {-1, 2, {0, 1, 2, 3, 4, 5, 6, 7}}, {2, -1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 0, {0, 1, 2, 3, 4, 5, 6, 7}},  {1, INT32_MAX, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.n));
        PtrArray array;
        AddValues(array, 0, 7);
        const void* block = array.Items();
        array.RemoveRange(c.first, c.n);
        EXPECT_EQ(Contents(array), c.expected);
        EXPECT_EQ(array.Items(), block);
    }
}

// Searching returns the first match, so 5 gives 0 rather than 2. A null key finds nothing.
TEST(PtrArrayTest, IndexOfFindsTheFirstEqualElement) {
    PtrArray array;
    const int32_t values[] = {5, 9, 5, -1};
    for (const int32_t& v : values) {
        array.Add(&v);
    }
    struct Case {
        int32_t value;
        int index;
    };
    const Case cases[] = {{5, 0}, {9, 1}, {-1, 3}, {4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(array.IndexOf(&c.value), c.index);
        EXPECT_EQ(array.Contains(&c.value), c.index >= 0);
    }
    EXPECT_EQ(array.IndexOf(nullptr), -1);
    EXPECT_FALSE(array.Contains(nullptr));

    // Elements compare by all of their bytes, not just the first four.
    PtrArray wide;
    wide.SetItemSize(8);
    // The two values differ only in their upper 32 bits, so a 4-byte compare would call them
    // equal.
    const int64_t stored = 0x100000001;
    const int64_t lowHalfOnly = 1;
    wide.Add(&stored);
    EXPECT_EQ(wide.IndexOf(&stored), 0);
    EXPECT_EQ(wide.IndexOf(&lowHalfOnly), -1);
}

// Setting the size an array already has keeps its contents. A different size empties it and frees
// the block. A size of zero or less throws and leaves both the size and the elements as they were.
TEST(PtrArrayTest, SetItemSizeDropsElementsOnlyWhenTheSizeChanges) {
    PtrArray array;
    AddValues(array, 1, 3);
    array.SetItemSize(4);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 2, 3}));

    array.SetItemSize(2);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Items(), nullptr);
    EXPECT_EQ(array.ItemSize(), 2);
    const int16_t small = 12;
    array.Add(&small);
    EXPECT_EQ(*static_cast<const int16_t*>(array.Items()), 12);

    EXPECT_THROW(array.SetItemSize(0), std::invalid_argument);
    EXPECT_THROW(array.SetItemSize(-4), std::invalid_argument);
    EXPECT_EQ(array.ItemSize(), 2);
    EXPECT_EQ(array.Count(), 1);
}

// The 32nd Add grew the block to 64, and by the 40th Add the retired flag has normally cleared;
// the assert accepts either state.
TEST(PtrArrayTest, TrimShrinksToCountAndGrowthResumesFromThere) {
    PtrArray array;
    AddValues(array, 0, 39);
    ASSERT_TRUE(array.HasRetiredBlock() || array.Capacity() == 64);
    AddValues(array, 40, 63);  // the 64th Add grows again and retires a block
    ASSERT_TRUE(array.HasRetiredBlock());

    // After the 64th Add the capacity is 128. Trim brings it back to the count of 64 and clears
    // the retired flag.
    array.Trim();
    EXPECT_FALSE(array.HasRetiredBlock());
    EXPECT_EQ(array.Capacity(), 64);
    array.RemoveRange(40, 24);
    array.Trim();
    EXPECT_EQ(array.Capacity(), 40);
    EXPECT_EQ(array.Count(), 40);

    // Growth doubles from the trimmed capacity: 40 becomes 80, not a power of two.
    AddValues(array, 40, 40);
    EXPECT_EQ(array.Capacity(), 80);
    EXPECT_TRUE(array.HasRetiredBlock());
    const std::vector<int32_t> values = Contents(array);
    for (int32_t i = 0; i <= 40; ++i) {
        ASSERT_EQ(values[static_cast<size_t>(i)], i);
    }

    array.RemoveRange(0, array.Count());
    // Trim on an empty array frees the block altogether, and the next Add starts again at 32.
    array.Trim();
    EXPECT_EQ(array.Items(), nullptr);
    EXPECT_EQ(array.Capacity(), 0);
    AddValues(array, 9, 9);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{9}));
    EXPECT_EQ(array.Capacity(), 32);
}

// AddCopy stores its own copy, so changing source afterwards leaves "alpha" intact.
// AddText(nullptr) stores an empty string, not a null entry. At returns null outside the range.
TEST(StringListTest, HoldsOwnedCopies) {
    StringList list;
    EXPECT_EQ(list.ItemSize(), static_cast<int>(sizeof(TextString*)));

    TextString source("alpha");
    list.AddCopy(source);
    list.AddText("beta");
    list.AddText(nullptr);
    source.MutableText()[0] = 'A';

    EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha", "beta", ""}));
    EXPECT_NE(list.At(0), &source);
    EXPECT_EQ(list.Strings()[1], list.At(1));
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(3), nullptr);
}

TEST(StringListTest, AddCopyCanSkipTextsAlreadyHeld) {
    struct Case {
        const char* text;
        bool onlyIfAbsent;
        int countAfter;
    };
    // The list starts with three entries: "D:\\", a null entry and "C:\\". The search is
    // case-sensitive, so "c:\\" is added. A null text compares equal to the empty string added
    // just before it, so it is skipped.
    const Case cases[] = {
        {"C:\\", true, 3}, {"c:\\", true, 4},  {"C:\\", false, 5},
        {"", true, 6},     {nullptr, true, 6}, {"D:\\", true, 6},
    };
    StringList list;
    list.AddText("D:\\");
    // A null entry must be skipped by the search, not dereferenced.
    const TextString* none = nullptr;
    list.Add(&none);
    list.AddText("C:\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        list.AddCopy(TextString(c.text), c.onlyIfAbsent);
        EXPECT_EQ(list.Count(), c.countAfter);
    }
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"D:\\", "(null)", "C:\\", "c:\\", "C:\\", ""}));
    // Removing the null entry must work without any string to delete.
    list.RemoveAt(1);
    EXPECT_EQ(list.Count(), 5);
}

TEST(StringListTest, RemovalsDeleteTheDroppedStrings) {
    StringList list;
    for (const char* text : {"a", "b", "c", "d", "e", "f"}) {
        list.AddText(text);
    }
    list.RemoveAt(1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c", "d", "e", "f"}));
    list.RemoveRange(1, 2);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "e", "f"}));
    // Both calls are out of range for three items and change nothing.
    list.RemoveRange(2, 5);
    list.RemoveAt(3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "e", "f"}));

    // Through the base interface the overrides still run; ASan reports any leak.
    PtrArray& base = list;
    base.RemoveAt(0);
    base.RemoveRange(0, 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"f"}));
    base.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListTest, SetItemSizeDropsStringsThroughTheVirtualClear) {
    StringList list;
    list.AddText("leaks unless the override runs");
    list.AddText("second");
    PtrArray& base = list;
    // Changing the item size through the base reference empties the list by way of the override.
    // Setting the size back is another change, which empties it again and leaves it usable.
    base.SetItemSize(static_cast<int>(sizeof(TextString*)) + 1);
    EXPECT_EQ(list.Count(), 0);
    base.SetItemSize(static_cast<int>(sizeof(TextString*)));
    list.AddText("usable again");
    EXPECT_STREQ(list.At(0)->Text(), "usable again");
}

// 40 strings plus one null entry, trimmed to exactly 41 slots. Deleting through a PtrArray pointer
// must still run StringList's cleanup, which skips the null entry; ASan reports anything left
// behind.
TEST(StringListTest, DestructionFreesEveryStringAndSkipsNullEntries) {
    auto* list = new StringList;
    for (int i = 0; i < 40; ++i) {
        list->AddText(std::to_string(i).c_str());
    }
    const TextString* none = nullptr;
    list->Add(&none);
    list->Trim();
    EXPECT_EQ(list->Capacity(), 41);
    EXPECT_EQ(list->At(40), nullptr);
    delete static_cast<PtrArray*>(list);
}

}  // namespace
