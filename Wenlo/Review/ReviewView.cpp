#include "ReviewView.h"

#include "Entries/EntityListView.h"

#include <QVBoxLayout>

namespace wenlo {

// Interim: the tab strip and the lists take this place.
ReviewView::ReviewView(Environment environment, ReviewTab tab, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_tab(tab)
{
    setObjectName(QStringLiteral("content-review"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (tab == ReviewTab::changes)
        column->addWidget(new EntityListView(m_env, this));
}

} // namespace wenlo
