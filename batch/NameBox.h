#pragma once
// The names of one directory listing in the order the form's sorted list boxes show them: without
// regard to case (CompareNoCase). Names that differ only in case, which a case-keeping file
// system allows, follow each other in byte order, so the order never depends on the listing's.

#include <string>
#include <string_view>
#include <vector>

namespace velmara {

class NameBox {
public:
    void Add(std::string name);
    void Clear() { m_names.clear(); }
    bool Empty() const { return m_names.empty(); }
    bool Contains(std::string_view name) const;
    const std::vector<std::string>& Names() const { return m_names; }

    // Adds the entries of `pathPattern` that the form's file list shows: every entry except
    // those whose attribute byte is exactly directory, exactly system or exactly hidden.
    // `error`, when given, receives the errno value of a directory that could not be listed,
    // wholly or in part, else 0.
    void AddListed(const std::string& pathPattern, int* error = nullptr);

private:
    std::vector<std::string> m_names;
};

}  // namespace velmara
