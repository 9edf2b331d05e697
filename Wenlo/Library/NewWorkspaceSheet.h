#pragma once

// The sheet in which a signed-in user creates another workspace, of which
// they become the owner.

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace wenlo {

class AppModel;
class NewWorkspaceFields;

class NewWorkspaceSheet : public QDialog
{
    Q_OBJECT
public:
    NewWorkspaceSheet(AppModel &app, const QString &localization, QWidget *parent = nullptr);

    bool canCreate() const;
    bool isWorking() const { return m_working; }
    NewWorkspaceFields *fields() const { return m_fields; }
    QPushButton *createButton() const { return m_create; }
    QLabel *errorLabel() const { return m_error; }

    void create();

private:
    QCoro::Task<> run(QString name, QString language, std::optional<QUrl> website);
    void refresh();

    AppModel &m_app;
    NewWorkspaceFields *m_fields;
    QPushButton *m_create;
    QLabel *m_error;
    bool m_working = false;
};

} // namespace wenlo
