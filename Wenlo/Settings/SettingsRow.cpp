/*
 * Lays out a settings row as two stacked labels that take the spare width, with controls appended
 * at the trailing edge. The constructor passes its detail through setDetail, so the rule that
 * hides an empty second line lives in one place.
 */
#include "Settings/SettingsRow.h"

#include "Common/Brand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

SettingsRow::SettingsRow(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_detail(new QLabel)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Titles and details are names and dates: never markup.
    m_title->setTextFormat(Qt::PlainText);
    m_detail->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::body));
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setFont(brandFont(TextStyle::caption));
    setForeground(m_detail, Foreground::secondary);
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    // Stretch 1 gives the labels the spare width, so widgets added later with stretch 0 stay at
    // the trailing edge.
    m_layout->addLayout(lines, 1);
    setDetail(detail);
}

void SettingsRow::setTitle(const QString &title)
{
    m_title->setText(title);
}

void SettingsRow::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

void SettingsRow::addTrailing(std::initializer_list<QWidget *> widgets)
{
    // The layout makes each widget a child of this row, which then deletes it.
    for (QWidget *widget : widgets)
        m_layout->addWidget(widget, 0, Qt::AlignVCenter);
}

} // namespace wenlo
