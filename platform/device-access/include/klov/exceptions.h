#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace KLOV {

// add or update found the new name taken by another stored item. Its text is
// exactly "SettingNameException".
class SettingNameException : public std::exception
{
public:
    const char *what() const noexcept override;
};

// add or update of a rule found the new name taken by another stored rule.
// Its text names the rule: "Device access control rule "NAME" already
// exists."
class RuleNameException : public std::runtime_error
{
public:
    explicit RuleNameException(const std::string &name);
};

// The item to store holds a name, expression or field that the storage
// cannot hold (empty name, control character, invalid UTF-8, mode out of
// range). Nothing is stored.
class InvalidSettingException : public std::runtime_error
{
public:
    explicit InvalidSettingException(const std::string &what);
};

// update or remove named an item that is not stored.
class NotFoundException : public std::runtime_error
{
public:
    explicit NotFoundException(const std::string &what);
};

// The storage could not be read, locked or written; the text names the file
// and the system's error. The stored items are as they were.
class StorageException : public std::runtime_error
{
public:
    explicit StorageException(const std::string &what);
};

} // namespace KLOV
