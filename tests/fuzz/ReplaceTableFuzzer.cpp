// The replace-mode table built from a hostile group section: the input's first byte names the
// group, the rest is the section's text as a hand-edited profile may hold it (any bytes, long
// lists, duplicate and empty keys, missing values, other sections). Then a piece made of the
// group's tags is converted with the table.

#include <array>
#include <cstdint>
#include <string>

#include "EngineOptions.h"
#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "ProfileReferences.h"
#include "ReplacementGroups.h"
#include "SettingsStore.h"
#include "TagReplacements.h"
#include "core/ConversionEngine.h"
#include "tags/TagTables.h"

using namespace velmara;
using namespace velmara::fuzz;
using namespace velmara::test;

namespace {

// Group names: the built-in one, a user's, one in another letter case than its section, and a
// Japanese name whose second byte 0x5D is the code of "]".
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kGroups = {{
    {"Replace", "Replace"},
    {"g", "g"},
    {"MyGroup", "MYGROUP"},
    {"\x83\x5D\x83\x45", "\x83\x5D\x83\x45"},
}};

// A delete-mode entry that no group key can change.
constexpr std::string_view kUntouchedHead = "<BLOCKQUOTE>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& [group, written] = kGroups[data[0] % kGroups.size()];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string path = ScratchPath("VELMARA.INI");
    PutFile(path, "[" + std::string(written) + "]\n" + body);

    SettingsStore settings(path);
    ProfileReferences references(settings);
    ConversionEngine engine(references);
    SetOption(engine, &RunOptions::m_tagTable, ReplaceTable(ReadTagReplacements(settings, group)));

    std::string piece;
    for (std::string_view tag : BuiltinTags) {
        const std::string value = settings.GetString(group, tag, "");
        const std::string* stored = engine.Options().m_tagTable.Find(tag);
        if (!value.empty()) {
            Check(stored != nullptr, "a fixed tag with a value is in the table");
            Check(stored->size() <= value.size(), "escapes never lengthen a value");
        }
        piece += std::string(tag) + "x";
    }
    const std::string lists[] = {settings.GetString(group, "UserDef0", ""),
                                 settings.GetString(group, "UserDef1", "")};
    bool untouchedListed = false;
    for (const std::string& list : lists) {
        for (std::string_view tag : SplitList(list)) {
            if (tag == kUntouchedHead) {
                untouchedListed = true;
                continue;
            }
            const std::string value = settings.GetString(group, tag, "");
            const std::string* stored = engine.Options().m_tagTable.Find(tag);
            if (!value.empty() && value.find('\\') == std::string::npos)
                Check(stored != nullptr && *stored == value, "a listed tag keeps its plain value");
            if (piece.size() < 20000) piece += std::string(tag) + " y>z";
        }
    }
    const std::string* untouched = engine.Options().m_tagTable.Find(kUntouchedHead);
    if (!untouchedListed) Check(untouched && *untouched == "\n", "delete-mode entries stay");

    std::string output;
    engine.ConvertPiece(piece, output);
    return 0;
}
