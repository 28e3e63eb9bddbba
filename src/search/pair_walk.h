#pragma once

#include <cstddef>

namespace varnock {

// The pairs of one pass, walked one position of the pass's catalogue at a time in the passes'
// order. A turn tests the position's pairs with the partners of its run, from firstPartner on
// while their key is the position's, and recycles the loser of each similar pair.
class PairWalk {
public:
    virtual ~PairWalk() = default;
    virtual void turn(std::size_t position, std::size_t firstPartner) = 0;
};

} // namespace varnock
