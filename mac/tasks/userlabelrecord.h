#pragma once

#include <velcor/mic.h>

#include <QString>

// One local user as the category and level lists see it: the login name and
// the label range from the user's label entry (level 0 without categories
// when the user has none).
struct UserLabelRecord
{
    QString name;
    MacLabel minLabel = {};
    MacLabel maxLabel = {};
};
