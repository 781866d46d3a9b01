/*
 * Composes the message in the base class, which is initialised before `path` is moved into m_path.
 */
#include "FileError.h"

#include <cstring>

namespace velmara {

FileError::FileError(std::string path, const char* operation, int error)
    : std::runtime_error(std::string("cannot ") + operation + " " + path + ": " +
                         std::strerror(error)),
      m_path(std::move(path)),
      m_operation(operation),
      m_error(error) {}

}  // namespace velmara
