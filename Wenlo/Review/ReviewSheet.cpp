/*
 * Builds a dialog that shows one entry's title over a right-aligned button, which closes it
 * through QDialog's own reject.
 */
#include "ReviewSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

// Interim: the sheet names the entry and closes; the versions to decide on
// and their notes replace it.
ReviewSheet::ReviewSheet(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent)
    : QDialog(parent), m_env(std::move(environment)), m_entity(std::move(entity)), m_type(std::move(type))
{
    setObjectName(QStringLiteral("reviewSheet"));
    setWindowTitle(m_entity.title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *title = new QLabel(m_entity.title, this);
    title->setObjectName(QStringLiteral("reviewSheetTitle"));
    // An entry's title is data: without this, QLabel guesses the format and would render a title
    // holding tags as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setFont(brandFont(TextStyle::headline));
    column->addWidget(title);
    auto *close = new QPushButton(AppText::tr("Close"), this);
    close->setObjectName(QStringLiteral("reviewSheetClose"));
    // Closing by the button ends like Escape does, with the result Rejected.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
}

} // namespace wenlo
