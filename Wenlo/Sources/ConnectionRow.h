#pragma once

// One connection in the Tools tab: which tool it is, how far its setup has
// got, how it syncs, who sees what it delivers and who added it, with its
// next step or a sync as one button and everything else in a More menu.
// It holds no copy of server state beyond the connection it was last given.

#include "Common/Environment.h"
#include "Sources/SourceSetup.h"
#include "WenloKit/Domain/Connection.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace wenlo {

class ClampedLabel;
class Spinner;
class ToolIcon;
class VisibilityLabel;

class ConnectionRow : public QWidget
{
    Q_OBJECT
public:
    ConnectionRow(Environment environment, Connection connection, QWidget *parent = nullptr);
    ~ConnectionRow() override;

    const Connection &connection() const { return m_connection; }
    // Shows the connection as the model now holds it.
    void setConnection(const Connection &connection);

    // What the row derives from the connection and the model.
    Connection::Setup step() const;
    // The status line as shown (without the notice under it).
    QString statusText() const;
    // Empty when the detail line names no one.
    std::optional<QString> addedBy() const;
    QString folderList() const;
    bool requestsSync() const { return m_requestsSync; }

    QLabel *nameLabel() const { return m_name; }
    QLabel *noticeLabel() const;
    VisibilityLabel *visibilityLabel() const { return m_visibility; }
    QPushButton *primaryButton() const { return m_primary; }
    QToolButton *moreButton() const { return m_more; }
    QMenu *menu() const { return m_menu; }
    // The open confirmation (take everything, disconnect), if any.
    QMessageBox *confirmation() const { return m_confirmation; }

    // The actions the button and the menu run.
    void syncNow();
    void startSignIn();
    void openSetup(SourceSetup::Step step);
    void confirmSyncEverything();
    void confirmDisconnect();

Q_SIGNALS:
    // The tab presents the setup sheet, or the documents sheet.
    void setupRequested(const SourceSetup &setup);
    void documentsRequested(const Connection &connection);

private:
    struct Tool {
        bool signsIn = false;
        bool usesToken = false;
        bool syncsRecords = false;
    };
    Tool tool() const;
    void refresh();
    void refreshStatus(Connection::Setup step, const Tool &tool);
    void refreshPrimary(Connection::Setup step);
    void rebuildMenu(const Tool &tool);
    void sendUpdate(ConnectionUpdate change);
    void confirm(const QString &title, const QString &message, const QString &action, bool destructive,
        std::function<void()> accepted);
    QString relative(const QDateTime &date) const;

    Environment m_env;
    Connection m_connection;
    bool m_requestsSync = false;

    ToolIcon *m_icon;
    QLabel *m_name;
    Spinner *m_spinner;
    ClampedLabel *m_status;
    ClampedLabel *m_notice;
    VisibilityLabel *m_visibility;
    QLabel *m_folderDot;
    ClampedLabel *m_folders;
    QLabel *m_addedDot;
    ClampedLabel *m_addedBy;
    QPushButton *m_primary;
    QToolButton *m_more;
    QMenu *m_menu;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace wenlo
