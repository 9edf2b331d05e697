// The conversation screen as a user has it in the main window, at the
// window's default size and at its smallest: a long reply scrolls to its last
// line, the wheel and the paging keys move the rows, the view follows new
// text only while the user is at the bottom, and the column stays centred
// whatever ends a turn.

#include "ConversationScreenTesting.h"

#include "Conversation/Composer.h"
#include "Conversation/ItemView.h"
#include "Markdown/MarkdownReply.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QWheelEvent>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

const QString lastLine = u"That is the last line of the reply."_s;

QString longReply()
{
    QString text = u"Here is the whole picture.\n\n"_s;
    for (int i = 1; i <= 14; ++i)
        text += u"Paragraph %1 goes on about prices, channels and the people who decide them, long enough to wrap "
                "over more than one line at the width of the conversation column.\n\n"_s.arg(i);
    text += u"| Product | Price | Change |\n|---|---:|---:|\n| Harbour tour | 450 kr | +5 % |\n| Fjord safari | 1 290 kr | +8 % |\n\n"_s;
    text += u"```\nlet total = 450 + 1290\n```\n\n"_s;
    return text + lastLine;
}

// Where `needle` stands in the view of `scroll`; empty when no shown text holds it.
QRect placeOf(QAbstractScrollArea &scroll, const QString &needle)
{
    for (QTextBrowser *text : scroll.findChildren<QTextBrowser *>()) {
        if (!text->isVisible())
            continue;
        const QTextCursor found = text->document()->find(needle);
        if (found.isNull())
            continue;
        const QRect at = text->cursorRect(found);
        return {text->viewport()->mapTo(scroll.viewport(), at.topLeft()), at.size()};
    }
    return {};
}

// How far the column lies from the centre of the whole area (scroll bar
// included, as the composer below is centred), or from the scroll bar's edge
// where the area is too narrow to centre it beside the bar.
int columnOffCentre(const ConversationWindow &window)
{
    QWidget *area = window.scroll();
    QWidget *view = window.scroll()->viewport();
    const QRect place(window.column()->mapTo(area, QPoint(0, 0)), window.column()->size());
    const int centred = (area->width() - place.width()) / 2;
    const int wanted = qMax(0, qMin(centred, view->mapTo(area, QPoint(view->width(), 0)).x() - place.width()));
    return place.left() - wanted;
}

// Notes every painted frame in which the column is off the view's centre or
// not as wide as it should be.
class CentreWatch : public QObject
{
public:
    explicit CentreWatch(const ConversationWindow &window)
        : m_window(window)
    {
        window.column()->installEventFilter(this);
    }
    QStringList misses;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const int off = columnOffCentre(m_window);
            const int width = m_window.column()->width();
            const int wanted = qMin(760, m_window.scroll()->viewport()->width());
            if (qAbs(off) > 1 || width != wanted)
                misses.append(QStringLiteral("%1 off centre, %2 wide of %3").arg(off).arg(width).arg(wanted));
        }
        return false;
    }

private:
    const ConversationWindow &m_window;
};

void addSizes()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("default size") << QSize(1180, 760);
    QTest::newRow("smallest size") << QSize();
}

} // namespace

class TestConversationScrolling : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConversationScreen> screen;
    std::unique_ptr<ConversationWindow> window;

    bool replyEnds(const QString &text) const
    {
        const auto *reply = screen->conversation.items().last().kind.asAssistant();
        return reply && reply->text.endsWith(text);
    }

    ScriptedChannel &replyAtLength(QSize size)
    {
        window = std::make_unique<ConversationWindow>(*screen, size);
        ScriptedChannel &channel = screen->sendAndWait(u"How did our prices develop?"_s);
        channel.push(ClaudeEvent::textDelta(longReply()));
        channel.push(ClaudeEvent::turnFinished());
        if (!QTest::qWaitFor([&] { return screen->conversation.canSend() && replyEnds(lastLine); }, 30000))
            qWarning("the reply never ended");
        settle();
        return channel;
    }

private Q_SLOTS:
    void init() { screen = std::make_unique<ConversationScreen>(); }

    void cleanup()
    {
        settle();
        window.reset();
        screen.reset();
        settle();
    }

    void aLongReplyScrollsToItsLastLine_data() { addSizes(); }
    void aLongReplyScrollsToItsLastLine()
    {
        QFETCH(QSize, size);
        replyAtLength(size);
        QAbstractScrollArea *scroll = window->scroll();
        QVERIFY(scroll);
        // The range covers the content: its bottom can be reached.
        QVERIFY(window->bar()->maximum() > 0);
        QVERIFY(window->bar()->isVisible());
        QCOMPARE(window->bar()->value(), window->bar()->maximum());
        const QRect last = placeOf(*scroll, lastLine);
        QVERIFY(last.isValid());
        QVERIFY2(scroll->viewport()->rect().contains(last), qPrintable(u"last line at %1,%2 in a view %3 high"_s.arg(
                                                                 last.x()).arg(last.y()).arg(scroll->viewport()->height())));
    }

    void theWheelAndThePagingKeysMoveIt_data() { addSizes(); }
    void theWheelAndThePagingKeysMoveIt()
    {
        QFETCH(QSize, size);
        replyAtLength(size);
        QScrollBar *bar = window->bar();
        QWidget *field = window->composer()->field();
        QVERIFY(bar->value() > 0);

        // From the empty composer: Ctrl+Home goes to the top, Page Down and
        // Page Up page the rows.
        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        settle();
        QCOMPARE(bar->value(), 0);
        QVERIFY(window->window.findChild<QWidget *>(u"bubble"_s)->isVisible());
        QTest::keyClick(field, Qt::Key_PageDown);
        settle();
        const int paged = bar->value();
        QVERIFY2(paged > 0, qPrintable(u"%1 after Page Down"_s.arg(paged)));
        QTest::keyClick(field, Qt::Key_PageUp);
        settle();
        QCOMPARE(bar->value(), 0);

        // The wheel over the reply's text scrolls the rows, not the text.
        QWidget *view = window->scroll()->viewport();
        const QPoint centre = view->rect().center();
        QWidget *under = view->childAt(centre);
        QVERIFY(under);
        const QPointF local = under->mapFrom(view, centre);
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        // As from the mouse: a wheel event the widget under it ignores goes on
        // to its parents. sendEvent would mark it as not from the system.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
        settle();
        QVERIFY2(bar->value() > 0, qPrintable(u"%1 after the wheel over a %2"_s.arg(bar->value()).arg(
                                       QString::fromLatin1(under->metaObject()->className()))));

        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        settle();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(window->scroll()->viewport()->rect().contains(placeOf(*window->scroll(), lastLine)));
    }

    void newTextIsFollowedOnlyAtTheBottom()
    {
        window = std::make_unique<ConversationWindow>(*screen, QSize(1180, 760));
        ScriptedChannel &channel = screen->sendAndWait(u"Tell me everything."_s);
        channel.push(ClaudeEvent::textDelta(longReply()));
        QTRY_VERIFY(placeOf(*window->scroll(), lastLine).isValid());
        settle();
        QScrollBar *bar = window->bar();
        // At the bottom, more text keeps the newest line in view.
        channel.push(ClaudeEvent::textDelta(u"\n\nAnd one more thing at the end."_s));
        QTRY_VERIFY(placeOf(*window->scroll(), u"one more thing"_s).isValid());
        settle();
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(window->scroll()->viewport()->rect().contains(placeOf(*window->scroll(), u"one more thing"_s)));

        // Scrolled up, the text being read stays where it is.
        QTest::keyClick(window->composer()->field(), Qt::Key_PageUp);
        settle();
        const int reading = bar->value();
        QVERIFY(reading < bar->maximum());
        const QRect before = placeOf(*window->scroll(), u"Paragraph 10 goes"_s);
        channel.push(ClaudeEvent::textDelta(u"\n\nA postscript that arrives later."_s));
        QTRY_VERIFY(screen->conversation.items().last().kind.asAssistant()->text.endsWith(u"later."_s));
        settle();
        QCOMPARE(bar->value(), reading);
        QCOMPARE(placeOf(*window->scroll(), u"Paragraph 10 goes"_s), before);
        channel.push(ClaudeEvent::turnFinished());
        QTRY_VERIFY(screen->conversation.canSend());
    }

    void aLongConversationOpensAtItsEndAndLaysOutWhatIsNear()
    {
        const SavedConversation saved = resultOf(screen->signedIn.service.createConversation(u"Long"_s));
        QList<SavedMessage> messages;
        for (int i = 0; i < 1000; ++i) {
            messages.append(SavedMessage::fromItem(i % 2 == 0
                    ? ConversationItemKind::user(u"Question %1"_s.arg(i))
                    : ConversationItemKind::assistant(u"Answer %1: the **refund policy** gives customers 30 days, "
                                                      "as the crew handbook says."_s.arg(i))));
        }
        resultOf(screen->signedIn.service.appendMessages(saved.id, messages));
        window = std::make_unique<ConversationWindow>(*screen, QSize(1180, 760));
        resultOf(screen->conversation.openSaved(saved.id));
        settle();
        QAbstractScrollArea *scroll = window->scroll();
        QVERIFY(scroll);
        // Its end shows at once.
        QVERIFY(scroll->viewport()->rect().contains(placeOf(*scroll, u"Answer 999:"_s)));
        // Only the rows near the view were made.
        const auto made = [&] { return window->window.findChildren<ItemView *>().size(); };
        QVERIFY2(made() < 100, qPrintable(QString::number(made())));
        // The first rows come when the view goes there.
        QTest::keyClick(window->composer()->field(), Qt::Key_Home, Qt::ControlModifier);
        settle();
        QCOMPARE(window->bar()->value(), 0);
        QVERIFY(window->window.findChild<QWidget *>(u"userMessage"_s));
        bool firstShown = false;
        for (QLabel *label : window->window.findChildren<QLabel *>())
            firstShown = firstShown || (label->text() == u"Question 0"_s && label->isVisible());
        QVERIFY(firstShown);
        QVERIFY(scroll->viewport()->rect().contains(placeOf(*scroll, u"Answer 1:"_s)));
        QVERIFY2(made() < 200, qPrintable(QString::number(made())));
    }

    void theColumnStaysCentred_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QSize>("size");
        for (const QString &ending : {u"turn end"_s, u"stop"_s, u"notice"_s}) {
            for (const QString &reply : {u"short"_s, u"long"_s}) {
                QTest::addRow("%s, %s reply, default size", qPrintable(ending), qPrintable(reply))
                    << ending << reply << QSize(1180, 760);
                QTest::addRow("%s, %s reply, smallest size", qPrintable(ending), qPrintable(reply))
                    << ending << reply << QSize();
            }
        }
    }
    void theColumnStaysCentred()
    {
        QFETCH(QString, ending);
        QFETCH(QString, reply);
        QFETCH(QSize, size);
        window = std::make_unique<ConversationWindow>(*screen, size);
        ScriptedChannel &channel = screen->sendAndWait(u"Short question?"_s);
        channel.push(ClaudeEvent::textDelta(reply == u"long" ? longReply() : u"A short answer."_s));
        QTRY_VERIFY(!screen->conversation.items().last().kind.asUser());
        settle();
        CentreWatch watch(*window);
        if (ending == u"stop") {
            QTest::mouseClick(window->composer()->stopButton(), Qt::LeftButton);
            QTRY_COMPARE(channel.interrupts, 1);
            channel.push(ClaudeEvent::turnFinished(u"Stopped"_s));
        } else if (ending == u"notice") {
            channel.push(ClaudeEvent::notice(u"Switched to another model."_s));
            channel.push(ClaudeEvent::turnFinished());
        } else {
            channel.push(ClaudeEvent::turnFinished());
        }
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        // In every frame painted since, not only once something lays out again.
        QVERIFY2(watch.misses.isEmpty(), qPrintable(watch.misses.join(u"; "_s)));
        QVERIFY(qAbs(columnOffCentre(*window)) <= 1);
        QCOMPARE(window->column()->width(), qMin(760, window->scroll()->viewport()->width()));
        // The composer's column too.
        QWidget *composerColumn = window->composer()->field()->parentWidget();
        const QRect composerPlace(composerColumn->mapTo(window->composer(), QPoint()), composerColumn->size());
        QVERIFY(qAbs(composerPlace.center().x() - window->composer()->rect().center().x()) <= 1);
        // The user's message sits at the column's right, 20 in from its edge.
        QTest::keyClick(window->composer()->field(), Qt::Key_Home, Qt::ControlModifier);
        settle();
        QWidget *bubble = window->window.findChild<QWidget *>(u"bubble"_s);
        QVERIFY(bubble && bubble->isVisible());
        const int right = bubble->mapTo(window->column(), QPoint(bubble->width(), 0)).x();
        QVERIFY2(qAbs(right - (window->column()->width() - 20)) <= 1, qPrintable(u"bubble ends at %1"_s.arg(right)));
    }

    void anErrorUsesTheColumnsWidth_data() { addSizes(); }
    void anErrorUsesTheColumnsWidth()
    {
        QFETCH(QSize, size);
        window = std::make_unique<ConversationWindow>(*screen, size);
        ScriptedChannel &channel = screen->sendAndWait(u"Do it."_s);
        const QString error = u"Claude Code stopped with an error: the request was too large for the model to take in "
                              "one go, so nothing was changed. Try again with fewer files attached."_s;
        channel.push(ClaudeEvent::turnFinished(error));
        QTRY_VERIFY(screen->conversation.canSend());
        settle();
        QLabel *text = nullptr;
        for (QLabel *label : window->window.findChildren<QLabel *>())
            text = label->text() == error ? label : text;
        QVERIFY(text && text->isVisible());
        // It wraps at the column's width, less the symbol, not in a narrow strip.
        const int inner = window->column()->width() - 40;
        QVERIFY2(text->width() >= inner - 30, qPrintable(u"%1 wide in a column of %2"_s.arg(text->width()).arg(inner)));
        QVERIFY(text->height() <= 4 * text->fontMetrics().lineSpacing());
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
    }

    void theStartersExplanationIsShownWhole_data() { addSizes(); }
    void theStartersExplanationIsShownWhole()
    {
        QFETCH(QSize, size);
        window = std::make_unique<ConversationWindow>(*screen, size);
        auto *line = window->window.findChild<QLabel *>(u"galleryLine"_s);
        QVERIFY(line && line->isVisible());
        QVERIFY2(line->height() >= line->heightForWidth(line->width()),
            qPrintable(u"%1 high, its text needs %2"_s.arg(line->height()).arg(line->heightForWidth(line->width()))));
        // Inside the window, not cut by its edges; in a window too short for
        // the whole gallery, once it is scrolled to.
        if (auto *scroll = window->window.findChild<QScrollArea *>(u"starterScroll"_s)) {
            scroll->ensureWidgetVisible(line, 0, 0);
            settle();
        }
        const QRect place(line->mapTo(&window->window, QPoint()), line->size());
        QVERIFY(window->window.rect().contains(place));
    }

    void theComposerFieldIsARoundedShapeWithItsTextInset()
    {
        window = std::make_unique<ConversationWindow>(*screen, QSize(1180, 760));
        auto *field = window->composer()->field();
        const QImage image = window->composer()->grab().toImage();
        const QPoint origin = field->mapTo(window->composer(), QPoint());
        const QColor surface = image.pixelColor(origin + QPoint(field->width() / 2, -4));
        const QColor fill = image.pixelColor(origin + QPoint(field->width() / 2, field->height() / 2));
        // The outline runs along the whole edge, above the text too.
        const QColor top = image.pixelColor(origin + QPoint(field->width() / 2, 0));
        QVERIFY2(top != fill && top != surface, qPrintable(top.name()));
        const QColor side = image.pixelColor(origin + QPoint(0, field->height() / 2));
        QVERIFY2(side != fill && side != surface, qPrintable(side.name()));
        // Rounded: the corner itself is the composer's surface.
        QCOMPARE(image.pixelColor(origin), surface);
        // The text starts 14 in from the edge.
        QTest::keyClicks(field, u"x"_s);
        QVERIFY(field->viewport()->mapTo(field, QPoint()).x() >= 14);
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationScrolling)
#include "tst_conversation_scrolling.moc"
