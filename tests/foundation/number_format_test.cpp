/*
 * Checks GroupThousands and SizeText: their exact text for fixed cases, rounding to nearest over a
 * sweep of sizes, and how their returned pointers are reused. GroupThousands hands out four
 * per-thread buffers in turn, so a result stays readable only until the same thread makes four
 * more calls. Each SizeText call uses up one of those four slots, while consecutive SizeText
 * results share one pointer. The two-thread test checks that threads get separate buffers and
 * produce the same text one thread alone does.
 */
#include "foundation/number_format.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both ends of the int32 range are pinned, INT32_MIN included; a negative value groups only the
// digits after its minus sign.
TEST(GroupThousandsTest, SeparatesEveryThreeDigits) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1000001, "1,000,001"},
        {1234567, "1,234,567"},
        {1000000000, "1,000,000,000"},
        {1002003004, "1,002,003,004"},
        {INT32_MAX, "2,147,483,647"},
        {-5, "-5"},
        {-1234, "-1,234"},
        {-1000000, "-1,000,000"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GroupThousands(c.value), c.text) << c.value;
    }
}

// first to fourth fill the four slots and fifth lands back in first's slot, so first now reads
// "55,555". Then a, b and c take the next three slots, SizeText takes the fourth, and
// GroupThousands(5) wraps round to a's slot.
TEST(GroupThousandsTest, KeepsTheLastFourResultsOnEachThread) {
    const char* first = GroupThousands(1);
    const char* second = GroupThousands(22);
    const char* third = GroupThousands(333);
    const char* fourth = GroupThousands(4444);
    const char* fifth = GroupThousands(55555);
    EXPECT_EQ(fifth, first);
    EXPECT_STREQ(first, "55,555");
    EXPECT_STREQ(second, "22");
    EXPECT_STREQ(third, "333");
    EXPECT_STREQ(fourth, "4,444");

    // SizeText takes exactly one of the four.
    const char* a = GroupThousands(1);
    const char* b = GroupThousands(2);
    const char* c = GroupThousands(3);
    SizeText(4096);
    EXPECT_STREQ(a, "1");
    EXPECT_STREQ(b, "2");
    EXPECT_STREQ(c, "3");
    EXPECT_EQ(GroupThousands(5), a);
}

// Up to 2,000,000 bytes the unit is kb, up to 2,000,000,000 it is mb, beyond that gb. For example,
// 2,000,000 / 1024 = 1953.1 gives "1,953 kb", while 2,000,001 / 1048576 = 1.907 gives "1.91 mb". A
// figure of 1000 or more is whole with commas; a smaller one keeps three significant figures, so
// 1023.6 / 1024 = 0.9996 rounds up to "1.00 kb". The cap is 2^53 bytes / 2^30 = 2^23 = 8,388,608
// gb, and NaN reads as zero.
TEST(SizeTextTest, ShowsThreeSignificantFiguresInTheUnitOfItsMagnitude) {
    struct Case {
        double bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 kb"},
        {-0.0, "0 kb"},
        {0.4, "0 kb"},
        {1, "0.000977 kb"},
        {10, "0.00977 kb"},
        {500, "0.488 kb"},
        {1023, "0.999 kb"},
        {1023.6, "1.00 kb"},
        {1024, "1.00 kb"},
        {10234, "9.99 kb"},
        {10235, "10.0 kb"},
        {102348, "99.9 kb"},
        {102349, "100 kb"},
        {156672, "153 kb"},
        {900000, "879 kb"},
        {1048269, "1,024 kb"},
        {2000000, "1,953 kb"},
        {2000001, "1.91 mb"},
        {2057824, "1.96 mb"},
        {3000000, "2.86 mb"},
        {2000000000, "1,907 mb"},
        {2000000001, "1.86 gb"},
        {3113851290.0, "2.90 gb"},
        {5e12, "4,657 gb"},
        // Past 2^31 units nothing is cut to a 32-bit number: figures stop at
        // 2^53 bytes, as every byte figure does.
        {9007199254740992.0, "8,388,608 gb"},
        {4611686018427387904.0, "8,388,608 gb"},
        {1e30, "8,388,608 gb"},
        {std::numeric_limits<double>::infinity(), "8,388,608 gb"},
        // A shrink reads as a growth does, with a minus.
        {-500, "-0.488 kb"},
        {-2048, "-2.00 kb"},
        {-3000000, "-2.86 mb"},
        {-4294967296.0 * 1024, "-4,096 gb"},
        {-1e30, "-8,388,608 gb"},
        {std::nan(""), "0 kb"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SizeText(c.bytes), c.text) << c.bytes;
    }
}

// Rounded to nearest, a figure is never a whole unit short, nor past half of
// its last digit, across every unit and every place of the decimal point.
TEST(SizeTextTest, RoundsToNearestAtTheLastDigitShown) {
    // A 1.37% step from one byte to 8e15 lands in every unit and at every decimal place; each size
    // is rounded to whole bytes first.
    for (double bytes = 1.0; bytes < 8e15; bytes *= 1.0137) {
        const double whole = std::round(bytes);
        const std::string text = SizeText(whole);
        // The commas are removed so that sscanf reads the whole figure and not just its first
        // group.
        std::string digits;
        for (char c : text) {
            if (c != ',') digits += c;
        }
        double figure = 0.0;
        char unit[3] = {};
        ASSERT_EQ(std::sscanf(digits.c_str(), "%lf %2s", &figure, unit), 2) << text;
        // The unit's first letter picks the divisor: 2^30 for gb, 2^20 for mb, otherwise 2^10.
        const double scale = unit[0] == 'g' ? 1073741824.0 : unit[0] == 'm' ? 1048576.0 : 1024.0;
        const size_t point = digits.find('.');
        const size_t space = digits.find(' ');
        // The decimals are the characters between the point and the space. For "0.488 kb" that is
        // 3, so step is 0.001 and the figure must lie within 0.0005 of bytes / 1024; the 1e-9
        // factor absorbs floating-point error.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(space - point - 1);
        const double step = std::pow(10.0, -decimals);
        EXPECT_LE(std::fabs(figure - whole / scale), step / 2 * (1 + 1e-9)) << whole << " " << text;
        // At least three significant figures.
        int significant = 0;
        // Leading zeros and the point do not count, so "0.000977" scores 3.
        bool leading = true;
        for (char c : digits.substr(0, space)) {
            if (c < '0' || c > '9') continue;
            if (c != '0') leading = false;
            if (!leading) ++significant;
        }
        EXPECT_GE(significant, 3) << whole << " " << text;
    }
}

TEST(SizeTextTest, NextCallReusesTheBuffer) {
    const char* first = SizeText(1024);
    const char* second = SizeText(2048);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "2.00 kb");
}

// Independent of the code under test: digits from std::to_string, commas inserted from the right.
std::string WithCommas(int32_t value) {
    std::string digits = std::to_string(value);
    const size_t start = value < 0 ? 1 : 0;
    for (size_t i = digits.size(); i > start + 3; i -= 3) {
        digits.insert(i - 3, ",");
    }
    return digits;
}

// Two threads start together and each format 20,000 values with both functions, comparing every
// result to reference text. Afterwards the test checks that neither thread ever received a buffer
// address the other one held.
TEST(NumberFormatThreadTest, ThreadsFormatConcurrentlyInTheirOwnBuffers) {
    constexpr int kThreads = 2;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    std::vector<const char*> buffers[kThreads];
    // The texts as one thread alone makes them.
    std::vector<std::string> sizes;
    // The reference size texts are made on the main thread before any worker runs, so they cannot
    // be disturbed by concurrent calls.
    for (int32_t i = 0; i < 20000; ++i) sizes.emplace_back(SizeText(static_cast<double>(i) * 96.0));

    auto work = [&](int id) {
        started.fetch_add(1);
        // Start barrier: neither thread begins formatting until both exist, which makes their
        // calls actually overlap.
        while (started.load() < kThreads) {
            std::this_thread::yield();
        }
        for (int32_t i = 0; i < 20000; ++i) {
            // The largest magnitude, 19,999 × 104,729 = 2,094,475,271, stays under INT32_MAX.
            // Thread 1 negates its values, so the two threads never format the same number.
            const int32_t value = (id == 0 ? 1 : -1) * i * 104729;
            const char* grouped = GroupThousands(value);
            const char* size = SizeText(static_cast<double>(i) * 96.0);
            // Comparing a const char* with a std::string compares their text, not their addresses.
            if (grouped != WithCommas(value) || size != sizes[i]) {
                failures.fetch_add(1);
            }
            // The first four GroupThousands results cover all four of this thread's slots.
            if (i < 4) {
                buffers[id].push_back(grouped);
            }
        }
        buffers[id].push_back(SizeText(0));
        // Both threads stay alive until both are done, so their buffers cannot share an address.
        finished.fetch_add(1);
        while (finished.load() < kThreads) {
            std::this_thread::yield();
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();

    EXPECT_EQ(failures.load(), 0);
    // Every buffer one thread saw must differ from every buffer the other thread saw.
    for (const char* mine : buffers[0]) {
        for (const char* theirs : buffers[1]) {
            EXPECT_NE(mine, theirs);
        }
    }
}

}  // namespace
