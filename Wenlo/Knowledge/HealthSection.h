#pragma once

// The pieces the knowledge health screens share: a titled card of rows, the
// row of one entry with its "Open" button, and the link-like suggestion.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

// Rows on one rounded card, each but the last followed by a divider.
class HealthCard : public QWidget
{
    Q_OBJECT
public:
    explicit HealthCard(QWidget *parent = nullptr);
    void addRow(QWidget *row);
    int rowCount() const { return int(m_rows.size()); }
    int dividerCount() const { return m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
};

// A title, an explanatory line under it, an optional control at the end of
// the header, and the rows as one card; no card while there are no rows.
class HealthSection : public QWidget
{
    Q_OBJECT
public:
    HealthSection(const QString &title, const QString &detail, QWidget *parent = nullptr);

    // The control at the trailing end of the header (replaces an earlier one).
    void setAction(QWidget *action);
    void setDetail(const QString &detail);
    void addRow(QWidget *row);

    QString title() const;
    QString detail() const;
    QWidget *action() const { return m_action; }
    HealthCard *card() const { return m_card; }
    int rowCount() const { return m_card->rowCount(); }

private:
    QLabel *m_title;
    QLabel *m_detail;
    QHBoxLayout *m_header;
    QWidget *m_action = nullptr;
    HealthCard *m_card;
};

// One entry on a card: its title, a one-line detail, an accessory and "Open",
// which shows the entry in the entry list of its type.
class EntryRow : public QWidget
{
    Q_OBJECT
public:
    EntryRow(Environment environment, Entity entity, const QString &detail, QWidget *accessory = nullptr,
        QWidget *parent = nullptr);

    const Entity &entity() const { return m_entity; }
    // The texts as drawn at the row's width, cut to one line.
    QString shownTitle() const;
    QString shownDetail() const;
    QPushButton *openButton() const { return m_open; }
    QWidget *accessory() const { return m_accessory; }
    void setDetail(const QString &detail);

    void open();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void elide();

    Environment m_env;
    Entity m_entity;
    QString m_detailText;
    QLabel *m_title;
    QLabel *m_detail;
    QWidget *m_accessory;
    QPushButton *m_open;
};

// A compact, link-like button of a symbol in the accent and a short title,
// whose title turns to the accent while the pointer is over it.
class ChatSuggestion : public QAbstractButton
{
    Q_OBJECT
public:
    ChatSuggestion(const QString &symbol, const QString &title, QWidget *parent = nullptr);

    // The symbol alone, for a row of suggestions too narrow for their titles.
    void setIconOnly(bool iconOnly);
    bool isIconOnly() const { return m_iconOnly; }
    bool isHovering() const { return m_hovering; }
    // The colour the title is drawn in now.
    QColor titleColor() const;
    // 1 when enabled, 0.5 when disabled.
    qreal shownOpacity() const { return isEnabled() ? 1.0 : 0.5; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void changeEvent(QEvent *) override;

private:
    int iconSize() const;
    QString m_symbol;
    bool m_iconOnly = false;
    bool m_hovering = false;
};

} // namespace wenlo
