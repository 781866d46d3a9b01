/*
 * Reads and checks the keyword arguments of one Python call. Object does the lookup for the typed
 * getters and makes an absent keyword and None the same empty optional; Choice builds on Text, and
 * FlagOrNumber on Number. A wrong type raises TypeError, a value outside its range or choices
 * ValueError. The getters do not notice unknown names, so Allow has to be called for those.
 */
#include "Keywords.h"

#include <string>

namespace py = pybind11;

namespace velmara::python {

namespace {

std::string TypeName(const py::handle& value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

std::string ChoiceList(std::span<const std::string_view> choices) {
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        // The last separator is " or ": three choices read 'a', 'b' or 'c', two read 'a' or 'b',
        // and a single one has no separator.
        if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
        list += "'" + std::string(choices[i]) + "'";
    }
    return list;
}

}  // namespace

Keywords::Keywords(std::string_view function, const py::kwargs& kwargs)
    : m_function(function), m_given(kwargs) {}

void Keywords::Allow(std::initializer_list<std::span<const std::string_view>> known) const {
    for (const auto& item : m_given) {
        const std::string name = py::str(item.first);
        bool found = false;
        for (const auto& names : known)
            for (std::string_view k : names) found = found || k == name;
        // The first name found in none of the lists ends the check, so one error names one
        // keyword.
        if (!found)
            throw py::type_error(m_function + "() got an unexpected keyword argument '" + name +
                                 "'");
    }
}

std::optional<py::object> Keywords::Object(const char* name) const {
    if (!m_given.contains(name)) return std::nullopt;
    py::object value = m_given[name];
    if (value.is_none()) return std::nullopt;
    return value;
}

// Never returns. The getters rely on this and use the value right after the call without a branch
// of their own.
void Keywords::WrongType(const char* name, const char* expected, const py::handle& value) const {
    throw py::type_error(m_function + "(): " + name + " must be " + expected + ", not " +
                         TypeName(value));
}

std::optional<bool> Keywords::Flag(const char* name) const {
    const auto value = Object(name);
    if (!value) return std::nullopt;
    // Only True and False pass; 1, 0 and other values with a truth value are refused.
    if (!py::isinstance<py::bool_>(*value)) WrongType(name, "bool", *value);
    return value->cast<bool>();
}

std::optional<int> Keywords::Number(const char* name, int low, int high) const {
    const auto value = Object(name);
    if (!value) return std::nullopt;
    // Python's bool is a subclass of int, so without the second test True would pass as 1.
    if (!py::isinstance<py::int_>(*value) || py::isinstance<py::bool_>(*value))
        WrongType(name, "int", *value);
    // Compared as Python ints, so that a number beyond a C++ int is out of range too.
    if (*value < py::int_(low) || *value > py::int_(high))
        throw py::value_error(m_function + "(): " + name + " must be from " + std::to_string(low) +
                              " to " + std::to_string(high) + ", not " +
                              std::string(py::str(*value)));
    return value->cast<int>();
}

std::optional<std::pair<bool, int>> Keywords::FlagOrNumber(const char* name, int onValue, int low,
                                                           int high) const {
    const auto value = Object(name);
    if (!value) return std::nullopt;
    // Has to come before the int test, which True and False would pass too. onValue is returned
    // with False as well.
    if (py::isinstance<py::bool_>(*value)) return std::pair{value->cast<bool>(), onValue};
    if (!py::isinstance<py::int_>(*value)) WrongType(name, "bool or int", *value);
    // Number looks the name up again and checks the range. Its result can be dereferenced because
    // the value is known to be present and not None.
    return std::pair{true, *Number(name, low, high)};
}

std::optional<std::string> Keywords::Text(const char* name) const {
    const auto value = Object(name);
    if (!value) return std::nullopt;
    if (!py::isinstance<py::str>(*value)) WrongType(name, "str", *value);
    return value->cast<std::string>();
}

std::optional<std::string> Keywords::Choice(const char* name,
                                            std::span<const std::string_view> choices) const {
    const auto text = Text(name);
    if (!text) return std::nullopt;
    // The match is exact, case included: 'UTF8' is refused where 'utf8' is the choice.
    for (std::string_view choice : choices)
        if (*text == choice) return text;
    throw py::value_error(m_function + "(): " + name + " must be " + ChoiceList(choices) +
                          ", not '" + *text + "'");
}

}  // namespace velmara::python
