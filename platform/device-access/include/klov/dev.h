#pragma once

#include "klov/item.h"

#include <string>
#include <vector>

namespace KLOV {

// A device access control record: which devices (the expressions and the
// named rules select them) belong to which user and group with which access
// mode, mandatory label (level and categories) and audit masks.
class Dev : public Item
{
public:
    Dev();
    Dev(const Dev &);
    Dev &operator=(const Dev &);
    ~Dev() override;

    const std::string &user() const { return m_user; }
    void setUser(const std::string &user) { m_user = user; }
    const std::string &group() const { return m_group; }
    void setGroup(const std::string &group) { m_group = group; }
    // Access-mode bits, 0 to 07777.
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    unsigned char lev() const { return m_lev; }
    void setLev(unsigned char level) { m_lev = level; }
    // The category set, bit n = category n.
    unsigned long cat() const { return m_cat; }
    void setCat(unsigned long categories) { m_cat = categories; }
    unsigned int succAudit() const { return m_succAudit; }
    void setSuccAudit(unsigned int mask) { m_succAudit = mask; }
    unsigned int failAudit() const { return m_failAudit; }
    void setFailAudit(unsigned int mask) { m_failAudit = mask; }

    // The names of the rules that also apply to the record.
    const std::vector<std::string> &rules() const { return m_rules; }
    std::vector<std::string> &rules() { return m_rules; }

    // The mandatory label as "LEVEL:0xCATEGORIES", for example "2:0x5";
    // a default record gives "0:0x0".
    std::string labelToString() const;

private:
    std::string m_user;
    std::string m_group;
    int m_mode = 0;
    unsigned char m_lev = 0;
    unsigned long m_cat = 0;
    unsigned int m_succAudit = 0;
    unsigned int m_failAudit = 0;
    std::vector<std::string> m_rules;
};

} // namespace KLOV
