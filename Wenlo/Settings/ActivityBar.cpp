#include "Settings/ActivityBar.h"

namespace wenlo {

ActivityBar::ActivityBar(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("activityBar"));
}

ActivityBar::~ActivityBar() = default;

} // namespace wenlo
