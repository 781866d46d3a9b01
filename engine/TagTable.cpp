#include "TagTable.h"

namespace velmara {

namespace {

constexpr size_t kInitialSlots = 128;  // the delete table's 51 entries fit without growing

}  // namespace

TagTable::TagTable() : m_slots(kInitialSlots) {}

TagTable::Slot* TagTable::Probe(std::string_view head, uint32_t hash) {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (!slot.used || (slot.hash == hash && slot.head == head)) return &slot;
    }
}

void TagTable::Set(std::string_view head, std::string_view value) {
    if ((m_size + 1) * 2 > m_slots.size()) Grow();
    const uint32_t hash = TagHashOf(head);
    Slot* slot = Probe(head, hash);
    if (!slot->used) {
        slot->used = true;
        slot->hash = hash;
        slot->head.assign(head);
        ++m_size;
    }
    slot->value.assign(value);
}

const std::string* TagTable::Find(std::string_view head, uint32_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.used) return nullptr;
        if (slot.hash == hash && slot.head == head) return &slot.value;
    }
}

void TagTable::Clear() {
    for (Slot& slot : m_slots) slot = Slot{};
    m_size = 0;
}

void TagTable::Grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    m_size = 0;
    for (Slot& slot : old) {
        if (slot.used) Set(slot.head, slot.value);
    }
}

}  // namespace velmara
