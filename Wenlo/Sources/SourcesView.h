#pragma once

// The Tools tab: the connected tools, each with its sync, its visibility and
// its documents, and the way to connect another. While it is shown it reads
// the catalogue and the connections again every few seconds.

#include "Common/Environment.h"
#include "Sources/SourceDocumentsSheet.h"
#include "Sources/SourceSetup.h"
#include "Sources/SourceSetupSheet.h"
#include "WenloKit/Domain/Connection.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace wenlo {

class ConnectionRow;
class ToolPicker;

class SourcesSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SourcesSettingsView(Environment environment, QWidget *parent = nullptr);
    ~SourcesSettingsView() override;

    // The view's own state.
    const std::optional<SourceSetup> &setup() const { return m_setup; }
    const std::optional<Connection> &documentsFor() const { return m_documentsFor; }
    bool choosesTool() const { return m_picker != nullptr; }
    bool isConnecting() const { return m_isConnecting; }
    const std::optional<QString> &error() const { return m_error; }

    // Opens the tool picker under the connect button.
    void openToolPicker();
    // Adds the tool and starts its setup, as choosing it in the picker does.
    void chooseTool(const Connector &connector);
    // Presents the setup sheet or the documents sheet (what a row asks for).
    void presentSetup(const SourceSetup &setup);
    void presentDocuments(const Connection &connection);

    QPushButton *connectButton() const { return m_connect; }
    ToolPicker *toolPicker() const;
    QList<ConnectionRow *> rows() const;
    ConnectionRow *row(const QUuid &connectionID) const { return m_rows.value(connectionID); }
    SourceSetupSheet *setupSheet() const { return m_setupSheet; }
    SourceDocumentsSheet *documentsSheet() const { return m_documentsSheet; }

    // Tests shorten the pause between two reloads.
    void setRefreshInterval(std::chrono::milliseconds interval);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void startKeepingCurrent();
    void closePicker();
    // Closes what belongs to the workspace just left.
    void leaveWorkspace();

    Environment m_env;
    std::optional<SourceSetup> m_setup;
    std::optional<Connection> m_documentsFor;
    bool m_isConnecting = false;
    std::optional<QString> m_error;
    bool m_refreshScheduled = false;
    // Counts the times the tab was shown: a member load that ends after the
    // tab was hidden starts no reloads.
    quint64 m_shownGeneration = 0;

    QTimer *m_reload;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    QLabel *m_intro;
    QWidget *m_connectRow;
    QPushButton *m_connect;
    QLabel *m_noTools;
    QWidget *m_errorLine;
    QLabel *m_errorText;
    QLabel *m_footer;
    QHash<QUuid, ConnectionRow *> m_rows;
    QList<QWidget *> m_dividers;
    QPointer<QWidget> m_picker;
    QPointer<SourceSetupSheet> m_setupSheet;
    QPointer<SourceDocumentsSheet> m_documentsSheet;
};

} // namespace wenlo
