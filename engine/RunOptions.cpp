// What a run reads from the profile for the conversion, at the moments the run reads it.

#include "ConversionEngine.h"
#include "LeadingNumber.h"
#include "TagTables.h"

namespace velmara {

void ConversionEngine::ReadLayoutOptions() {
    m_options.m_bSucceedingLF = m_settings.GetInt(setting::kSucceedingLFOn);
    m_options.m_nSucceedingLF = m_settings.GetInt(setting::kSucceedingLF);
    m_options.m_bIndent = m_settings.GetInt(setting::kIndent);
    m_options.m_bNum = m_settings.GetInt(setting::kNum);
    m_options.m_nIndentCols = LeadingNumber(m_settings.GetString(setting::kIndentCols));
}

void ConversionEngine::PrepareConversion() {
    m_options.m_tagTable = m_settings.GetInt(setting::kReplace) == 1
                               ? ReplaceTable(m_settings, m_settings.GetString(setting::kCurName))
                               : DeleteTable();
    m_options.m_bDelSpace = m_settings.GetInt(setting::kDelSpace);
    m_bStop = 0;
}

}  // namespace velmara
