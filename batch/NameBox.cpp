/*
 * Keeps a vector of names sorted, inserting a single name at its place but sorting only once after
 * a whole listing is appended.
 */
#include "NameBox.h"

#include <algorithm>

#include "DirectoryListing.h"
#include "SjisText.h"

namespace velmara {

namespace {

bool ListOrder(const std::string& a, const std::string& b) {
    const int byCase = CompareNoCase(a, b);
    return byCase != 0 ? byCase < 0 : a < b;
}

}  // namespace

void NameBox::Add(std::string name) {
    // The binary search relies on the names being sorted already; an equal name goes in after the
    // ones present.
    m_names.insert(std::upper_bound(m_names.begin(), m_names.end(), name, ListOrder),
                   std::move(name));
}

bool NameBox::Contains(std::string_view name) const {
    // Case counts here, unlike in the order: "A.TXT" does not find "a.txt".
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

void NameBox::AddListed(const std::string& pathPattern, int* error) {
    for (DirEntry& entry : ListDirectory(pathPattern, error)) {
        // The whole byte is compared: a directory that is also read-only (0x11) is taken.
        const unsigned char a = entry.attributes;
        if (a == kAttrDirectory || a == kAttrSystem || a == kAttrHidden) continue;
        m_names.push_back(std::move(entry.name));
    }
    std::sort(m_names.begin(), m_names.end(), ListOrder);
}

}  // namespace velmara
