#pragma once

// The application's own user-facing texts, in the catalogue family
// Wenlo/translations/wenlo_<lang>.ts. The English text is the key; inserted
// values are %1, %2, filled with one multi-argument arg().

#include <QCoreApplication>

namespace wenlo {

class AppText
{
    Q_DECLARE_TR_FUNCTIONS(Wenlo)
};

} // namespace wenlo
