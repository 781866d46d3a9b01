#pragma once
// The keyword arguments of one module call, taken one by one with their types and values
// checked: a keyword the call does not know, or a value of the wrong type, raises TypeError
// naming it; a value outside the keyword's range or choices raises ValueError naming it.
// A keyword given as None counts as not given.

#include <pybind11/pybind11.h>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmara::python {

class Keywords {
public:
    // `function` names the call in the messages ("convert").
    Keywords(std::string_view function, const pybind11::kwargs& kwargs);

    // Raises TypeError for the first keyword that is none of `known`.
    void Allow(std::initializer_list<std::span<const std::string_view>> known) const;

    std::optional<bool> Flag(const char* name) const;
    std::optional<int> Number(const char* name, int low, int high) const;
    // A flag or a number: True for on with `onValue`, False for off, a number for on with it.
    std::optional<std::pair<bool, int>> FlagOrNumber(const char* name, int onValue, int low,
                                                     int high) const;
    // A str that is one of `choices`.
    std::optional<std::string> Choice(const char* name,
                                      std::span<const std::string_view> choices) const;
    // A str, returned in UTF-8.
    std::optional<std::string> Text(const char* name) const;
    // The object as given, for a keyword of its own shape.
    std::optional<pybind11::object> Object(const char* name) const;

    // A TypeError that `name` must be `expected`, naming the type given.
    [[noreturn]] void WrongType(const char* name, const char* expected,
                                const pybind11::handle& value) const;

private:
    std::string m_function;
    pybind11::dict m_given;
};

}  // namespace velmara::python
