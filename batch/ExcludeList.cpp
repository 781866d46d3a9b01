/*
 * Flattens the extension lists of the switched-on categories into one vector, which IsExcluded
 * scans from the front. The category an entry came from is not kept, and later changes to the
 * settings do not reach an existing object.
 */
#include "ExcludeList.h"

#include "Flags.h"
#include "PathParts.h"
#include "SjisText.h"

namespace velmara {

namespace {

struct Category {
    const IntSetting& on;
    const StringSetting& list;
};

const Category kCategories[] = {
    {setting::kExec, setting::kExecExt}, {setting::kPict, setting::kPictExt},
    {setting::kData, setting::kDataExt}, {setting::kArc, setting::kArcExt},
    {setting::kUser, setting::kUserExt},
};

}  // namespace

CExcludeList::CExcludeList(SettingsStore& settings) {
    for (const Category& category : kCategories) {
        if (!IsOn(settings.GetInt(category.on))) continue;
        const std::string list = settings.GetString(category.list);
        size_t start = 0;
        // For ".a|.b" the pieces are 0 to 2 and 3 to 5; start then becomes 6, past the size of 5,
        // and the loop ends.
        while (start <= list.size()) {
            size_t end = list.find('|', start);
            if (end == std::string::npos) end = list.size();
            if (end > start) m_entries.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
}

bool CExcludeList::IsExcluded(std::string_view path) const {
    const std::string extension = "." + ExtensionOf(path);
    for (const std::string& entry : m_entries)
        if (EqualsNoCase(extension, entry)) return true;
    return false;
}

}  // namespace velmara
