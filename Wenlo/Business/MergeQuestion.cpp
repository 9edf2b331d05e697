/*
 * Shows two object cards under a heading that asks whether they are the same, and fills both from
 * one paired load. Each build replaces the whole set of cards, using the stored summaries, the
 * first summary's type and the objects loaded last. A finished load stores its results before
 * handing them to the cards, so a later build can fill new cards without asking again. A change of
 * business types updates the heading and the cards in place.
 */
#include "MergeQuestion.h"

#include "Business/ObjectColumn.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/SideBySide.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

MergeQuestion::MergeQuestion(Environment environment, BusinessObjectSummary a, BusinessObjectSummary b, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_a(std::move(a)), m_b(std::move(b))
{
    setObjectName(QStringLiteral("mergeQuestion"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("mergeHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    m_heading->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    layout->addWidget(m_heading);

    m_load = new ObjectPairLoad(m_env.app, this);
    connect(m_load, &ObjectPairLoad::loaded, this,
        [this](const std::optional<BusinessObject> &first, const std::optional<BusinessObject> &second) {
            m_objectA = first;
            m_objectB = second;
            m_columnA->setObject(first);
            m_columnB->setObject(second);
        });
    // The columns' relation lines and labels follow the loaded types.
    connect(m_env.app, &AppModel::businessTypesChanged, this, [this] {
        refreshHeading();
        const std::optional<BusinessType> type = m_env.app->businessType(m_a.typeKey);
        m_columnA->setType(type);
        m_columnB->setType(type);
    });
    // The cards must exist before the load starts, since the loaded handler calls straight into
    // both of them.
    build();
    m_load->load(m_a.id, m_b.id);
}

void MergeQuestion::setPair(BusinessObjectSummary a, BusinessObjectSummary b)
{
    // Compared before the moves below overwrite the old ids. Order counts: new summaries for the
    // same ids only rebuild the cards, while A, B turned into B, A loads again.
    const bool same = a.id == m_a.id && b.id == m_b.id;
    m_a = std::move(a);
    m_b = std::move(b);
    build();
    if (!same)
        m_load->load(m_a.id, m_b.id);
}

void MergeQuestion::refreshHeading()
{
    const std::optional<BusinessType> type = m_env.app->businessType(m_a.typeKey);
    // Lower-cased whole, an abbreviation too.
    const QString word = (type ? type->name : AppText::tr("thing")).toLower();
    m_heading->setText(AppText::tr("Are these the same %1?").arg(word));
}

void MergeQuestion::build()
{
    refreshHeading();
    // Takes both old cards with it, as they are its children; on the first build the pointer is
    // null and the delete does nothing.
    delete m_columns;
    m_columns = new QWidget(this);
    m_columns->setObjectName(QStringLiteral("mergeColumns"));
    // Two cards too wide for the page side by side stand one above the other.
    auto *row = new SideBySideLayout(16, m_columns);
    // Both columns read the first object's type: the comparison is field by field.
    const std::optional<BusinessType> type = m_env.app->businessType(m_a.typeKey);
    m_columnA = new ObjectColumn(m_env, m_a, type, false, m_columns);
    m_columnB = new ObjectColumn(m_env, m_b, type, false, m_columns);
    m_columnA->setObject(m_objectA);
    m_columnB->setObject(m_objectB);
    row->addWidget(m_columnA);
    row->addWidget(m_columnB);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_columns);
}

} // namespace wenlo
