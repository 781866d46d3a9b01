// Character references in one converted piece, looked up in an entity table held in memory.
//
// The input: lines of a hand-edited "#Diacritics#" section up to a line "--", then the text.
// Without that line the entity table is the program's defaults (named and numbered rows), where
// every replacement is shorter than its reference, so the text can only shrink; a hand-edited
// table may hold replacements of any length.

#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "MemoryReferences.h"
#include "core/ConversionEngine.h"

using namespace velmara;
using namespace velmara::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryReferences defaultTable = MemoryReferences::Defaults();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [table, before] = SplitInput(input);
    const bool defaults = table.empty() && !input.starts_with("--\n");
    MemoryReferences edited;
    edited.ReadSection(table);
    ConversionEngine engine(defaults ? defaultTable : edited);

    std::string text(before);
    engine.DecodeReferences(text);

    const size_t amp = before.find('&');
    Check(text.compare(0, amp, before, 0, amp) == 0, "the text before the first '&' is kept");
    if (amp == std::string::npos) Check(text == before, "a text without '&' is unchanged");
    if (defaults) Check(text.size() <= before.size(), "default replacements never grow");
    return 0;
}
