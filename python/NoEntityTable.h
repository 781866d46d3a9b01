#pragma once
// The module's entity table: none, as in a profile that holds none. With the HTML switch on the
// engine's default table stands in; in the classic reading the built-in references are decoded.

#include "velmara/convert.h"

namespace velmara::python {

class NoEntityTable : public ReferenceTable {
public:
    bool Present() override { return false; }
    void BeginFile() override {}
    void EndFile() override {}
    std::string_view Value(std::string_view) override { return {}; }
    uint64_t Version() const override { return 0; }
};

}  // namespace velmara::python
