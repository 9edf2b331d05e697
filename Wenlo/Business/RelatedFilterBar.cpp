#include "Business/RelatedFilterBar.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PlainText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>

namespace wenlo {

namespace {

// A link that gives up width before its neighbours do: a long name is cut
// to one line with an ellipsis.
class ElidedLinkButton final : public TextLinkButton
{
public:
    using TextLinkButton::TextLinkButton;
    QSize minimumSizeHint() const override { return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 24, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor color = brandColor(BrandColor::accent, palette());
        if (isDown())
            color.setAlphaF(0.6);
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    }

public:
    // The name as drawn: whole at its size hint or wider (the hint is
    // measured the same way), cut only when the bar gives it less.
    QString shownText() const
    {
        if (width() >= sizeHint().width())
            return text();
        return fontMetrics().elidedText(text(), Qt::ElideRight, width());
    }
};

} // namespace

RelatedFilterBar::RelatedFilterBar(Environment environment, BusinessRelatedFilter filter, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_filter(std::move(filter))
{
    setObjectName(QStringLiteral("relatedFilterBar"));
    setFont(brandFont(TextStyle::callout));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(6);

    // The object's name is data, never looked up; only the frame is.
    BusinessObjectSummary object;
    object.name = m_filter.objectName;
    const QString name = object.displayName();
    m_count = new QLabel(AppText::tr("%1 related to").arg(format::integer(m_filter.total, QLocale())), this);
    m_count->setObjectName(QStringLiteral("relatedCount"));
    m_count->setTextFormat(Qt::PlainText);
    setForeground(m_count, Foreground::secondary);
    row->addWidget(m_count);

    m_name = new ElidedLinkButton(name, this);
    m_name->setObjectName(QStringLiteral("relatedObject"));
    m_name->setAccessibleName(name);
    m_name->setCursor(Qt::PointingHandCursor);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("showEveryOne"));
    m_clear->setAutoRaise(true);
    m_clear->setIconSize({14, 14});
    m_clear->setToolButtonStyle(Qt::ToolButtonIconOnly);
    setToneSymbol(m_clear, QStringLiteral("xmark.circle.fill"));
    m_clear->setText(AppText::tr("Show every one"));
    m_clear->setAccessibleName(AppText::tr("Show every one"));
    m_clear->setToolTip(plainToolTip(AppText::tr("Show every one, not only those related to %1").arg(name)));
    row->addWidget(m_clear);

    AppModel *app = m_env.app;
    const QUuid objectID = m_filter.objectID;
    const QString typeKey = m_filter.objectTypeKey;
    // The bar may go away with the filter; the model outlives it.
    connect(m_name, &QAbstractButton::clicked, app, [app, objectID, typeKey] { app->openObject(objectID, typeKey); });
    connect(m_clear, &QAbstractButton::clicked, app, [app] { app->clearRelatedFilter(); });
}

QString RelatedFilterBar::shownName() const
{
    return static_cast<const ElidedLinkButton *>(m_name)->shownText();
}

void RelatedFilterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), brandColor(BrandColor::surface, palette()));
    // The divider lies over the row's last pixel.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}

} // namespace wenlo
