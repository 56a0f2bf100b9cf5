#pragma once

#include "klov/itemconst.h"

namespace KLOV {

// A stored item that can be changed: the common part of records and rules.
class Item : public ItemConst
{
public:
    Item();
    Item(const Item &);
    Item &operator=(const Item &);
    ~Item() override;

    bool isEnabled() const override { return m_enabled; }
    const std::string &name() const override { return m_name; }
    const std::string &description() const override { return m_description; }
    const std::vector<std::string> &expressions() const override { return m_expressions; }

    void setName(const std::string &name) { m_name = name; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setDescription(const std::string &description) { m_description = description; }
    // The attribute expressions, in order, as their texts.
    std::vector<std::string> &expressions() { return m_expressions; }

private:
    bool m_enabled = false;
    std::string m_name;
    std::string m_description;
    std::vector<std::string> m_expressions;
};

} // namespace KLOV
