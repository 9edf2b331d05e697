#pragma once

// Every version of one entry, newest first. A row opens to show what its
// version changed against the last approved version before it.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QHash>
#include <QWidget>

#include <optional>
#include <tuple>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace wenlo {

// A version's row label: its number with a badge, its note and its date.
class VersionLabel : public QWidget
{
    Q_OBJECT
public:
    VersionLabel(const Version &version, bool isCurrent, const Clock &clock, QWidget *parent = nullptr);
    // "Current", "Pending", "Rejected", or empty.
    QString badgeText() const;
    QLabel *badge() const { return m_badge; }

private:
    QLabel *m_badge;
};

// One version as a disclosure row, closed at first.
class VersionRow : public QWidget
{
    Q_OBJECT
public:
    VersionRow(Environment environment, Version version, bool isCurrent, std::optional<Version> baseline,
        std::optional<EntityType> type, QWidget *parent = nullptr);

    const Version &version() const { return m_version; }
    VersionLabel *label() const { return m_label; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    // The opened part, made the first time the row opens; null before.
    QWidget *changes() const { return m_changes; }

Q_SIGNALS:
    void toggled(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeChanges();

    Environment m_env;
    Version m_version;
    std::optional<Version> m_baseline;
    std::optional<EntityType> m_type;
    QWidget *m_header;
    QLabel *m_chevron;
    VersionLabel *m_label;
    QWidget *m_changes = nullptr;
    QVBoxLayout *m_layout;
    bool m_open = false;
};

class HistoryView : public QWidget
{
    Q_OBJECT
public:
    HistoryView(Environment, Entity entity, std::optional<EntityType> type, QWidget *parent = nullptr);
    ~HistoryView() override;

    // The host passes the entry again after it changed; a new version number
    // or waiting flag loads again, another entry starts over.
    void setEntity(Entity entity, std::optional<EntityType> type);
    const Entity &entity() const { return m_entity; }

    const QList<Version> &versions() const { return m_versions; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_isLoading; }
    QList<VersionRow *> rows() const { return m_rows; }

    // The last approved version numbered below `number`, the one a version
    // is compared with.
    static std::optional<Version> baseline(const QList<Version> &versions, qint64 number);

protected:
    void showEvent(QShowEvent *event) override;

private:
    using LoadKey = std::tuple<QUuid, qint64, int>;
    LoadKey loadKey() const;
    void load();
    void refresh();
    void rebuildRows();

    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;
    QList<Version> m_versions;
    std::optional<QString> m_error;
    bool m_isLoading = true;
    std::optional<TaskHandle> m_task;
    quint64 m_generation = 0;

    QStackedWidget *m_stack;
    QWidget *m_progress;
    QWidget *m_failure = nullptr;
    QScrollArea *m_scroll;
    QVBoxLayout *m_rowsLayout;
    QList<VersionRow *> m_rows;
    QHash<QUuid, bool> m_opened;
};

} // namespace wenlo
