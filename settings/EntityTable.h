#pragma once
// The entity table: the profile section "#Diacritics#", whose keys are character references and
// whose values are their replacement texts in Shift-JIS.

#include <string>
#include <string_view>

namespace velmara {

// The key of a reference written from "&" through ";": the text itself, with "+" appended when
// the byte after "&" is an upper-case letter, because profile keys ignore case and "&Eacute;"
// must stay apart from "&eacute;".
std::string EntityKeyOf(std::string_view reference);

}  // namespace velmara
