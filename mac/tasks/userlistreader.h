#pragma once

#include "userlabelrecord.h"

#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

// Reads the local users from /etc/passwd together with their labels, for the
// users lists of the categories and levels.
//
// Only people are listed: ids above 999, except 65534 ("nobody"). Lines with
// fewer than seven fields or an id that is not a decimal number are skipped.
class UserListReader
{
public:
    // Fills userLabels, in the order of the passwd file. False when the
    // passwd file or the label database could not be opened.
    bool readUserList();

    QVector<UserLabelRecord> userLabels;

    // The users lists of all 64 categories in one pass over userLabels:
    // entry n holds, in file order, the users whose maximum label has
    // category n. A list of many categories then costs one pass over the
    // users, not one per category.
    std::vector<QStringList> usersByCategory() const;
    // The users whose maximum label shares a bit with mask, in file order;
    // for a mask of several bits, which the index above cannot answer.
    QStringList usersOfCategories(std::uint64_t mask) const;
    // The same for the 256 levels: entry n holds the users whose minimum or
    // maximum label has level n (once, also when both have it).
    std::vector<QStringList> usersByLevel() const;
};
