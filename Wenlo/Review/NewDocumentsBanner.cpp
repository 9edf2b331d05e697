#include "NewDocumentsBanner.h"

namespace wenlo {

// Interim: the rows and the automation area take this place.
NewDocumentsBanner::NewDocumentsBanner(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("newDocumentsBanner"));
}

} // namespace wenlo
