#include "PlainText.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QTextDocument>

namespace wenlo {

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Line breaks stay line breaks; "<", ">" and "&" are shown, not read.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QString plainTitle(const QString &text)
{
    QString title = text;
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setLiteralText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    // Only the shortcut that the text marked goes; one set on purpose stays.
    const QKeySequence marked = QKeySequence::mnemonic(text);
    if (!marked.isEmpty() && button->shortcut() == marked)
        button->setShortcut(QKeySequence());
}

} // namespace wenlo
