#pragma once

// What the Today sections share: the text block of an item row, the symbol
// column beside it, and the guard that lets one decision per item reach the
// server however often its button is pressed.

#include <QCoro/QCoroTask>
#include <QColor>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace wenlo {

class AppModel;
class ClampedLabel;

// A title of at most `titleLines` lines over a secondary callout detail of
// at most `detailLines` lines (0: as many as it needs); no detail line when
// `detail` is empty.
QWidget *itemTextBlock(const QString &title, const QString &detail, int titleLines, int detailLines,
                       QWidget *parent);

// A symbol centred in a column 18 pixels wide, at the top of its row, in
// the secondary tone or in a fixed colour.
QLabel *itemSymbol(const QString &symbol, QWidget *parent, const std::optional<QColor> &color = std::nullopt);

// Runs one request per item through AppModel::perform. A second start for an
// item whose request runs, or whose request succeeded, is ignored: the item
// is gone on the server, and the list that still shows it is only waiting
// for its reload. A failed request frees the item for another try.
class ItemRequests : public QObject
{
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<>(AppModel &, QUuid)>;

    ItemRequests(AppModel *app, Operation operation, QObject *parent = nullptr);

    // Whether a request started.
    bool start(const QUuid &id);
    // A request for the item runs or has succeeded.
    bool isBlocked(const QUuid &id) const { return m_blocked.contains(id); }

Q_SIGNALS:
    void blockedChanged(const QUuid &id);

private:
    AppModel *m_app;
    Operation m_operation;
    QSet<QUuid> m_blocked;
};

} // namespace wenlo
