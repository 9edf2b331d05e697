/*
 * Drives the message field, its buttons, the clipboard, drops and the file chooser with simulated
 * input, and checks what reaches the conversation model. The init slot builds a ConversationScreen
 * and shows a Transcript over its context, and cleanup tears both down, so no draft, queue or
 * attachment passes from one test to the next. Results are read from the model's items, waiting
 * messages and attachments, or from the interrupt count of the scripted channel. Tests about a
 * running reply begin with startReply, because a message submitted during a reply is queued.
 */
#include "ConversationScreenTesting.h"

#include "Conversation/Composer.h"
#include "Conversation/Messages.h"
#include "Conversation/Transcript.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Keeps the model's order, so comparing the result checks the order of attachments as well as
// their names.
QStringList attachmentNames(const ConversationModel &conversation)
{
    QStringList names;
    for (const ConversationAttachment &attachment : conversation.attachments())
        names.append(attachment.name);
    return names;
}

} // namespace

// The transcript is declared after the screen whose context it was given, so it is also destroyed
// first if the members are left to their destructors.
class TestConversationComposer : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConversationScreen> screen;
    std::unique_ptr<Transcript> transcript;

    Composer &composer() { return *transcript->composer(); }
    ComposerField &field() { return *composer().field(); }

    // A reply is running: the scripted Claude Code has the first message.
    ScriptedChannel &startReply()
    {
        ScriptedChannel &channel = screen->sendAndWait(QStringLiteral("first question"));
        channel.push(ClaudeEvent::textDelta(QStringLiteral("Working on it")));
        // The wait runs the event loop until the model reports the reply. QVERIFY can't be used
        // here because it returns without a value, so a timeout is recorded with qFail and the
        // caller still gets its channel.
        if (!QTest::qWaitFor([this] { return screen->conversation.status().statusCase() == ConversationStatus::Case::responding; }))
            QTest::qFail("the reply did not start", __FILE__, __LINE__);
        return channel;
    }

    // Creates a real file in the fixture's directory. The QFile closes and flushes as it leaves
    // scope, so the contents are on disk by the time the caller uses the path.
    QString writeFile(const QString &name)
    {
        const QString path = screen->fixture.dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("contents");
        return path;
    }

private Q_SLOTS:
    // Runs before every test function and again for each data row. Typed keys depend on an exposed
    // window and a focused field, so init waits for both; if either check fails, Qt Test skips the
    // test body.
    void init()
    {
        screen = std::make_unique<ConversationScreen>();
        Transcript::Options options;
        options.placeholder = QStringLiteral("Message Wenlo");
        transcript = std::make_unique<Transcript>(screen->context(), options);
        transcript->resize(800, 600);
        transcript->show();
        QVERIFY(QTest::qWaitForWindowExposed(transcript.get()));
        field().setFocus();
        QTRY_VERIFY(field().hasFocus());
    }

    void cleanup()
    {
        // The transcript works on the screen's context, so it goes first, and the events its
        // removal leaves behind are handled while the screen still exists.
        transcript.reset();
        settle();
        screen.reset();
        // Cancelled background loops end on the next turns.
        settle();
        // The clipboard belongs to the whole application and would otherwise carry an image or
        // file into the next test.
        QGuiApplication::clipboard()->clear();
    }

    // Outer spaces are trimmed while the inner line break stays: "  first line\nsecond line  "
    // goes out as "first line\nsecond line".
    void returnSendsAndShiftReturnBreaksTheLine()
    {
        QTest::keyClicks(&field(), QStringLiteral("  first line"));
        QTest::keyClick(&field(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&field(), QStringLiteral("second line  "));
        QCOMPARE(screen->conversation.items().size(), 0);
        QTest::keyClick(&field(), Qt::Key_Return);
        // The qualified name is needed because the transcript member hides the helper function of
        // the same name.
        QCOMPARE(wenlo::test::transcript(screen->conversation.items()),
            QStringList {QStringLiteral("user: first line\nsecond line")});
        QCOMPARE(composer().text(), QString());
    }

    void nothingToSendLeavesTheText()
    {
        // Three spaces trim to nothing, so neither Return nor Ctrl-Return sends, and the field
        // keeps what was typed.
        QTest::keyClicks(&field(), QStringLiteral("   "));
        QVERIFY(!composer().sendButton()->isEnabled());
        QTest::keyClick(&field(), Qt::Key_Return);
        QTest::keyClick(&field(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(screen->conversation.items().isEmpty());
        QCOMPARE(composer().text(), QStringLiteral("   "));
    }

    void doubleClicksAndRepeatedReturnSendOnce()
    {
        QTest::keyClicks(&field(), QStringLiteral("only once"));
        QVERIFY(composer().sendButton()->isEnabled());
        // The first click sends and empties the field, so the second click and the Return after it
        // find nothing left to send.
        QTest::mouseDClick(composer().sendButton(), Qt::LeftButton);
        QTest::keyClick(&field(), Qt::Key_Return);
        QCOMPARE(wenlo::test::transcript(screen->conversation.items()), QStringList {QStringLiteral("user: only once")});
        QVERIFY(!composer().sendButton()->isEnabled());
    }

    void writingDuringAReply_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("interrupts");
        // The second column is the number of interrupts the channel should have counted once the
        // message is queued.
        QTest::newRow("Return queues and lets the reply go on") << Qt::KeyboardModifiers(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl-Return queues and stops the reply") << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    }

    void writingDuringAReply()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, interrupts);
        ScriptedChannel &channel = startReply();
        // Nothing written: the stop button stands in for send.
        QVERIFY(composer().stopButton()->isVisible());
        QVERIFY(!composer().sendButton()->isVisible());
        QTest::keyClicks(&field(), QStringLiteral("and another thing"));
        QVERIFY(composer().sendButton()->isVisible());
        QVERIFY(composer().sendButton()->isEnabled());
        // Both rows put the message in the queue and clear the field; they differ in whether the
        // running reply is interrupted.
        QTest::keyClick(&field(), Qt::Key_Return, modifiers);
        QCOMPARE(screen->conversation.waiting().size(), 1);
        QCOMPARE(screen->conversation.waiting().first().text, QStringLiteral("and another thing"));
        QCOMPARE(composer().text(), QString());
        QTRY_COMPARE(channel.interrupts, interrupts);
        auto *waiting = transcript->findChild<WaitingMessages *>();
        QVERIFY(waiting && waiting->isVisible());
        QCOMPARE(waiting->hint(), QStringLiteral("Sends when Wenlo is done. ⌃↩ sends it now."));
    }

    void ctrlReturnWithAnEmptyFieldSendsWhatWaits()
    {
        ScriptedChannel &channel = startReply();
        // Ctrl-Return doesn't stop a reply for nothing: with an empty field and an empty queue the
        // count stays 0. Once a message waits, the same key interrupts so that it can go out.
        QTest::keyClick(&field(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(channel.interrupts, 0);
        screen->conversation.submit(QStringLiteral("queued"));
        QTest::keyClick(&field(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(channel.interrupts, 1);
    }

    void escapeTakesTheWaitingMessagesBackAndStops()
    {
        ScriptedChannel &channel = startReply();
        screen->conversation.submit(QStringLiteral("first"));
        screen->conversation.submit(QStringLiteral("second"));
        QTest::keyClicks(&field(), QStringLiteral("third"));
        QTest::keyClick(&field(), Qt::Key_Escape);
        // The queue comes back in the order it was submitted, followed by the unsent draft, with a
        // blank line between the parts.
        QCOMPARE(composer().text(), QStringLiteral("first\n\nsecond\n\nthird"));
        QVERIFY(screen->conversation.waiting().isEmpty());
        QTRY_COMPARE(channel.interrupts, 1);
    }

    void escapeWhileIdleDoesNothing()
    {
        QTest::keyClicks(&field(), QStringLiteral("draft"));
        // The event is built by hand so that its accepted flag can be read afterwards, which
        // keyClick doesn't allow. Key events start out accepted, so a cleared flag means the field
        // and its parents passed Escape on.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&field(), &escape);
        QVERIFY(!escape.isAccepted());
        QCOMPARE(composer().text(), QStringLiteral("draft"));
    }

    void pastingFromTheClipboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("attached");
        QTest::addColumn<QString>("fieldText");
        // When the clipboard holds both kinds, text wins and the image isn't attached.
        QTest::newRow("text with an image pastes the text") << QStringLiteral("text+image") << QStringList() << QStringLiteral("hello");
        QTest::newRow("a copied file is attached itself") << QStringLiteral("file") << QStringList {QStringLiteral("report.pdf")} << QString();
        QTest::newRow("an image becomes a PNG file") << QStringLiteral("image") << QStringList {QStringLiteral("Pasted Image.png")} << QString();
        QTest::newRow("a web link is not a file") << QStringLiteral("web") << QStringList() << QStringLiteral("https://example.com");
    }

    void pastingFromTheClipboard()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, attached);
        QFETCH(QString, fieldText);
        // The clipboard takes ownership of this object in setMimeData, so it is allocated on the
        // heap and not deleted here.
        auto *data = new QMimeData;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (kind == u"text+image") {
            data->setText(QStringLiteral("hello"));
            data->setImageData(image);
        } else if (kind == u"file") {
            data->setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("report.pdf")))});
        } else if (kind == u"image") {
            data->setImageData(image);
        } else {
            data->setUrls({QUrl(QStringLiteral("https://example.com"))});
            // The link is offered both as a URL and as text. The URL isn't a local file, so the
            // paste falls to the text.
            data->setText(QStringLiteral("https://example.com"));
        }
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(attachmentNames(screen->conversation), attached);
        QCOMPARE(composer().text(), fieldText);
    }

    void pastingTwoImagesKeepsBoth()
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(image);
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
        // The second paste gets a number instead of replacing the first. The outer parentheses
        // keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(attachmentNames(screen->conversation),
            (QStringList {QStringLiteral("Pasted Image.png"), QStringLiteral("Pasted Image 2.png")}));
        // The chips above the field follow, and a chip's button removes its file.
        QTRY_COMPARE(composer().attachmentRow()->chips().size(), 2);
        QCOMPARE(composer().attachmentRow()->chips().first()->symbol(), QStringLiteral("photo"));
        // Removing the first chip leaves the other file's name as it was: "Pasted Image 2.png"
        // isn't renumbered.
        QTest::mouseClick(composer().attachmentRow()->chips().first()->removeButton(), Qt::LeftButton);
        QTRY_COMPARE(attachmentNames(screen->conversation), QStringList {QStringLiteral("Pasted Image 2.png")});
    }

    void onlyCtrlVIsWatched_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift-Ctrl-V") << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("Alt-Ctrl-V") << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier);
    }

    void onlyCtrlVIsWatched()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(image);
        // The clipboard holds an image that plain Ctrl-V would attach, so an empty list shows that
        // an extra modifier keeps the shortcut from matching.
        QTest::keyClick(&field(), Qt::Key_V, modifiers);
        QVERIFY(screen->conversation.attachments().isEmpty());
    }

    void withoutFocusNothingIsWatched()
    {
        // The paste monitor follows the field's focus in both directions: it is gone once focus is
        // lost and installed again when it returns.
        field().clearFocus();
        QTRY_VERIFY(!field().hasFocus());
        QVERIFY(!composer().pasteMonitor().isInstalled());
        field().setFocus();
        QTRY_VERIFY(composer().pasteMonitor().isInstalled());
    }

    void dropsAttachFilesAndAcceptEverything_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QStringList>("attached");
        QTest::newRow("a file and a web link") << true << QStringList {QStringLiteral("notes.txt")};
        // A drop without a local file is still accepted, but attaches nothing.
        QTest::newRow("only a web link") << false << QStringList();
    }

    void dropsAttachFilesAndAcceptEverything()
    {
        QFETCH(bool, withFile);
        QFETCH(QStringList, attached);
        QMimeData data;
        QList<QUrl> urls {QUrl(QStringLiteral("https://example.com/page"))};
        if (withFile)
            urls.prepend(QUrl::fromLocalFile(writeFile(QStringLiteral("notes.txt"))));
        data.setUrls(urls);
        const QPoint at(100, 100);
        // The events go to the transcript itself, not the field, so this covers drops anywhere on
        // that widget's own area. Enter is sent before drop, as in a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(transcript.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(transcript.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(attachmentNames(screen->conversation), attached);
    }

    void theFileChooserAttachesWhatIsChosen()
    {
        const QString path = writeFile(QStringLiteral("plan.docx"));
        QTest::mouseClick(composer().attachButton(), Qt::LeftButton);
        QFileDialog *chooser = composer().fileChooser();
        QVERIFY(chooser);
        QTRY_VERIFY(chooser->isVisible());
        chooser->setDirectory(QFileInfo(path).absolutePath());
        chooser->selectFile(path);
        // QFileDialog makes accept protected, so it is invoked by name through the meta-object,
        // which runs the same code as the dialog's own button.
        QMetaObject::invokeMethod(chooser, "accept");
        QCOMPARE(attachmentNames(screen->conversation), QStringList {QStringLiteral("plan.docx")});
        // Only attachments: the send button is enabled and sends them.
        QVERIFY(composer().sendButton()->isEnabled());
        QTest::mouseClick(composer().sendButton(), Qt::LeftButton);
        // The message text is empty, which is why two spaces stand between "user:" and the
        // attachment.
        QCOMPARE(wenlo::test::transcript(screen->conversation.items()), QStringList {QStringLiteral("user:  [plan.docx]")});
    }

    void aSeparateSendActionGetsTheTrimmedText()
    {
        // Declared before the transcript whose send action refers to it, so it outlives that
        // transcript.
        QStringList received;
        Transcript::Options options;
        options.send = [&received](const QString &text) { received.append(text); };
        Transcript other(screen->context(), options);
        other.show();
        other.composer()->setText(QStringLiteral("  about this draft \n"));
        QTest::keyClick(other.composer()->field(), Qt::Key_Return);
        QCOMPARE(received, QStringList {QStringLiteral("about this draft")});
        // With a send action set, the text goes to that action and the conversation gets no item.
        QVERIFY(screen->conversation.items().isEmpty());
    }
};

WENLO_WIDGET_TEST_MAIN(TestConversationComposer)
#include "tst_conversation_composer.moc"
