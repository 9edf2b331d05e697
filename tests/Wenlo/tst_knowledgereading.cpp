/*
 * Reads pages from a small web server inside the test and checks what becomes of them in the app.
 * Site serves fixed HTML by path, and Reading adds a signed-in app and passes both to
 * KnowledgeReading::read(). A successful read has to open a new conversation with a visible
 * request, a label for the pages and a prompt for the assistant. A page without text has to end in
 * a Failure and leave the conversation and the selection alone.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Setup/KnowledgeReading.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QHttpServer>
#include <QHttpServerResponder>
#include <QTest>

using namespace wenlo;

namespace {

// A company website on 127.0.0.1.
class Site
{
public:
    // No port is asked for, so the system picks a free one and parallel runs do not collide. url()
    // depends on the number stored here.
    Site() { m_port = m_server.listen(QHostAddress::LocalHost); }
    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }
    void html(const QString &path, const QString &text)
    {
        const QByteArray body = text.toUtf8();
        // The handler runs long after html() has returned, so it captures the bytes by value.
        m_server.route(path, [body](const QHttpServerRequest &, QHttpServerResponder &&responder) {
            responder.write(body, "text/html; charset=utf-8");
        });
    }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

// The app must be signed in before a read. If that check fails, the constructor returns early and
// no page is registered.
struct Reading : test::AppFixture {
    Reading()
    {
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        // The home page links to the second page, which is why reading "/" reports 2 pages.
        // "/about" links nowhere and gives one.
        site.html(QStringLiteral("/"),
            QStringLiteral("<html><head><title>Acme</title></head><body><p>We make anvils for coyotes.</p>"
                           "<a href=\"/about\">About</a></body></html>"));
        site.html(QStringLiteral("/about"),
            QStringLiteral("<html><head><title>About Acme</title></head><body><p>Founded in 1949 in the desert."
                           "</p></body></html>"));
        site.html(QStringLiteral("/empty"), QStringLiteral("<html><body><script>render();</script></body></html>"));
    }
    // Turns the result or the exception of the read into a value, so a test can examine a failure
    // without a try block.
    test::Outcome<void> read(const QUrl &address, bool firstVersion)
    {
        return test::outcomeOf(KnowledgeReading::read(address, {}, firstVersion, *app, *conversation, network));
    }
    Site site;
};

// Looks at the first user message only; without one the list is empty.
QStringList attachmentsShown(const ConversationModel &conversation)
{
    for (const ConversationItem &item : conversation.items())
        if (const auto *user = item.kind.asUser())
            return user->attachments;
    return {};
}

} // namespace

class TestKnowledgeReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void readsTheSiteIntoADraftingConversation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("firstVersion");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        QTest::newRow("home address, first version")
            << "/" << true << "Read our website and draft a first version of our knowledge." << "2 pages from 127.0.0.1";
        QTest::newRow("home address, later") << "/" << false << "Read our website and draft what's new."
                                             << "2 pages from 127.0.0.1";
        // A path below the root is read as a single page, and its label is the page title instead
        // of a count.
        QTest::newRow("one page") << "/about" << true << "Read this page and draft a first version of our knowledge."
                                  << "About Acme";
    }

    void readsTheSiteIntoADraftingConversation()
    {
        QFETCH(QString, path);
        QFETCH(bool, firstVersion);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        Reading f;
        // Something said before: the reading gets a conversation of its own.
        f.conversation->send(QStringLiteral("Hello"));
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty());
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());

        const auto outcome = f.read(f.site.url(path), firstVersion);
        QVERIFY2(!outcome.exception, qPrintable(outcome.describe()));
        // "Hello" is no longer in the list, which shows that the reading did not continue the
        // earlier conversation.
        QCOMPARE(test::userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(attachmentsShown(*f.conversation), QStringList {label});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        // The assistant gets the drafting prompt, with the page files beside it.
        QTRY_COMPARE(f.conversationEngine.channels.size(), 2);
        QTRY_VERIFY(!f.conversationEngine.channels.last()->sent.isEmpty());
        const QString sent = f.conversationEngine.channels.last()->sent.join(u'\n');
        QVERIFY(sent.contains(QStringLiteral("website-")));
    }

    void siteWithoutTextFails()
    {
        Reading f;
        const auto outcome = f.read(f.site.url(QStringLiteral("/empty")), true);
        // Must come before the rethrow below, as rethrowing an empty exception pointer is
        // undefined. Any exception of another type leaves the message empty and fails the
        // comparison.
        QVERIFY(outcome.exception);
        QString message;
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const KnowledgeReading::Failure &failure) {
            message = failure.message();
        } catch (...) {
        }
        QCOMPARE(message,
            QStringLiteral("Wenlo couldn't find any text on 127.0.0.1. Some websites are built in a way Wenlo can't "
                           "read yet: add documents instead, or get interviewed."));
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.app->selection() != SidebarItem::conversation());
    }
};

WENLO_WIDGET_TEST_MAIN(TestKnowledgeReading)
#include "tst_knowledgereading.moc"
