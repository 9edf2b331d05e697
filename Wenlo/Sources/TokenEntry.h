#pragma once

// The setup step of a tool connected with a key made in the tool itself: an
// API token, or a service account's client ID and secret. It says where in
// the tool to make the key, takes it in a masked field and stores it on the
// server; the secret leaves the field once it is stored.

#include "Common/Environment.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wenlo {


class TokenEntry : public QWidget
{
    Q_OBJECT
public:
    TokenEntry(Environment environment, QUuid connectionID, QString kind, QWidget *parent = nullptr);
    ~TokenEntry() override;

    const QString &kind() const { return m_kind; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &error() const { return m_error; }
    // The secret is there (and, for a service account, the client ID too),
    // ignoring white space and line breaks at either end.
    bool canContinue() const;

    // Stores what the fields hold. Does nothing while a save runs, so a
    // second Return or click sends nothing more.
    void save();

Q_SIGNALS:
    // "Cancel" or Escape.
    void cancelled();
    // The server stored the key.
    void saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isServiceAccount() const;
    void refresh();

    Environment m_env;
    QUuid m_connectionID;
    QString m_kind;
    bool m_isSaving = false;
    std::optional<QString> m_error;

    QLabel *m_title;
    QLineEdit *m_clientID = nullptr;
    QLineEdit *m_token;
    QWidget *m_errorRow;
    QLabel *m_errorText;
    QPushButton *m_continue;
};

} // namespace wenlo
