// NameIndex: name -> position of the first record with that name, kept beside
// the shader manager's ordered block table. Open addressing in one flat
// array, so that a lookup touches one or two cache lines however many blocks
// are loaded; the names themselves stay in the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

template <typename Record>
class NameIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The position of the first record named name, or kNone.
    std::size_t Find(const std::deque<Record>& records, std::string_view name) const {
        if (slots_.empty()) {
            return kNone;
        }
        const std::uint64_t hash = Hash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.position == 0) {
                return kNone;
            }
            if (slot.hash == hash && records[slot.position - 1].name == name) {
                return slot.position - 1;
            }
        }
    }

    // Indexes the record at position unless its name is indexed already;
    // true when it was added.
    bool Insert(const std::deque<Record>& records, std::size_t position) {
        if (2 * (used_ + 1) > slots_.size()) {
            Grow(slots_.empty() ? 64 : 2 * slots_.size());
        }
        const std::string_view name = records[position].name;
        const std::uint64_t hash = Hash(name);
        std::size_t i = hash & Mask();
        for (; slots_[i].position != 0; i = (i + 1) & Mask()) {
            if (slots_[i].hash == hash && records[slots_[i].position - 1].name == name) {
                return false;
            }
        }
        slots_[i] = Slot{hash, position + 1};
        used_++;
        return true;
    }

    // Room for this many names without growing.
    void Reserve(std::size_t names) {
        std::size_t size = slots_.empty() ? 64 : slots_.size();
        while (size < 2 * names) {
            size *= 2;
        }
        if (size > slots_.size()) {
            Grow(size);
        }
    }

    void Clear() {
        slots_.clear();
        used_ = 0;
    }

private:
    struct Slot {
        std::uint64_t hash;
        std::size_t position;  // the record's position + 1; 0 for an empty slot
    };

    static std::uint64_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }
    std::size_t Mask() const { return slots_.size() - 1; }

    void Grow(std::size_t size) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(size, Slot{0, 0});
        for (const Slot& slot : old) {
            if (slot.position != 0) {
                std::size_t i = slot.hash & Mask();
                while (slots_[i].position != 0) {
                    i = (i + 1) & Mask();
                }
                slots_[i] = slot;
            }
        }
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t used_ = 0;
};
