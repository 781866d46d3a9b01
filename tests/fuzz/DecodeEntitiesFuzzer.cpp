// Character references in one converted piece.
//
// The input: lines of a hand-edited "#Diacritics#" section up to a line "--", then the text.
// Without that line the entity table is the program's defaults (named and numbered rows), where
// every replacement is shorter than its reference, so the text can only shrink; a hand-edited
// table may hold replacements of any length.

#include <cstdint>
#include <string>

#include "EntityTable.h"
#include "FuzzFiles.h"
#include "ProfileReferences.h"
#include "SettingsStore.h"
#include "core/ConversionEngine.h"

using namespace velmara;
using namespace velmara::fuzz;

namespace {

// The default table, written once per process.
SettingsStore& DefaultTable() {
    static SettingsStore settings = [] {
        const std::string path = ScratchPath("DEFAULTS.INI");
        PutFile(path, "[#Diacritics#]\nCode=1\n");
        return SettingsStore(path);
    }();
    static const bool reset = (ResetEntityDefaults(settings), true);
    (void)reset;
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto [table, original] = SplitInput(input);
    const bool defaults = table.empty() && !input.starts_with("--\n");
    const std::string editedPath = ScratchPath("EDITED.INI");
    if (!defaults) PutFile(editedPath, "[#Diacritics#]\n" + std::string(table));
    SettingsStore edited(editedPath);
    ProfileReferences references(defaults ? DefaultTable() : edited);
    ConversionEngine engine(references);

    std::string text(original);
    engine.DecodeEntities(text);

    const size_t amp = original.find('&');
    Check(text.compare(0, amp, original, 0, amp) == 0, "the text before the first '&' is kept");
    if (amp == std::string::npos) Check(text == original, "a text without '&' is unchanged");
    if (defaults) Check(text.size() <= original.size(), "default replacements never grow");
    return 0;
}
