#pragma once

#include "framework_export.h"

#include <QIcon>

// Icons composed from the desktop icon theme.
class TESK_FRAMEWORK_EXPORT VornIcon
{
public:
    // The theme icon base with the theme icon overlay drawn over its corner
    // at half its size. When the theme has no base icon, fallback is given
    // (an empty fallback makes an icon that draws nothing); a missing overlay
    // leaves the base alone. The theme is asked when the icon is drawn, so
    // an icon made before the theme was set draws from the theme in use.
    static QIcon fromTheme(const QString &base, const QString &overlay, Qt::Corner corner, const QIcon &fallback);
};
