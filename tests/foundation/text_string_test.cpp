/*
 * Checks the ownership and growth rules of TextString and FilePath. A default or null-built string
 * shares one read-only empty text, with capacity 0 and a null MutableText. An explicit "" gets its
 * own 1-byte block. Construction, copying and a growing Assign allocate exactly length + 1 bytes.
 * Append doubles the needed size when the block is too small, and Assign keeps a larger block in
 * place. Append, Assign and Prepend all accept text that lies inside their own block. Texts of 4
 * GiB or more throw std::length_error and leave the string unchanged.
 */
#include "foundation/text_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
#include <sys/mman.h>
#include <unistd.h>
// The huge-text test is built only on 64-bit Linux, where a range of more than 4 GiB of address
// space can be mapped.
#define VELLUMAP_CAN_MAP_HUGE_TEXT 1
#endif

namespace {

TEST(TextStringTest, EmptyStateSharesOneReadOnlyEmptyText) {
    TextString a;
    TextString b;
    // A string built from a null pointer is in the same shared empty state as a
    // default-constructed one.
    const TextString fromNull(nullptr);
    ASSERT_NE(a.Text(), nullptr);
    EXPECT_EQ(a.Text()[0], '\0');
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.Text(), fromNull.Text());
    EXPECT_EQ(a.Length(), 0u);
    EXPECT_EQ(a.Capacity(), 0u);
    // A null MutableText marks that the string owns no block.
    EXPECT_EQ(a.MutableText(), nullptr);

    // Releasing the empty state, even twice, leaves it pointing at the shared empty text.
    a.Release();
    a.Release();
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.Capacity(), 0u);
}

TEST(TextStringTest, ConstructionAndAssignAllocateExactlyTheText) {
    const TextString empty("");
    EXPECT_EQ(empty.Capacity(), 1u);
    EXPECT_EQ(empty.Length(), 0u);
    // An explicit "" allocates a 1-byte block of its own, separate from the shared empty text.
    EXPECT_NE(empty.Text(), TextString().Text());

    const TextString hello("hello");
    EXPECT_STREQ(hello.Text(), "hello");
    EXPECT_EQ(hello.Capacity(), 6u);
    EXPECT_EQ(hello.Length(), 5u);

    TextString assigned;
    assigned.Assign("");
    EXPECT_EQ(assigned.Capacity(), 1u);
    EXPECT_EQ(assigned.Length(), 0u);
    assigned.Assign("longer");
    EXPECT_EQ(assigned.Capacity(), 7u);
    EXPECT_STREQ(assigned.Text(), "longer");

    assigned.Assign(static_cast<const char*>(nullptr));
    EXPECT_EQ(assigned.Capacity(), 0u);
    EXPECT_EQ(assigned.MutableText(), nullptr);
}

TEST(TextStringTest, AppendDoublesWhenFullAndAssignNeverShrinks) {
    struct Step {
        const char* appended;
        uint32_t capacity;
        const char* text;
    };
    // Traced growth: "abc" needs 4 bytes and gets 8 (4 doubled). "de" brings the length to 5,
    // which still fits in 8 with its NUL. "xyz" needs 9 bytes, more than 8, so it gets 18 (9
    // doubled). Null and "" change nothing.
    const Step steps[] = {
        {"abc", 8, "abc"},         {"de", 8, "abcde"},   {"xyz", 18, "abcdexyz"},
        {nullptr, 18, "abcdexyz"}, {"", 18, "abcdexyz"},
    };
    TextString s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.appended != nullptr ? step.appended : "(null)");
        s.Append(step.appended);
        EXPECT_STREQ(s.Text(), step.text);
        EXPECT_EQ(s.Length(), std::strlen(step.text));
        EXPECT_EQ(s.Capacity(), step.capacity);
    }

    // A copy allocates exactly length + 1, which is 9 here, not the source's capacity of 18.
    const TextString copy(s);
    EXPECT_EQ(copy.Capacity(), 9u);
    EXPECT_STREQ(copy.Text(), "abcdexyz");

    const char* block = s.Text();
    s.Assign("ab");
    EXPECT_EQ(s.Capacity(), 18u);
    EXPECT_EQ(s.Length(), 2u);
    // Assigning a shorter text reuses the existing 18-byte block, so the pointer stays the same.
    EXPECT_EQ(s.Text(), block);
    EXPECT_STREQ(s.Text(), "ab");
}

TEST(TextStringTest, AppendToEmptyTextStartsItsOwnBlock) {
    TextString s;
    s.Append("");
    EXPECT_NE(s.MutableText(), nullptr);
    EXPECT_EQ(s.Length(), 0u);
    // Appending "" to the empty state needs 1 byte, which doubles to 2, so the string gets a
    // writable block of its own.
    EXPECT_EQ(s.Capacity(), 2u);
}

TEST(TextStringTest, AppendAndAssignAcceptTextFromTheirOwnBlock) {
    TextString grown("ab");
    // "ab" holds 3 bytes but "abab" needs 5, so the block is reallocated. The text being appended
    // lives in the old block and must be read before that block is freed.
    grown.Append(grown);
    EXPECT_STREQ(grown.Text(), "abab");
    EXPECT_EQ(grown.Length(), 4u);

    TextString inPlace;
    // Reserving 16 bytes first lets the self-append fit, so the source and destination overlap
    // inside one block that stays in place.
    inPlace.Reserve(16);
    inPlace.Assign("ab");
    const char* block = inPlace.Text();
    inPlace.Append(inPlace);
    EXPECT_STREQ(inPlace.Text(), "abab");
    EXPECT_EQ(inPlace.Text(), block);

    TextString suffix("abc");
    // The appended text starts one byte inside the string's own block. It needs 6 bytes in a block
    // of 4, so it too survives a reallocation.
    suffix.Append(suffix.Text() + 1);
    EXPECT_STREQ(suffix.Text(), "abcbc");

    TextString shifted("hello");
    // Assigning a suffix of its own text is an overlapping move. It keeps the 6-byte block from
    // "hello".
    shifted.Assign(shifted.Text() + 1);
    EXPECT_STREQ(shifted.Text(), "ello");
    EXPECT_EQ(shifted.Length(), 4u);
    EXPECT_EQ(shifted.Capacity(), 6u);
}

TEST(TextStringTest, AssignFromAnotherString) {
    TextString s("keep");
    const char* block = s.Text();
    // Assigning a string to itself through a pointer keeps both the block and the text.
    s.Assign(&s);
    EXPECT_EQ(s.Text(), block);
    EXPECT_STREQ(s.Text(), "keep");

    TextString& alias = s;
    // Self copy-assignment through a reference leaves the text intact.
    s = alias;
    EXPECT_STREQ(s.Text(), "keep");

    const TextString other("other text");
    s.Assign(&other);
    EXPECT_STREQ(s.Text(), "other text");
    EXPECT_NE(s.Text(), other.Text());

    // A null string pointer returns the target to the shared empty state.
    s.Assign(static_cast<const TextString*>(nullptr));
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_STREQ(s.Text(), "");
}

TEST(TextStringTest, CopiesAreDeep) {
    const TextString empty;
    // Copying the empty state allocates nothing and shares the same empty text.
    const TextString emptyCopy(empty);
    EXPECT_EQ(emptyCopy.Capacity(), 0u);
    EXPECT_EQ(emptyCopy.Text(), empty.Text());

    const TextString original("same");
    TextString copy(original);
    ASSERT_NE(copy.MutableText(), nullptr);
    copy.MutableText()[0] = 'S';
    EXPECT_STREQ(original.Text(), "same");
    EXPECT_STREQ(copy.Text(), "Same");

    TextString assigned("x");
    assigned = original;
    assigned.MutableText()[0] = 'n';
    EXPECT_STREQ(original.Text(), "same");
    EXPECT_STREQ(assigned.Text(), "name");
}

TEST(TextStringTest, MovesStealTheBlock) {
    TextString source("moved");
    const char* block = source.Text();
    // A move takes the block's pointer, and the moved-from string drops back to the empty state.
    TextString target(std::move(source));
    EXPECT_EQ(target.Text(), block);
    EXPECT_EQ(source.Capacity(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_STREQ(source.Text(), "");

    TextString other("old");
    other = std::move(target);
    EXPECT_EQ(other.Text(), block);
    EXPECT_EQ(target.Capacity(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(target.Length(), 0u);
}

TEST(TextStringTest, ReserveDropsTheTextAndKeepsAnEmptyBlock) {
    TextString s("text");
    // Reserve empties the text but keeps a block of exactly the requested size. Reserve(0) gives
    // the empty state back.
    s.Reserve(40);
    EXPECT_EQ(s.Capacity(), 40u);
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_STREQ(s.Text(), "");

    s.Reserve(0);
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_EQ(s.MutableText(), nullptr);
}

TEST(TextStringTest, PrependBuildsPaths) {
    TextString path("name");
    // Prepend adds to the front, so a path is built from its last part toward its first.
    path.Prepend("\\");
    path.Prepend("C:\\Data");
    EXPECT_STREQ(path.Text(), "C:\\Data\\name");
    EXPECT_EQ(path.Length(), 12u);

    TextString empty;
    empty.Prepend("x");
    EXPECT_STREQ(empty.Text(), "x");

    TextString unchanged("same");
    unchanged.Prepend(nullptr);
    EXPECT_STREQ(unchanged.Text(), "same");

    TextString self("ab");
    // Prepending its own text doubles "ab" even though the source lies in the block that is being
    // rewritten.
    self.Prepend(self.Text());
    EXPECT_STREQ(self.Text(), "abab");
}

TEST(TextStringTest, CompareOrdersBytesAsUnsigned) {
    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    // "Abc" sorts before "abc" because 0x41 is less than 0x61. "\xE9" sorts after "z" only when
    // bytes are compared as unsigned, since 0xE9 is greater than 0x7A. Null compares equal to "".
    const Case cases[] = {
        {"Abc", "abc", -1}, {"abc", "abc", 0},     {"\xE9", "z", 1},
        {"z", "\xE9", -1},  {"", "a", -1},         {"ab", "abc", -1},
        {nullptr, "", 0},   {nullptr, nullptr, 0}, {"b", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left ? c.left : "(null)") + " vs " +
                     (c.right ? c.right : "(null)"));
        const TextString left(c.left);
        const TextString right(c.right);
        const int result = left.Compare(right);
        // Compare can return any magnitude, so the result is reduced to -1, 0 or 1 before it is
        // checked.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(FilePathTest, ReservesABlockForPaths) {
    FilePath path;
    // A FilePath starts with a block of kReservedBytes, so typical paths built by Assign and
    // Append never reallocate.
    EXPECT_EQ(path.Capacity(), FilePath::kReservedBytes);
    EXPECT_EQ(path.Length(), 0u);
    EXPECT_STREQ(path.Text(), "");

    const char* block = path.Text();
    path.Assign("C:\\Windows\\System32");
    path.Append("\\drivers");
    EXPECT_EQ(path.Text(), block);
    EXPECT_EQ(path.Capacity(), FilePath::kReservedBytes);

    const std::string longText(FilePath::kReservedBytes, 'p');
    path.Assign(longText.c_str());
    // A text of kReservedBytes characters needs one byte more for its NUL, so the block grows to
    // exactly that size.
    EXPECT_EQ(path.Capacity(), FilePath::kReservedBytes + 1);
    EXPECT_EQ(path.Text(), longText);
}

TEST(FilePathTest, CopiesFromAnotherString) {
    const TextString source("D:\\music");
    // Building a FilePath from another string's pointer copies that string into a block of its
    // own.
    const FilePath copy(&source);
    EXPECT_STREQ(copy.Text(), "D:\\music");
    EXPECT_NE(copy.Text(), source.Text());

    const FilePath fromNull(nullptr);
    EXPECT_EQ(fromNull.Capacity(), 0u);
    EXPECT_STREQ(fromNull.Text(), "");
}

#ifdef VELLUMAP_CAN_MAP_HUGE_TEXT
// Maps one small file over and over to make a text longer than 4 GiB without
// touching 4 GiB of memory.
class HugeText {
public:
    // 16 MiB pieces, 257 of them, come to 4 GiB + 16 MiB. One more page at the end stays
    // anonymous.
    HugeText() {
        const size_t piece = size_t{1} << 24;
        const size_t pieces = (size_t{1} << 32) / piece + 1;
        size = piece * pieces + static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Reserving the whole range read-only with MAP_NORESERVE uses only address space, not
        // memory.
        void* range =
            mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED) {
            return;
        }
        base = static_cast<char*>(range);
        FILE* file = tmpfile();
        if (file == nullptr) {
            return;
        }
        const int fd = fileno(file);
        // The file is sized to one piece and filled with 'x' through a writable shared mapping,
        // which is then unmapped.
        bool mapped = ftruncate(fd, static_cast<off_t>(piece)) == 0;
        if (mapped) {
            void* filled = mmap(nullptr, piece, PROT_WRITE, MAP_SHARED, fd, 0);
            mapped = filled != MAP_FAILED;
            if (mapped) {
                std::memset(filled, 'x', piece);
                munmap(filled, piece);
            }
        }
        for (size_t i = 0; mapped && i < pieces; ++i) {
            // MAP_FIXED places each piece over the reserved range. Every piece reads the same file
            // pages, so 4 GiB of text costs only 16 MiB.
            mapped = mmap(base + i * piece, piece, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) !=
                     MAP_FAILED;
        }
        // The mappings stay valid after the file is closed.
        fclose(file);
        // The anonymous page left after the pieces ends the text with a NUL.
        ok = mapped;
    }
    ~HugeText() {
        if (base != nullptr) {
            // One munmap over the whole range removes both the piece mappings and the trailing
            // anonymous page.
            munmap(base, size);
        }
    }
    HugeText(const HugeText&) = delete;
    HugeText& operator=(const HugeText&) = delete;

    bool ok = false;
    char* base = nullptr;
    size_t size = 0;
};

TEST(TextStringTest, TextOf4GiBOrMoreIsRejectedNotWrapped) {
    HugeText huge;
    if (!huge.ok) {
        GTEST_SKIP() << "cannot map a 4 GiB range here";
    }
    TextString s("kept");
    // Each call must measure past 4 GiB, throw, and leave "kept" as it was.
    EXPECT_THROW(s.Assign(huge.base), std::length_error);
    EXPECT_THROW(s.Append(huge.base), std::length_error);
    EXPECT_STREQ(s.Text(), "kept");
    EXPECT_THROW(TextString{huge.base}, std::length_error);
}
#endif

}  // namespace
