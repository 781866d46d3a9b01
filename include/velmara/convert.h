#pragma once
// Converting Japanese HTML into plain text: what a caller hands the engine. The engine reads no
// profile: the settings come in as plain values, resolved once by whoever holds the profile,
// and the entity table through ReferenceTable.

#include <cstdint>
#include <string_view>

namespace velmara {

// The entity table, the engine's only contact with it: the values of the character references
// that are not built in, looked up by the reference as written ("&name;", "&#N;").
class ReferenceTable {
public:
    virtual ~ReferenceTable() = default;

    // Whether there is a table at all: with the HTML switch on, the program's default table
    // stands in for a profile that holds none. Asked once as each file starts, before BeginFile.
    virtual bool Present() = 0;
    // From the start of a file to its end the table is held steady: a change made meanwhile
    // applies from the next file on.
    virtual void BeginFile() = 0;
    virtual void EndFile() = 0;
    // The value of `reference` in Shift-JIS, empty when the table does not know it. The view is
    // valid while Version() stays as it was when Value returned it.
    virtual std::string_view Value(std::string_view reference) = 0;
    // Changes whenever values returned before may have changed; the engine keeps the values of
    // the references met in a file under the version they were returned with.
    virtual uint64_t Version() const = 0;
};

}  // namespace velmara
