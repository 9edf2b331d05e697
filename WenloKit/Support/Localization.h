#pragma once

#include <QCoreApplication>
#include <QLocale>

namespace wenlo {

// The core library's user-facing texts. The English text is both the key
// and the default; inserted values are Qt's %1, %2 (always fill them with
// one multi-argument arg() call, so an inserted text is never re-scanned).
class KitText
{
    Q_DECLARE_TR_FUNCTIONS(WenloKit)
};

// Loads the translations embedded in the core library for the locale's
// language and installs them, replacing those installed before. English
// needs no catalogue; an unknown language falls back to English.
void installTranslations(const QLocale &locale);

} // namespace wenlo
