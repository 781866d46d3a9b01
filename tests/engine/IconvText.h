#pragma once
// Text converted by glibc's iconv, for tests that build pages in each code and compare the
// transcoders with it. std::nullopt when iconv cannot convert the whole text.

#include <iconv.h>

#include <optional>
#include <string>

namespace velmara {

inline std::optional<std::string> IconvText(const char* to, const char* from,
                                            const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    char* o = out.data();
    size_t room = out.size();
    const bool done = iconv(cd, &in, &left, &o, &room) != static_cast<size_t>(-1) &&
                      iconv(cd, nullptr, nullptr, &o, &room) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!done || left != 0) return std::nullopt;
    out.resize(out.size() - room);
    return out;
}

}  // namespace velmara
