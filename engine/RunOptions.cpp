// What a run reads from the profile for the conversion, at the moments the run reads it.

#include "ConversionEngine.h"
#include "LeadingNumber.h"

namespace velmara {

void ConversionEngine::ReadLayoutOptions() {
    m_bSucceedingLF = m_settings.GetInt(setting::kSucceedingLFOn);
    m_nSucceedingLF = m_settings.GetInt(setting::kSucceedingLF);
    m_bIndent = m_settings.GetInt(setting::kIndent);
    m_bNum = m_settings.GetInt(setting::kNum);
    m_nIndentCols = LeadingNumber(m_settings.GetString(setting::kIndentCols));
}

void ConversionEngine::PrepareConversion() {
    m_bHtml = m_settings.GetInt(setting::kHtml);
    const std::string unmappable = m_settings.GetString(setting::kUnmappable);
    m_unmappable = unmappable == "question"    ? Unmappable::Question
                   : unmappable == "reference" ? Unmappable::Reference
                                               : Unmappable::Geta;
    if (m_settings.GetInt(setting::kReplace) == 1)
        BuildReplaceTable(m_settings.GetString(setting::kCurName));
    else
        BuildDeleteTable();
    m_bDelSpace = m_settings.GetInt(setting::kDelSpace);
    m_bStop = 0;
}

}  // namespace velmara
