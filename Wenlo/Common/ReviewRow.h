#pragma once

// The pieces Review's lists and pages share: the two-line row of its lists,
// the small capsule badge beside a title, and the "Only you" badge of what
// only the user can see.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace wenlo {

class ClampedLabel;

// A short label on a capsule of the quaternary fill: the kind of a field's
// change, "Changed in both", "Only you". `fillOpacity` scales the fill.
class CapsuleBadge : public QWidget
{
    Q_OBJECT
public:
    explicit CapsuleBadge(const QString &text, const QString &symbol = {}, qreal fillOpacity = 1.0,
        QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QString m_symbol;
    qreal m_fillOpacity;
};

// "Only you", with a lock; `help` is its tooltip.
class PrivateBadge : public CapsuleBadge
{
    Q_OBJECT
public:
    explicit PrivateBadge(const QString &help, QWidget *parent = nullptr);
};

// The title (cut after `titleLines` lines), a lock when only the user can
// see the item, and a one-line detail under it. Title and detail are data,
// shown as they are.
class ReviewRow : public QWidget
{
    Q_OBJECT
public:
    ReviewRow(const QString &title, const QString &detail, bool isPrivate, int titleLines, QWidget *parent = nullptr);

    ClampedLabel *titleLabel() const { return m_title; }
    // Null without a detail.
    ClampedLabel *detailLabel() const { return m_detail; }
    // Null unless private.
    QLabel *lockLabel() const { return m_lock; }

private:
    ClampedLabel *m_title;
    ClampedLabel *m_detail = nullptr;
    QLabel *m_lock = nullptr;
};

} // namespace wenlo
