#include "ReplyView.h"

#include <QLabel>

namespace wenlo {

QWidget *makeReplyView(const QString &markdown, AppModel &, std::function<void(const QUrl &)>, QWidget *parent)
{
    // Shown as it came until the Markdown renderer takes over: never as rich text.
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("replyText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setText(markdown);
    return label;
}

} // namespace wenlo
