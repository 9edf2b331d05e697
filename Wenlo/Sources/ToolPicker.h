#pragma once

// The searchable list of the server's tools from which the user picks one to
// connect. The Tools tab shows it in a popup under its "Choose…" button.

#include "WenloKit/Domain/Connection.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace wenlo {

class ClampedLabel;

// One tool of the picker: its icon, name and summary, and "Connected" when
// the workspace has a connection of its kind. The whole entry is the button.
class ToolChoice : public QAbstractButton
{
    Q_OBJECT
public:
    ToolChoice(const Connector &connector, bool isConnected, QWidget *parent = nullptr);
    const Connector &connector() const { return m_connector; }
    bool isConnected() const { return m_isConnected; }
    bool isHovering() const { return m_hovering; }
    ClampedLabel *summaryLabel() const { return m_summary; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    Connector m_connector;
    bool m_isConnected;
    bool m_hovering = false;
    ClampedLabel *m_summary;
};

class ToolPicker : public QWidget
{
    Q_OBJECT
public:
    // `connected` holds the kinds that have a connection; `choose` runs for
    // the chosen tool (the picker stays open: its host closes it).
    ToolPicker(QList<Connector> connectors, QSet<QString> connected, std::function<void(const Connector &)> choose,
        QWidget *parent = nullptr);

    // The tools shown for a query: all of them sorted by name as a file
    // browser sorts names, then those whose name or summary contains the
    // query (without the spaces and tabs around it), ignoring case and
    // accents.
    static QList<Connector> visibleConnectors(const QList<Connector> &connectors, const QString &query);

    QLineEdit *searchField() const { return m_search; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QList<ToolChoice *> choices() const { return m_choices; }
    // The no-match line, shown when the query leaves nothing.
    QLabel *noMatchLabel() const { return m_noMatch; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void chooseFirst();

    QList<Connector> m_connectors;
    QSet<QString> m_connected;
    std::function<void(const Connector &)> m_choose;
    QLineEdit *m_search;
    QScrollArea *m_scroll;
    QVBoxLayout *m_list;
    QLabel *m_noMatch;
    QList<ToolChoice *> m_choices;
};

} // namespace wenlo
