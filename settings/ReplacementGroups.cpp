#include "ReplacementGroups.h"

namespace velmara {

std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start <= list.size()) {
        size_t bar = list.find('|', start);
        if (bar == std::string_view::npos) bar = list.size();
        if (bar > start) items.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return items;
}

}  // namespace velmara
