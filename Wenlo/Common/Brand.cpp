/*
 * Registers the bundled fonts, turns text styles into pixel-sized fonts, and resolves colours and
 * painted surfaces from a QPalette. Light or dark is never stored here: brand colours measure the
 * palette's Window colour at each call, so whoever sets the palette decides the outcome. Font
 * getters that name a family register the fonts first, through a guard that runs the work once.
 * Widgets follow a palette change in two ways: text through a palette role, symbols through an
 * event filter that redraws them.
 */
#include "Brand.h"

#include "Symbols.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QResource>
#include <QWidget>

#include <functional>

#include <mutex>

namespace wenlo {

namespace {

// The bytes of a resource file. An uncompressed one is read where it lies in
// the program, so a font costs no copy at start.
QByteArray resourceBytes(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    // fromRawData neither copies nor owns the bytes, so the array is good only while the resource
    // stays registered. Compressed data takes the other path and gets its own buffer.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    return resource.uncompressedData();
}

} // namespace

// Returns the loaded family names without duplicates, in load order. call_once makes later or
// concurrent calls wait for the first and then read the finished list. The first call needs a
// QGuiApplication, as QFontDatabase does.
const QStringList &registerBrandFonts()
{
    static QStringList families;
    static std::once_flag once;
    std::call_once(once, [] {
        // Resources first, then a Fonts folder beside them: the same order
        // in which a bundle lists its fonts.
        for (const QString &folder : {QStringLiteral(":/fonts"), QStringLiteral(":/fonts/Fonts")}) {
            const QDir dir(folder);
            // A missing folder lists nothing, so either location may be absent.
            for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
                const int id = QFontDatabase::addApplicationFontFromData(resourceBytes(dir.filePath(file)));
                if (id < 0)
                    continue; // A file that won't load leaves the system font.
                for (const QString &family : QFontDatabase::applicationFontFamilies(id))
                    if (!families.contains(family))
                        families.append(family);
            }
        }
    });
    return families;
}

QString textFamily()
{
    // Must come before the name is used in a QFont, or the font may resolve to a substitute.
    registerBrandFonts();
    return QStringLiteral("Hanken Grotesk");
}

QString displayFamily()
{
    // The files name the family "Newsreader" (the optical size "16pt" is
    // the text cut these files carry).
    registerBrandFonts();
    return QStringLiteral("Newsreader");
}

// Sizes are pixels, not points, matching setPixelSize in brandFont. A value outside the enum falls
// through to 14, the body size.
int textStyleSize(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return 28;
    case TextStyle::title: return 24;
    case TextStyle::title2: return 19;
    case TextStyle::title3: return 17;
    case TextStyle::headline: return 14;
    case TextStyle::subheadline: return 12;
    case TextStyle::body: return 14;
    case TextStyle::callout: return 13;
    case TextStyle::footnote: return 12;
    case TextStyle::caption: return 12;
    case TextStyle::caption2: return 11;
    }
    return 14;
}

QFont brandFont(TextStyle style)
{
    return brandFont(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont brandFont(TextStyle style, QFont::Weight weight)
{
    QFont font(textFamily());
    font.setPixelSize(textStyleSize(style));
    font.setWeight(weight);
    return font;
}

QFont displayFont(qreal size, QFont::Weight weight)
{
    QFont font(displayFamily());
    // Pixel sizes are whole numbers, so 16.5 becomes 17.
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

QFont conversationFont()
{
    static const QFont font = [] {
        QFont f(textFamily());
        f.setPixelSize(16);
        return f;
    }();
    return font;
}

// Lightness runs from 0 to 255 and the split is at 128. The canvas colours fall well apart:
// 0xF3F2EE gives about 240, light, and 0x141412 about 19, dark.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor brandColor(BrandColor color, const QPalette &palette)
{
    struct Pair {
        QRgb light;
        QRgb dark;
    };
    // Indexed by the enum's value, so rows must keep the order of BrandColor; a new colour needs
    // its row at the same position.
    static constexpr Pair table[] = {
        {0x7A1F2B, 0xC04A5D}, // accent
        {0xF3F2EE, 0x141412}, // canvas
        {0xFBFAF8, 0x1C1C19}, // surface
        {0xF5F4F0, 0x222220}, // card
        {0xE4E2DB, 0x2E2D29}, // border
        {0xFBFAF8, 0xFBFAF8}, // mark light
        {0x2E3B4E, 0x8FA3BF}, // chart slate
        {0xB8913B, 0xD8B566}, // chart ochre
    };
    const Pair &pair = table[int(color)];
    // fromRgb ignores the alpha byte, so these six-digit values come out opaque.
    return QColor::fromRgb(isDark(palette) ? pair.dark : pair.light);
}

QColor brandColor(BrandColor color, const QWidget *widget)
{
    return brandColor(color, widget->palette());
}

// Takes no palette: this colour, like the green and red below, is the same in light and dark.
QColor systemOrange()
{
    return QColor(255, 149, 0);
}

QColor systemGreen()
{
    return QColor(40, 167, 69);
}

QColor systemRed()
{
    return QColor(255, 59, 48);
}

QColor foreground(Foreground level, const QPalette &palette)
{
    static constexpr qreal alpha[] = {1.0, 0.5, 0.26, 0.10};
    QColor c = palette.color(QPalette::WindowText);
    // Replaces the alpha of WindowText instead of scaling it. Secondary text is half opaque and
    // quaternary a tenth, so both blend with whatever lies behind them. The table follows the
    // order of Foreground.
    c.setAlphaF(alpha[int(level)]);
    return c;
}

// Leaves its pen, brush and antialiasing set on the painter, unlike paintCard, so a caller that
// draws on afterwards must set its own.
void paintTextArea(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one unit wide straddles its path. Insetting by half keeps the stroke within the
    // rectangle: a width of 100 gives a path from 0.5 to 99.5 and ink from 0 to 100.
    const QRectF inside = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(foreground(Foreground::quaternary, palette), 1));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRoundedRect(inside, radius, radius);
}

void paintCard(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(rect, radius, radius);
    painter.fillPath(fill, brandColor(BrandColor::card, palette));
    // The border's outer edge meets the card's edge.
    QPainterPath border;
    // The radius shrinks with the inset so that both curves share a centre: for 12, the path turns
    // at 11.5 and the stroke's outer edge at 12.
    border.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(QPen(brandColor(BrandColor::border, palette), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
    painter.restore();
}

void paintAccentPanel(QPainter &painter, const QRectF &rect, const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = brandColor(BrandColor::accent, palette);
    // The fill is 5 percent opaque and the edge 20 percent, so the surface beneath shows through
    // and tints the panel.
    fill.setAlphaF(0.05f);
    QPainterPath shape;
    shape.addRoundedRect(rect, 12, 12);
    painter.fillPath(shape, fill);
    QColor edge = brandColor(BrandColor::accent, palette);
    edge.setAlphaF(0.2f);
    QPainterPath border;
    border.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
    painter.restore();
}

// Tertiary and quaternary share BrightText, so text coloured by role looks the same at both
// levels, while foreground() gives them different alphas.
QPalette::ColorRole foregroundRole(Foreground level)
{
    switch (level) {
    case Foreground::primary: return QPalette::WindowText;
    case Foreground::secondary: return QPalette::PlaceholderText;
    case Foreground::tertiary: return QPalette::BrightText;
    case Foreground::quaternary: return QPalette::BrightText;
    }
    return QPalette::WindowText;
}

void setForeground(QWidget *widget, Foreground level)
{
    // Sets a role, not a colour, so the widget picks up a new palette without another call.
    widget->setForegroundRole(foregroundRole(level));
}

void setAccentForeground(QWidget *widget)
{
    widget->setForegroundRole(QPalette::Link);
}

namespace {

// Draws a widget's symbol now and on every palette change; one per widget.
class ToneSymbol : public QObject
{
public:
    // The widget is the parent, so this object dies with it and the raw pointer captured in the
    // draw function stays usable for as long as the filter runs. The first draw happens here,
    // without waiting for an event.
    ToneSymbol(QWidget *widget, std::function<void()> draw) : QObject(widget), m_draw(std::move(draw))
    {
        setObjectName(QStringLiteral("toneSymbol"));
        widget->installEventFilter(this);
        m_draw();
    }

    static void attach(QWidget *widget, std::function<void()> draw)
    {
        // Removes the earlier drawer first; otherwise both would answer a palette change and the
        // old symbol could overwrite the new. The class has no Q_OBJECT, so the object name
        // identifies it, and no other direct child may use that name.
        delete widget->findChild<ToneSymbol *>(QStringLiteral("toneSymbol"), Qt::FindDirectChildrenOnly);
        new ToneSymbol(widget, std::move(draw));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            m_draw();
        // Returning false lets the widget handle the event as well.
        return false;
    }

private:
    std::function<void()> m_draw;
};

} // namespace

void setToneSymbol(QAbstractButton *button, const QString &symbol, Foreground level)
{
    // The palette is read inside the lambda, at each draw, so the colour follows changes; symbol
    // and level are copies fixed until the next call.
    ToneSymbol::attach(button, [button, symbol, level] {
        button->setIcon(symbolIcon(symbol, foreground(level, button->palette())));
    });
}

void setToneSymbol(QLabel *label, const QString &symbol, int size, Foreground level)
{
    ToneSymbol::attach(label, [label, symbol, size, level] {
        label->setPixmap(symbolIcon(symbol, foreground(level, label->palette())).pixmap(size, size));
    });
}

void setAccentSymbol(QLabel *label, const QString &symbol, int size)
{
    // Shares the one drawer per widget with setToneSymbol, so whichever was called last on a label
    // decides its symbol and colour.
    ToneSymbol::attach(label, [label, symbol, size] {
        label->setPixmap(symbolIcon(symbol, brandColor(BrandColor::accent, label->palette())).pixmap(size, size));
    });
}

} // namespace wenlo
