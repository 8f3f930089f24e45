#pragma once
// The few best items of a long stream, kept in a heap of that many, so that
// choosing among a million folders costs nothing per folder.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Better(a, b) is true when a ranks before b; it must be a strict order.
template <typename Item, typename Better>
class BestOf {
public:
    BestOf(size_t count, Better better) : count(count), better(better) {}

    void Offer(const Item& item) {
        if (count == 0) return;
        // With better as the heap's order, the front is the worst item kept.
        if (kept.size() < count) {
            kept.push_back(item);
            std::push_heap(kept.begin(), kept.end(), better);
        } else if (better(item, kept.front())) {
            std::pop_heap(kept.begin(), kept.end(), better);
            kept.back() = item;
            std::push_heap(kept.begin(), kept.end(), better);
        }
    }

    // The items kept, best first.
    std::vector<Item> Take() {
        std::sort_heap(kept.begin(), kept.end(), better);
        return std::move(kept);
    }

private:
    size_t count;
    Better better;
    std::vector<Item> kept;
};
