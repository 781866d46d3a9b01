#include "TagTable.h"

namespace velmara {

void TagTable::Set(std::string_view head, std::string_view value) {
    auto it = m_entries.find(head);
    if (it != m_entries.end())
        it->second.assign(value);
    else
        m_entries.emplace(std::string(head), std::string(value));
}

const std::string* TagTable::Find(std::string_view head) const {
    auto it = m_entries.find(head);
    return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace velmara
