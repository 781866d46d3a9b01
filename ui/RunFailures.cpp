/*
 * Counts each reported path, repeats included, but keeps only the first for the summary, until
 * Clear resets both.
 */
#include "RunFailures.h"

#include "Strings.h"
#include "UiText.h"

namespace velmara {

void RunFailures::Add(std::string_view path) {
    if (m_count++ == 0) m_first = path;
}

QString RunFailures::Summary() const {
    return FromUtf8(res::kRunFailures).arg(m_count).arg(DisplayText(m_first));
}

void RunFailures::Clear() {
    m_count = 0;
    m_first.clear();
}

}  // namespace velmara
