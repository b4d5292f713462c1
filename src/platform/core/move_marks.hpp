#pragma once
// Marks that watched transforms set when they change, one bit each.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

/// A bit per watched transform (see Transform::setMoveMark), set whenever the transform's own
/// placement changes or its object's layer does. Whoever follows many objects (physics) hands out
/// the bits and reads the set ones instead of asking every object whether it moved. Owned by the
/// engine, so that it outlives every object that may still hold a mark.
class MoveMarks {
  public:
    /// Makes room for bits 0..count-1; the room never shrinks, so a bit once handed out stays valid.
    void reserve(std::size_t count) {
        const std::size_t words = (count + 63) / 64;
        if (words > words_.size())
            words_.resize(words, 0);
    }
    /// Sets bit `bit`, which reserve made room for.
    void set(uint32_t bit) { words_[bit / 64] |= uint64_t(1) << (bit % 64); }
    /// The words of bits, 64 to a word, bit i in word i / 64.
    std::vector<uint64_t>& words() { return words_; }
    void clearAll() {
        for (uint64_t& w : words_)
            w = 0;
    }

    /// Set when an object holding a mark gets a new parent: the marks handed out may no longer
    /// cover what moves with what.
    bool structureChanged = false;

  private:
    std::vector<uint64_t> words_;
};

}  // namespace tv
