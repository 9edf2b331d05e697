#pragma once

// The brand's type and colour: the two bundled typefaces at the application's
// own sizes per text style, and the colours that take their light or dark
// value from the palette of whoever paints them.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QAbstractButton;
class QLabel;
class QPainter;
class QWidget;

namespace wenlo {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2,
};

// Registers the bundled font files once per process; every font function
// calls it first. Returns the family names the files registered.
const QStringList &registerBrandFonts();
QString textFamily();    // "Hanken Grotesk"
QString displayFamily(); // "Newsreader", as registration reports it

// Size in logical pixels of a text style (headline is semibold, the rest regular).
int textStyleSize(TextStyle style);
QFont brandFont(TextStyle style);
QFont brandFont(TextStyle style, QFont::Weight weight);
// The heading face at `size`, medium unless told otherwise.
QFont displayFont(qreal size, QFont::Weight weight = QFont::Medium);
// The one fixed font of conversation text.
QFont conversationFont();

enum class BrandColor {
    accent,
    canvas,
    surface,
    card,
    border,
    markLight,
    chartSlate,
    chartOchre,
};

// Whether a palette is a dark appearance (its window colour is dark).
bool isDark(const QPalette &palette);
// The colour's value for the appearance of `palette`; resolve it when
// painting, never keep it.
QColor brandColor(BrandColor color, const QPalette &palette);
QColor brandColor(BrandColor color, const QWidget *widget);

// The system colours of states.
QColor systemOrange();
QColor systemGreen();
QColor systemRed();

// The primary text colour at the opacity of a hierarchical level.
enum class Foreground { primary, secondary, tertiary, quaternary };
QColor foreground(Foreground level, const QPalette &palette);

// Shows a symbol on `button`, or as `label`'s picture of `size` pixels, in a
// hierarchical level of the widget's palette, drawn again whenever that
// palette changes, so it follows a switch between light and dark.
void setToneSymbol(QAbstractButton *button, const QString &symbol, Foreground level = Foreground::secondary);
void setToneSymbol(QLabel *label, const QString &symbol, int size, Foreground level = Foreground::secondary);
// The same in the brand accent.
void setAccentSymbol(QLabel *label, const QString &symbol, int size);

// A card: the card fill behind, a 1-pixel border inside the edge.
void paintCard(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette);
// The panel of writing in place: the accent at 5 % in a rounded rectangle
// of radius 12, a 1-pixel accent line at 20 % inside its edge.
void paintAccentPanel(QPainter &painter, const QRectF &rect, const QPalette &palette);
// The look every text area and rounded text field shares: the content
// background in a rounded rectangle of `radius`, a 1-pixel separator line
// inside its edge.
void paintTextArea(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette);

// The brand palettes (Appearance) carry the hierarchical levels and the
// accent in palette roles: secondary text is PlaceholderText, tertiary is
// BrightText, the accent is Link. A widget given one of these roles follows
// every change of appearance without a palette or style sheet of its own.
QPalette::ColorRole foregroundRole(Foreground level);
void setForeground(QWidget *widget, Foreground level);
void setAccentForeground(QWidget *widget);

} // namespace wenlo
