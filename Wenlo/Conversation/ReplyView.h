#pragma once

// An assistant reply's text as a view. Links clicked in it go to `openLink`.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace wenlo {

class AppModel;

QWidget *makeReplyView(const QString &markdown, AppModel &app, std::function<void(const QUrl &)> openLink,
    QWidget *parent);

} // namespace wenlo
