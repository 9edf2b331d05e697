/*
 * Turns a platform symbol name into an icon drawn from a bundled SVG. symbolIcon() asks
 * symbolFile() for the path, falls back to a placeholder for names the table lacks, reads the file
 * once and hands its bytes to a SymbolEngine. The engine keeps the SVG uncoloured and fills in the
 * colour at each paint, so one icon serves any size and, without a colour of its own, follows the
 * application's palette.
 */
#include "Symbols.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace wenlo {

namespace {

// Platform symbol name to the bundled icon's file name.
const QHash<QString, QString> &symbolTable()
{
    // Built on the first call and kept for the rest of the run. Several names may share a file, as
    // "lock" and "lock.fill" do, so the table cannot be read backwards. The right side is a bare
    // file name: symbolFile() adds the folder and the ending, and an SVG of that name must be
    // among the resources. A name missing here gets the placeholder, but an entry whose file is
    // missing gives an empty icon. If a name is listed twice, the later entry wins.
    static const QHash<QString, QString> table = {
        {QStringLiteral("sun.max"), QStringLiteral("sun")},
        {QStringLiteral("bubble.left.and.text.bubble.right"), QStringLiteral("messages-square")},
        {QStringLiteral("tray"), QStringLiteral("inbox")},
        {QStringLiteral("books.vertical"), QStringLiteral("library")},
        {QStringLiteral("square.stack"), QStringLiteral("layers")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron-right")},
        {QStringLiteral("chevron.left"), QStringLiteral("chevron-left")},
        {QStringLiteral("bubble.left"), QStringLiteral("message-circle")},
        {QStringLiteral("arrow.uturn.forward.circle"), QStringLiteral("redo-2")},
        {QStringLiteral("chevron.down"), QStringLiteral("chevron-down")},
        {QStringLiteral("chevron.up.chevron.down"), QStringLiteral("chevrons-up-down")},
        {QStringLiteral("person.badge.key"), QStringLiteral("user-key")},
        {QStringLiteral("key"), QStringLiteral("key")},
        {QStringLiteral("lock"), QStringLiteral("lock")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("circle-check")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("circle-check")},
        {QStringLiteral("gauge.with.dots.needle.33percent"), QStringLiteral("gauge")},
        {QStringLiteral("building.2"), QStringLiteral("building-2")},
        {QStringLiteral("scope"), QStringLiteral("crosshair")},
        {QStringLiteral("quote.bubble"), QStringLiteral("quote")},
        {QStringLiteral("arrowshape.turn.up.left"), QStringLiteral("reply")},
        {QStringLiteral("calendar.badge.clock"), QStringLiteral("calendar-clock")},
        {QStringLiteral("cart"), QStringLiteral("shopping-cart")},
        {QStringLiteral("envelope.badge"), QStringLiteral("mail-plus")},
        {QStringLiteral("envelope.badge.clock"), QStringLiteral("mail-clock")},
        {QStringLiteral("envelope.open"), QStringLiteral("mail-open")},
        {QStringLiteral("flag.checkered"), QStringLiteral("goal")},
        {QStringLiteral("list.number"), QStringLiteral("list-ordered")},
        {QStringLiteral("pencil.line"), QStringLiteral("pencil-line")},
        {QStringLiteral("person.badge.clock"), QStringLiteral("user-round-clock")},
        {QStringLiteral("person.badge.plus"), QStringLiteral("user-plus")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("circle-user")},
        {QStringLiteral("questionmark.bubble"), QStringLiteral("message-circle-question")},
        {QStringLiteral("sparkle"), QStringLiteral("sparkle")},
        {QStringLiteral("text.bubble"), QStringLiteral("message-square-text")},
        {QStringLiteral("graduationcap"), QStringLiteral("graduation-cap")},
        {QStringLiteral("trophy"), QStringLiteral("trophy")},
        {QStringLiteral("tag"), QStringLiteral("tag")},
        {QStringLiteral("sunrise"), QStringLiteral("sunrise")},
        {QStringLiteral("shippingbox"), QStringLiteral("package")},
        {QStringLiteral("signpost.right"), QStringLiteral("signpost")},
        {QStringLiteral("person.2"), QStringLiteral("users")},
        // The organisation's group beside the market's people: a chart, not a crowd.
        {QStringLiteral("person.2.circle"), QStringLiteral("network")},
        {QStringLiteral("person.3"), QStringLiteral("users")},
        {QStringLiteral("tablecells"), QStringLiteral("table")},
        {QStringLiteral("person"), QStringLiteral("user")},
        {QStringLiteral("doc.text"), QStringLiteral("file-text")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("circle-help")},
        {QStringLiteral("globe"), QStringLiteral("globe")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        {QStringLiteral("externaldrive.connected.to.line.below"), QStringLiteral("hard-drive")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("refresh-cw")},
        {QStringLiteral("plus"), QStringLiteral("plus")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock")},
        {QStringLiteral("person.crop.circle.fill"), QStringLiteral("circle-user")},
        {QStringLiteral("sparkles"), QStringLiteral("sparkles")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("triangle-alert")},
        {QStringLiteral("server.rack"), QStringLiteral("server")},
        {QStringLiteral("envelope"), QStringLiteral("mail")},
        {QStringLiteral("terminal"), QStringLiteral("terminal")},
        {QStringLiteral("cpu"), QStringLiteral("bot")},
        {QStringLiteral("powerplug"), QStringLiteral("plug")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("copy")},
        {QStringLiteral("arrow.up.right.square"), QStringLiteral("external-link")},
        {QStringLiteral("square.and.pencil"), QStringLiteral("square-pen")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("target"), QStringLiteral("target")},
        {QStringLiteral("list.bullet.clipboard"), QStringLiteral("clipboard-list")},
        {QStringLiteral("lightbulb"), QStringLiteral("lightbulb")},
        {QStringLiteral("flag"), QStringLiteral("flag")},
        {QStringLiteral("chart.line.uptrend.xyaxis"), QStringLiteral("trending-up")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("repeat")},
        {QStringLiteral("chart.xyaxis.line"), QStringLiteral("chart-line")},
        {QStringLiteral("bubble.left.and.exclamationmark.bubble.right"), QStringLiteral("message-circle-question")},
        {QStringLiteral("book"), QStringLiteral("book-open")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("cube"), QStringLiteral("box")},
        // The metric views.
        {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("circle-dashed")},
        {QStringLiteral("link.badge.minus"), QStringLiteral("link")},
        {QStringLiteral("checkmark.shield"), QStringLiteral("shield-check")},
        {QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("log-in")},
        // The conversation screens.
        {QStringLiteral("paperclip"), QStringLiteral("paperclip")},
        {QStringLiteral("arrow.up.circle.fill"), QStringLiteral("circle-arrow-up")},
        {QStringLiteral("stop.circle.fill"), QStringLiteral("circle-stop")},
        {QStringLiteral("xmark"), QStringLiteral("x")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("minus.circle.fill"), QStringLiteral("circle-minus")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("circle-x")},
        {QStringLiteral("xmark.circle"), QStringLiteral("circle-x")},
        {QStringLiteral("photo"), QStringLiteral("image")},
        {QStringLiteral("doc"), QStringLiteral("file")},
        {QStringLiteral("doc.badge.plus"), QStringLiteral("file-plus")},
        {QStringLiteral("doc.badge.arrow.up"), QStringLiteral("file-up")},
        {QStringLiteral("exclamationmark.circle"), QStringLiteral("circle-alert")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("triangle-alert")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("history")},
        {QStringLiteral("tray.and.arrow.down"), QStringLiteral("download")},
        {QStringLiteral("arrow.up.forward.square"), QStringLiteral("square-arrow-out-up-right")},
        {QStringLiteral("ellipsis"), QStringLiteral("ellipsis")},
        // The entry page's toolbar, menu and sheets.
        {QStringLiteral("pencil"), QStringLiteral("pencil")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("circle-ellipsis")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("badge-check")},
        {QStringLiteral("arrow.left.arrow.right"), QStringLiteral("arrow-left-right")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("undo-2")},
        {QStringLiteral("archivebox"), QStringLiteral("archive")},
        {QStringLiteral("note.text"), QStringLiteral("sticky-note")},
        {QStringLiteral("circle.dashed"), QStringLiteral("circle-dashed")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("circle-alert")},
        // A tool's setup: the sign-in wait and the folder, label and shop choice.
        {QStringLiteral("clock.badge.exclamationmark"), QStringLiteral("clock-alert")},
        {QStringLiteral("externaldrive"), QStringLiteral("hard-drive")},
        {QStringLiteral("storefront"), QStringLiteral("store")},
        // The activity bar's routines that wait.
        {QStringLiteral("pause.circle"), QStringLiteral("circle-pause")},
        // What an initiative serves and when it is due.
        {QStringLiteral("arrow.up.forward"), QStringLiteral("arrow-up-right")},
        {QStringLiteral("calendar"), QStringLiteral("calendar")},
        // Routine runs and their trigger.
        {QStringLiteral("clock"), QStringLiteral("clock")},
        {QStringLiteral("play"), QStringLiteral("play")},
        {QStringLiteral("minus.circle"), QStringLiteral("circle-minus")},
        // The connected tools' kinds.
        {QStringLiteral("building.columns"), QStringLiteral("landmark")},
        {QStringLiteral("cup.and.saucer"), QStringLiteral("coffee")},
        {QStringLiteral("point.3.connected.trianglepath.dotted"), QStringLiteral("waypoints")},
        // The knowledge flow's conversations and custom groups; splitting an object.
        {QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("messages-square")},
        {QStringLiteral("square.grid.2x2"), QStringLiteral("grid-2x2")},
        {QStringLiteral("arrow.triangle.branch"), QStringLiteral("split")},
    };
    // A reference to the one table, so that iterators from separate calls can be compared, as
    // symbolFile() does.
    return table;
}

// Draws the icon's SVG in a colour chosen when painting, at any size.
class SymbolEngine : public QIconEngine
{
public:
    // Takes the SVG's bytes, not its path, so painting never goes back to the file.
    SymbolEngine(QByteArray svg, QColor color) : m_svg(std::move(svg)), m_color(std::move(color)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // An invalid colour means the palette's text colour. It is looked up at each paint, not
        // when the icon is made, so the icon changes with a switch between light and dark.
        QColor color = m_color.isValid() ? m_color : QApplication::palette().color(QPalette::WindowText);
        // Only the disabled state looks different; the active and selected modes are drawn like
        // the normal one. The fading multiplies the colour's own alpha: 0.5 becomes 0.2.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4);
        // The replacement below works on a copy. Changing m_svg itself would use up the
        // "currentColor" marks, and the icon would keep its first colour for good.
        QByteArray svg = m_svg;
        // HexRgb writes "#rrggbb" without the alpha, which is applied as opacity further down. An
        // SVG that does not say "currentColor" keeps the colours written in it.
        svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
        // The SVG is parsed anew at every paint, since its text differs with the colour. Bytes
        // that are not valid SVG load nothing, and nothing is drawn.
        QSvgRenderer renderer(svg);
        // The painter is the caller's and may go on to draw other things, so the opacity set here
        // must not outlast the icon.
        painter->save();
        // Multiplied with the opacity already set, so an icon inside something half faded fades
        // with it: 0.5 on the painter and an alpha of 0.4 give 0.2.
        painter->setOpacity(painter->opacity() * color.alphaF());
        // The drawing is fitted to the whole rectangle, and the renderer does not keep proportions
        // by default, so a square icon needs a square rectangle.
        renderer.render(painter, QRectF(rect));
        painter->restore();
    }

    // For callers that want an image instead of painting directly. It goes through paint(), so
    // colour and fading are the same both ways. Nothing is cached here, but a pixmap the caller
    // keeps stays in the colour of the moment it was made.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's content is undefined, and the SVG covers only its strokes; without the
        // fill, stray pixels would show round them.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The rectangle starts at the origin of the new pixmap, wherever the icon is drawn later.
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // QIcon asks for a copy when a shared icon is about to change, and the caller owns the result.
    // Any member added to the engine has to be passed on here too, or copies lose it. The SVG's
    // bytes are shared, not duplicated.
    QIconEngine *clone() const override { return new SymbolEngine(m_svg, m_color); }

private:
    // As read from the file, with "currentColor" still in place.
    QByteArray m_svg;
    // May be invalid, which stands for the palette's text colour; clone() passes it on unresolved,
    // so copies follow the palette as well.
    QColor m_color;
};

} // namespace

QString fallbackSymbolFile()
{
    // A path into the resources built into the program, in the same form symbolFile() returns, so
    // symbolIcon() can open either one the same way.
    return QStringLiteral(":/symbols/square-dashed.svg");
}

QString symbolFile(const QString &name)
{
    // The match is exact, case and dots included: "tray" is found, "Tray" is not.
    const auto it = symbolTable().constFind(name);
    // An empty string tells the caller that the name is unknown and leaves the choice of a
    // substitute to it.
    if (it == symbolTable().cend())
        return {};
    // "tray" maps to "inbox" and gives ":/symbols/inbox.svg". Whether that file exists is not
    // checked here; symbolIcon() finds out when it opens it.
    return QStringLiteral(":/symbols/%1.svg").arg(*it);
}


QIcon symbolIcon(const QString &name, const QColor &color)
{
    QString path = symbolFile(name);
    // An unknown name still gives something visible, so a gap in the table shows up on screen as
    // the placeholder.
    if (path.isEmpty())
        path = fallbackSymbolFile();
    QFile file(path);
    // Reached when the SVG is not among the resources. The result is a null icon, which draws
    // nothing; the placeholder is not tried at this point.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The QIcon takes ownership of the engine and deletes it with its last copy. The colour goes
    // in as given, so an invalid one is settled only when painting.
    return QIcon(new SymbolEngine(file.readAll(), color));
}

} // namespace wenlo
