#pragma once

// The console's icon theme. Under the offscreen platform, and on desktops
// without a theme, QIcon::fromTheme() finds nothing; the console bundles a
// small theme "tesk" (generic pictures for the "tesk-*" names the plug-ins
// ask for) and makes it the theme, or the fallback of the desktop's theme.
class ConsoleIcons
{
public:
    // Call after the application object exists, before plug-ins load (they
    // make their icons while loading).
    static void install();
};
