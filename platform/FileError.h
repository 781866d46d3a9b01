#pragma once
// The one exception of the program: a read or write error on a file being converted.

#include <stdexcept>
#include <string>

namespace velmara {

class FileError : public std::runtime_error {
public:
    // `operation` is "read" or "write"; `error` is the errno value.
    FileError(std::string path, const char* operation, int error);

    const std::string& Path() const { return m_path; }
    // "read" or "write".
    const char* Operation() const { return m_operation; }
    int Error() const { return m_error; }

private:
    std::string m_path;
    const char* m_operation;
    int m_error;
};

}  // namespace velmara
