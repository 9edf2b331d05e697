#pragma once

// The setup step that chooses what a connected tool syncs: folders of a
// file store, opened level by level; labels of a mailbox; the one company
// of an accounting tool or the one shop of a web shop tool. The choice is
// saved as a change of the connection.

#include "Common/Environment.h"
#include "WenloKit/Domain/Connection.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class ClampedLabel;
class Spinner;
class UnavailableState;

class FolderPicker : public QWidget
{
    Q_OBJECT
public:
    FolderPicker(Environment environment, QUuid connectionID, QWidget *parent = nullptr);
    ~FolderPicker() override;

    // The connection's kind as the model lists it now; empty when it lists
    // no such connection (the picker then speaks as for a file store).
    QString kind() const;

    const QList<SourceFolder> &path() const { return m_path; }
    const QList<SourceFolder> &folders() const { return m_folders; }
    const QList<SourceFolder> &chosen() const { return m_chosen; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &error() const { return m_error; }

    // Ticks or unticks an item of the level shown; a company or a shop
    // replaces the one ticked before.
    void setTicked(const SourceFolder &item, bool ticked);
    // Opens a folder of the level shown; cuts the path back to its first
    // `length` folders (0: the top level).
    void open(const SourceFolder &folder);
    void cutPath(qsizetype length);
    // Saves the choice; does nothing while a save runs or nothing is ticked.
    void save();

Q_SIGNALS:
    // The choice was saved, or "Cancel" was pressed.
    void finished();

private:
    void setPath(QList<SourceFolder> path);
    void load();
    void rebuildPathBar();
    void rebuildRows();
    void refresh();

    Environment m_env;
    QUuid m_connectionID;
    QList<SourceFolder> m_path;
    QList<SourceFolder> m_folders;
    QList<SourceFolder> m_chosen;
    bool m_isLoading = true;
    bool m_isSaving = false;
    std::optional<QString> m_error;
    // Only the load of the current path writes what it found.
    quint64 m_loadGeneration = 0;

    QLabel *m_title;
    QLabel *m_explanation;
    QWidget *m_pathBar;
    QHBoxLayout *m_pathLayout;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    Spinner *m_loading;
    UnavailableState *m_failed;
    UnavailableState *m_empty;
    ClampedLabel *m_summary;
    QPushButton *m_save;
};

} // namespace wenlo
