#pragma once

// The pieces the Tools tab's views share: the square icon of a tool kind, and
// the small symbol-and-title label that tells who sees what a connection
// delivers.

#include <QWidget>

class QLabel;

namespace wenlo {

// The kind's symbol in the accent colour on a 30-pixel square of the accent
// at 10 %.
class ToolIcon : public QWidget
{
    Q_OBJECT
public:
    explicit ToolIcon(const QString &kind, QWidget *parent = nullptr);
    void setKind(const QString &kind);
    const QString &kind() const { return m_kind; }
    QSize sizeHint() const override { return {30, 30}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_kind;
};

// A label's symbol at a small scale, 4 pixels before its title, in the
// label's font and tone.
class VisibilityLabel : public QWidget
{
    Q_OBJECT
public:
    explicit VisibilityLabel(QWidget *parent = nullptr);
    void setLabel(const QString &symbol, const QString &title);
    const QString &symbol() const { return m_symbol; }
    QString title() const;

private:
    QLabel *m_icon;
    QLabel *m_title;
    QString m_symbol;
};

} // namespace wenlo
