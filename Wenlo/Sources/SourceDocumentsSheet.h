#pragma once

// The documents one connection delivered, with what became of each, how old
// it is, whether fewer people see it, and a link to open it in its tool. It
// loads them once when it shows and only reads.

#include "Common/Environment.h"
#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace wenlo {

class Spinner;
class UnavailableState;

class SourceDocumentsSheet : public QDialog
{
    Q_OBJECT
public:
    SourceDocumentsSheet(Environment environment, Connection connection, QWidget *parent = nullptr);
    ~SourceDocumentsSheet() override;

    const Connection &connection() const { return m_connection; }
    const QList<SourceDocument> &documents() const { return m_documents; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    // The shown part: "loading", "failed", "empty" or "list".
    QString shownState() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void load();
    void refresh();
    QWidget *makeRow(const SourceDocument &document);

    Environment m_env;
    Connection m_connection;
    QList<SourceDocument> m_documents;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    std::optional<TaskHandle> m_load;

    QStackedWidget *m_stack;
    Spinner *m_spinner;
    UnavailableState *m_failed = nullptr;
    UnavailableState *m_empty;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rows;
    QPushButton *m_done;
};

} // namespace wenlo
