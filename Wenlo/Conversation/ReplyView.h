#pragma once

// An assistant reply's text as a view, rendered from its Markdown. Links
// clicked in it go to `openLink`.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace wenlo {

class AppModel;

QWidget *makeReplyView(const QString &markdown, AppModel &app, std::function<void(const QUrl &)> openLink,
    QWidget *parent);
// Shows a new text in a view that makeReplyView made; only the blocks that
// changed are built again.
void updateReplyView(QWidget *view, const QString &markdown);

} // namespace wenlo
