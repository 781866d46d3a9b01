#include "EntityTable.h"

namespace velmara {

std::string EntityKeyOf(std::string_view reference) {
    std::string key(reference);
    if (reference.size() > 1 && reference[1] >= 'A' && reference[1] <= 'Z') key += '+';
    return key;
}

}  // namespace velmara
