/*
 * Supplies the texts of the storage exceptions: one is fixed, one is built around the rule's name,
 * and the others are passed in whole by the code that throws.
 */
#include "klov/exceptions.h"

namespace KLOV {

const char *SettingNameException::what() const noexcept
{
    return "SettingNameException";
}

RuleNameException::RuleNameException(const std::string &name)
    : std::runtime_error("Device access control rule \"" + name + "\" already exists.")
{
}

InvalidSettingException::InvalidSettingException(const std::string &what)
    : std::runtime_error(what)
{
}

NotFoundException::NotFoundException(const std::string &what)
    : std::runtime_error(what)
{
}

StorageException::StorageException(const std::string &what)
    : std::runtime_error(what)
{
}

} // namespace KLOV
