#include "consoleicons.h"

#include <QIcon>
#include <QStringList>

static void initResources()
{
    // The theme lives in the static console core; its resources must be
    // registered by hand.
    Q_INIT_RESOURCE(consoleicons);
}

void ConsoleIcons::install()
{
    initResources();
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral(":/icons")))
        paths.append(QStringLiteral(":/icons"));
    QIcon::setThemeSearchPaths(paths);
    const QString desktopTheme = QIcon::themeName();
    if (desktopTheme.isEmpty() || desktopTheme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("tesk"));
    else
        QIcon::setFallbackThemeName(QStringLiteral("tesk"));
}
