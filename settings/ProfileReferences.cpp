#include "ProfileReferences.h"

#include "ProfileSchema.h"

namespace velmara {

bool ProfileReferences::Present() {
    // No stored value holds a line feed, so this default tells an absent key.
    constexpr std::string_view kAbsent = "\n";
    const size_t keys = m_settings.KeyCount(section::kDiacritics);
    return !(keys == 0 ||
             (keys == 1 && m_settings.GetStringView(setting::kCode.section, setting::kCode.key,
                                                    kAbsent) != kAbsent));
}

}  // namespace velmara
