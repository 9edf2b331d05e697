#pragma once

// The brand's small shared views: the mark and the logo, a section heading,
// toolbar and link buttons, the accent-tinted prominent button, and the card
// of tappable action rows.

#include "Common/Brand.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace wenlo {

// The brand mark, drawn on a 64-unit grid scaled to `size`.
class WenloMark : public QWidget
{
    Q_OBJECT
public:
    explicit WenloMark(int size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }
    // Draws the mark into `rect` (square) with the palette's brand colours.
    static void paint(QPainter &painter, const QRectF &rect, const QPalette &palette);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_size;
};

// The mark followed by the word "wenlo".
class WenloLogo : public QWidget
{
    Q_OBJECT
public:
    explicit WenloLogo(int size, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont wordFont() const;
    int m_size;
};

// A heading in upper case, caption semibold, secondary.
class SectionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SectionLabel(const QString &title, QWidget *parent = nullptr);
};

// A symbol and a text on one line, both in `color`; the text's label is
// named "text".
QWidget *symbolLine(const QString &name, const QString &symbol, const QString &text, const QColor &color,
    bool selectable, QWidget *parent);

// A horizontal hairline between parts of a window, drawn in `role`.
QFrame *makeDivider(QWidget *parent, QPalette::ColorRole role = QPalette::Mid);

// A plain container with the card look: the card fill, a 1-pixel border,
// corners of `radius`.
class CardView : public QWidget
{
public:
    explicit CardView(qreal radius, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal m_radius;
};

// A toolbar button with its title beside its symbol.
QToolButton *makeLabeledToolbarButton(const QString &title, const QString &symbol, QWidget *parent = nullptr);

// A page's toolbar items at its trailing side: labelled toolbar buttons that
// show their titles while all of them fit, and only their symbols in a
// narrower row (each keeps its tooltip and its title as accessible name).
// The row asks its page for no more room than the symbols take, so a page
// with many items never pushes the window's other columns aside.
class ToolbarRow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarRow(QWidget *parent = nullptr);
    void addButton(QToolButton *button);
    bool showsTitles() const { return m_titled; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The row's width with every shown button in `style`.
    int widthIn(Qt::ToolButtonStyle style) const;
    void fit();

    QHBoxLayout *m_layout;
    QList<QToolButton *> m_buttons;
    // Never shown: takes each button's look to tell its size in either style.
    QToolButton *m_measure;
    bool m_titled = true;
};

// A button drawn as a text link in the accent colour, 60 % while pressed.
class TextLinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TextLinkButton(const QString &text, QWidget *parent = nullptr);
    // Shows `text` as written (a name's "&" marks no shortcut).
    void setText(const QString &text);
    // Breaks its text over as many lines as its width needs instead of
    // shortening it to one.
    void setWordWrap(bool wraps);
    bool wordWrap() const { return m_wraps; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_wraps = false;
};

// The bordered prominent button tinted with the accent colour; `large`
// is the large control size.
class AccentButton : public QPushButton
{
    Q_OBJECT
public:
    explicit AccentButton(const QString &text, QWidget *parent = nullptr, bool large = true);
    // Shows `text` as written (a name's "&" marks no shortcut).
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_large;
};

// One tappable row: a symbol on a tinted circle, a title and an optional
// one-line detail, and a chevron.
class ActionRow : public QAbstractButton
{
    Q_OBJECT
public:
    ActionRow(const QString &symbol, const QString &title, const QString &detail = {}, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void changeEvent(QEvent *) override;

private:
    QString titleText(int width) const;
    QString m_symbol;
    QString m_detail;
    bool m_hovering = false;
};

// Rows on a card, divided by lines that start where the rows' text starts.
class ActionList : public QWidget
{
    Q_OBJECT
public:
    explicit ActionList(QWidget *parent = nullptr);
    void addRow(ActionRow *row);
    int rowCount() const { return m_rows.size(); }
    int dividerCount() const { return m_rows.isEmpty() ? 0 : m_rows.size() - 1; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *m_layout;
    QList<ActionRow *> m_rows;
};

} // namespace wenlo
