/*
 * Builds one label per value, as a link where the value yields a valid one and as selectable plain
 * text otherwise. A link's target is also stored on its label, where lineLink() reads it back.
 */
#include "Business/ValuesView.h"

#include "Platform/LinkOpener.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {
constexpr char linkProperty[] = "wenloValueLink";
}

ValuesView::ValuesView(LinkOpener *links, const QList<BusinessValue> &values, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // Becomes null if the opener is deleted before this view, so a later click does nothing.
    QPointer<LinkOpener> opener(links);
    for (const BusinessValue &value : values) {
        const QString text = value.displayText(QLocale());
        auto *line = new QLabel(this);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (const std::optional<QUrl> link = value.link(); link && link->isValid()) {
            // The title is the shown text; the target is the stored value.
            line->setTextFormat(Qt::RichText);
            // Escaping keeps a quote in the address from ending the attribute, and text such as "A
            // <B>" from being read as markup.
            line->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                              .arg(link->toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
            line->setTextInteractionFlags(Qt::TextBrowserInteraction);
            // Keeps the label from opening the address itself, so activation reaches the handler
            // below.
            line->setOpenExternalLinks(false);
            line->setProperty(linkProperty, *link);
            const QUrl target = *link;
            connect(line, &QLabel::linkActivated, this, [opener, target] {
                if (opener)
                    opener->open(target);
            });
        } else {
            line->setTextFormat(Qt::PlainText);
            line->setText(text);
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        column->addWidget(line);
        m_lines.append(line);
    }
}

QUrl ValuesView::lineLink(const QLabel *line)
{
    // A plain line lacks the property, and the invalid variant converts to an empty URL.
    return line->property(linkProperty).toUrl();
}

} // namespace wenlo
