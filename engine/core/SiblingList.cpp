/*
 * Owns sibling objects in order and makes removal cheap by leaving a null hole instead of shifting
 * the rest. Each object stores its slot, live_ counts the non-null slots, and lead_ marks where
 * the search for the first live one starts. Without holes, slot and sibling index are equal; with
 * holes, a prefix-sum tree in counts_, built on first need, converts between them. Changes must
 * keep the tree in step or drop it by clearing counted_.
 */
#include "engine/core/SiblingList.h"

#include <cassert>
#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {

SiblingList::~SiblingList() {
    Clear();
}

void SiblingList::PushBack(std::unique_ptr<SceneObject> object) {
    object->slot_ = slots_.size();
    slots_.push_back(std::move(object));
    ++live_;
    if (counted_) {
        // The new node covers the slots (i - lowbit(i), i] of the 1-based tree.
        const std::size_t i = slots_.size();
        // For i = 6 the low bit is 2, so from is 4 and the node counts slots 5 and 6: the live
        // ones among the older slots, plus the new object.
        const std::size_t from = i - (i & (~i + 1));
        counts_.push_back(static_cast<std::uint32_t>(CountBefore(i - 1) - CountBefore(from) + 1));
    }
}

void SiblingList::Insert(std::size_t index, std::unique_ptr<SceneObject> object) {
    if (index >= live_) {
        PushBack(std::move(object));
        return;
    }
    // Once the holes are gone, the sibling index can serve directly as the slot to insert at.
    Compact();
    counts_.clear();
    counted_ = false;
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    ++live_;
    for (std::size_t i = index; i < slots_.size(); ++i) slots_[i]->slot_ = i;
}

std::unique_ptr<SceneObject> SiblingList::Take(SceneObject& object) {
    const std::size_t at = object.slot_;
    // An object that this list does not hold gives null and changes nothing.
    if (at >= slots_.size() || slots_[at].get() != &object) return nullptr;
    std::unique_ptr<SceneObject> taken = std::move(slots_[at]);
    taken->slot_ = kNoSlot;
    --live_;
    if (counted_) AddCount(at, -1);
    if (at == lead_) lead_ = NextLive(at + 1);
    DropTrailingHoles();
    const std::size_t holes = slots_.size() - live_;
    // With 40 slots, 20 holes are tolerated; the 21st leaves 19 live objects and triggers the
    // compaction.
    if (holes > live_ && holes >= 16) Compact();
    return taken;
}

std::size_t SiblingList::IndexOf(const SceneObject& object) const {
    // An object on its way out (its list already let it go) reads as the first, as it always has.
    if (object.slot_ >= slots_.size() || slots_[object.slot_].get() != &object) return 0;
    if (slots_.size() == live_) return object.slot_;
    return CountBefore(object.slot_);
}

std::size_t SiblingList::SlotOf(std::size_t index) const {
    assert(index < live_ && "sibling index out of range");
    if (slots_.size() == live_) return index;
    if (index == 0) return NextLive(lead_);
    if (!counted_) BuildCounts();
    // The slot holding the (index + 1)-th object: descend the tree.
    std::size_t pos = 0;
    std::size_t remaining = index + 1;
    std::size_t step = 1;
    while (step * 2 <= counts_.size()) step *= 2;
    // With slots A, hole, B, C the counts are 1, 1, 1, 3. Index 1 looks for the 2nd object: step 4
    // is refused (3 is not below 2), step 2 moves pos to 2 with 1 remaining, step 1 is refused,
    // and slot 2 holds B.
    for (; step > 0; step /= 2) {
        if (pos + step <= counts_.size() && counts_[pos + step - 1] < remaining) {
            pos += step;
            remaining -= counts_[pos - 1];
        }
    }
    return pos;
}

void SiblingList::Clear() {
    // The list is emptied before the objects die, so a destructor that reaches back into it finds
    // no half-destroyed siblings.
    auto dying = std::move(slots_);
    slots_.clear();
    live_ = lead_ = 0;
    counts_.clear();
    counted_ = false;
    dying.clear();
}

void SiblingList::PopBack() {
    if (live_ == 0) return;
    // The back slot is never a hole, because Take trims trailing holes before it returns.
    std::unique_ptr<SceneObject> last = Take(*slots_.back());
    last.reset();
}

void SiblingList::Compact() {
    if (slots_.size() == live_) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < slots_.size(); ++r) {
        if (!slots_[r]) continue;
        if (w != r) slots_[w] = std::move(slots_[r]);
        slots_[w]->slot_ = w;
        ++w;
    }
    slots_.resize(w);
    lead_ = 0;
    counts_.clear();
    counted_ = false;
}

void SiblingList::DropTrailingHoles() {
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    // A prefix-sum tree cut at any length is the tree of what is left.
    if (counted_) counts_.resize(slots_.size());
    if (lead_ > slots_.size()) lead_ = slots_.size();
    if (slots_.size() == live_) {
        counts_.clear();
        counted_ = false;
    }
}

void SiblingList::BuildCounts() const {
    counts_.assign(slots_.size(), 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]) counts_[i] += 1;
        // Each node passes its finished total up to its parent, so one pass builds the tree; node
        // 5, for example, adds to node 6.
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent <= counts_.size()) counts_[parent - 1] += counts_[i];
    }
    counted_ = true;
}

void SiblingList::AddCount(std::size_t slot, int delta) const {
    for (std::size_t i = slot + 1; i <= counts_.size(); i += i & (~i + 1))
        counts_[i - 1] = static_cast<std::uint32_t>(static_cast<int>(counts_[i - 1]) + delta);
}

std::size_t SiblingList::CountBefore(std::size_t slot) const {
    if (slots_.size() == live_ && !counted_) return slot;
    if (!counted_) BuildCounts();
    std::size_t sum = 0;
    // For slot 6 this adds node 6 (slots 5 and 6, counted from 1) and node 4 (slots 1 to 4).
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) sum += counts_[i - 1];
    return sum;
}

}  // namespace engine
