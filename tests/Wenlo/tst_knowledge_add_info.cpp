/*
 * Checks a form that feeds new material into the knowledge, from its option buttons through
 * reading a website or local files to the conversation that receives the result. A test builds a
 * fixture that holds the app, then a form on that fixture's environment, acts on the form, and
 * compares the texts and attachments the conversation shows. A small HTTP server in the same
 * process plays the website, so server, form and app share one event loop and results are waited
 * for with the QTRY macros. To freeze a moment, a test holds the server's answers before the read
 * begins or leaves a reply running, and later releases or finishes it.
 */
#include "RecordedAppFixture.h"

#include "TaskTesting.h"

#include "Common/Appearance.h"
#include "Knowledge/AddInformationForm.h"
#include "Knowledge/HealthSection.h"
#include "Setup/KnowledgeReading.h"
#include "WenloKit/Drafts/KnowledgePrompts.h"
#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// A company website on 127.0.0.1 whose answers the test can hold back, as a
// slow site does.
class Site : public QObject
{
public:
    Site()
    {
        // No port is given, so the system picks a free one and test runs side by side don't
        // collide. This is why url asks the server for its port instead of using a constant.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Several connections may be waiting by the time this runs, so the loop takes sockets
            // until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { request(socket); });
        });
    }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // The path is the key that request looks for, leading slash included. The text is stored as
    // UTF-8, which is the charset that answer declares.
    void page(const QString &path, const QString &html) { m_pages.insert(path, html.toUtf8()); }
    void hold() { m_holding = true; }
    void release()
    {
        // Holding ends before the loop, so a request that comes in from here on is answered at
        // once. Swapping the list for an empty one first means the loop walks its own copy and no
        // socket is answered twice by a later release.
        m_holding = false;
        for (const auto &[socket, path] : std::exchange(m_held, {}))
            answer(socket, path);
    }
    // Counts held requests as well as answered ones, so an unchanged number proves that nothing
    // was fetched in between.
    int requests = 0;
    qsizetype held() const { return m_held.size(); }

private:
    void request(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        // The blank line ends the head of an HTTP request. Before it has come there is nothing to
        // answer or count.
        if (!head.contains("\r\n\r\n"))
            return;
        ++requests;
        // The request line has the form "GET /about HTTP/1.1", so the second piece between spaces
        // is the path.
        const QString path = QString::fromUtf8(head.split(' ').value(1));
        if (m_holding)
            m_held.append({socket, path});
        else
            answer(socket, path);
    }
    void answer(QTcpSocket *socket, const QString &path)
    {
        // A path without a page gives an empty body and the 404 status, which is how the "missing
        // page" row gets its failure.
        const QByteArray body = m_pages.value(path);
        const QByteArray status = m_pages.contains(path) ? "200 OK" : "404 Not Found";
        // The length counts the bytes of the encoded body, not its characters, so text outside
        // ASCII is still declared correctly.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt writes out what is still buffered before it closes the connection, so the body
        // arrives whole.
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QString, QByteArray> m_pages;
    bool m_holding = false;
    QList<std::pair<QTcpSocket *, QString>> m_held;
};

// An entry count of 0 stands for a type about which nothing is written yet. The remaining fields
// keep their defaults.
TypeCoverage coverage(const QString &key, qint64 entries)
{
    TypeCoverage c;
    c.typeKey = key;
    c.entries = entries;
    return c;
}

// Looks at the first user message and no further. After an earlier talk, finding the new
// attachments here therefore also shows that the conversation was started afresh. Without a user
// message the list is empty.
QStringList attachmentsShown(const ConversationModel &conversation)
{
    for (const ConversationItem &item : conversation.items())
        if (const auto *user = item.kind.asUser())
            return user->attachments;
    return {};
}

// Names come back in the order of the list below, whatever the layout of the form, so expected
// lists must follow that order too. An option the form doesn't offer is null and is skipped.
QStringList optionNames(const AddInformationForm &form)
{
    QStringList names;
    for (const char *name :
        {"addWebsite", "addDocuments", "getInterviewed", "checkMissing", "makePrecise", "startFromScratch"})
        if (form.option(QString::fromLatin1(name)))
            names.append(QString::fromLatin1(name));
    return names;
}

// Signed in, Claude Code allowed, and a site with a home page, an about page
// and a page without text.
struct Form : RecordedAppFixture {
    Form()
    {
        // The second workspace is added before launch, so that it is there when the app starts.
        other = addOtherWorkspace();
        awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
        settleEvents();
        allowClaude();
        // The link makes the about page reachable from the home page: reading "/" yields two
        // pages, reading "/about" one.
        site.page(QStringLiteral("/"),
            QStringLiteral("<html><head><title>Acme</title></head><body><p>We make anvils for coyotes.</p>"
                           "<a href=\"/about\">About</a></body></html>"));
        site.page(QStringLiteral("/about"),
            QStringLiteral("<html><head><title>About Acme</title></head><body><p>Founded in 1949 in the desert."
                           "</p></body></html>"));
        // The page is served with 200 OK but holds nothing except a script, so reading it succeeds
        // as a request and still finds no text.
        site.page(QStringLiteral("/empty"), QStringLiteral("<html><body><script>render();</script></body></html>"));
    }
    // A reply that runs until finishReply.
    void startReply(const QString &text = QStringLiteral("A question"))
    {
        // The count is taken before sending, so the wait below is for the channel of this reply
        // even when earlier replies left theirs in the list. finishReply ends the last channel and
        // would hit the wrong one, or none, if this returned sooner.
        const qsizetype channels = conversationEngine.channels.size();
        conversation->send(text);
        QTRY_VERIFY(!conversation->canSend());
        QTRY_COMPARE(conversationEngine.channels.size(), channels + 1);
    }
    void finishReply()
    {
        // Needs a startReply before it, since last() must not be called on an empty list. The wait
        // matters because the form refuses its options until the conversation can send again.
        conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(conversation->canSend());
    }
    // Returns the full path in the fixture's folder. The file is closed, and so written out, when
    // the QFile goes out of scope on return.
    QString localFile(const QString &name)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("Our prices and terms.");
        return file.fileName();
    }
    Site site;
    // A workspace to switch to.
    std::shared_ptr<SampleCanonService> other;
};

// Goes the way of a user, with the Return key in the address field, rather than calling
// readAddress. The reading is under way or has already failed when this returns, so the caller
// waits for isReading to turn false.
void typeAndRead(AddInformationForm &form, const QString &address)
{
    form.askAddress();
    QVERIFY(form.isAskingAddress());
    form.addressField()->setText(address);
    QTest::keyClick(form.addressField(), Qt::Key_Return);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Every test builds its own fixture and form, so the appearance is the
// state that has to be put back between them.
class KnowledgeAddInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Runs after each test and each data row, also when a check failed, so the dark appearance
        // set for the screenshots doesn't leak into what runs next.
        applyAppearance(Appearance::light);
        settleEvents();
    }

    void addressBecomesAURL_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url");
        QTest::newRow("without a scheme") << " acme.example/about \n" << "https://acme.example/about";
        QTest::newRow("with a scheme") << "http://acme.example" << "http://acme.example";
        // Turning text into a URL doesn't judge the scheme. The refusal comes when the address is
        // read, as failedReadingsShowWhy checks.
        QTest::newRow("another scheme passes") << "ftp://acme.example" << "ftp://acme.example";
        QTest::newRow("blanks") << "  \t " << "";
        QTest::newRow("empty") << "" << "";
    }
    void addressBecomesAURL()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        form.askAddress();
        form.addressField()->setText(typed);
        // No URL at all is mapped to an empty QUrl, whose text is empty, so an empty expected
        // value stands for "not an address".
        QCOMPARE(form.addressURL().value_or(QUrl()).toString(), url);
        QCOMPARE(form.readButton()->isEnabled(), !url.isEmpty());
        if (url.isEmpty()) {
            // Return does nothing: the address row stays and nothing is read.
            QTest::keyClick(form.addressField(), Qt::Key_Return);
            QVERIFY(form.isAskingAddress());
            QVERIFY(!form.isReading());
        }
    }

    void optionsFollowRoleAndCoverage_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QList<TypeCoverage>>("covered");
        QTest::addColumn<QStringList>("options");
        // "Nothing written" means every listed type has 0 entries. A single type with 3 entries is
        // enough to count as written, even with another at 0.
        const QList<TypeCoverage> nothing {coverage(QStringLiteral("product"), 0), coverage(QStringLiteral("team"), 0)};
        const QList<TypeCoverage> some {coverage(QStringLiteral("product"), 0), coverage(QStringLiteral("team"), 3)};
        const QStringList base {QStringLiteral("addWebsite"), QStringLiteral("addDocuments"),
            QStringLiteral("getInterviewed")};
        QTest::newRow("editor, nothing written") << Role::editor << nothing
                                                 << base + QStringList {QStringLiteral("checkMissing"), QStringLiteral("startFromScratch")};
        QTest::newRow("editor, some written") << Role::editor << some
                                              << base + QStringList {QStringLiteral("checkMissing"), QStringLiteral("makePrecise")};
        // An empty list is not the same as zeros: until coverage is known, the form offers
        // makePrecise and doesn't suggest starting from scratch.
        QTest::newRow("editor, coverage not loaded") << Role::editor << QList<TypeCoverage> {}
                                                     << base + QStringList {QStringLiteral("checkMissing"), QStringLiteral("makePrecise")};
        // A viewer gets neither checkMissing nor makePrecise, so with some knowledge written just
        // the three base options are left.
        QTest::newRow("viewer, nothing written") << Role::viewer << nothing << base + QStringList {QStringLiteral("startFromScratch")};
        QTest::newRow("viewer, some written") << Role::viewer << some << base;
    }
    void optionsFollowRoleAndCoverage()
    {
        QFETCH(Role, role);
        QFETCH(QList<TypeCoverage>, covered);
        QFETCH(QStringList, options);
        AppFixture f;
        // The role is set before launch, so that the app starts with it.
        f.sample->sampleAccount.role = role;
        awaited(f.app->launch());
        settleEvents();
        AddInformationForm form(f.environment());
        // Set after the form was built, so the options have to follow coverage that changes during
        // the form's life.
        f.app->setCoverage(covered);
        QCOMPARE(optionNames(form), options);
    }

    void optionsWaitWhileAReplyRuns()
    {
        Form f;
        AddInformationForm form(f.environment());
        // As wide as on the knowledge page, where the titles show.
        form.resize(760, 60);
        form.show();
        ChatSuggestion *website = form.option(QStringLiteral("addWebsite"));
        QVERIFY(!website->isIconOnly());
        QVERIFY(website->isEnabled());
        QCOMPARE(website->toolTip(), QStringLiteral("Wenlo reads it and drafts what's new"));
        f.startReply();
        QVERIFY(!website->isEnabled());
        QCOMPARE(website->toolTip(), QStringLiteral("Wenlo is still replying."));
        // A talk asked for now starts nothing.
        form.startTalk(QStringLiteral("prompt"), QStringLiteral("Shown"));
        // That something doesn't happen can't be waited for with QTRY, so pending events are run
        // first to give a wrongly started talk the chance to show up.
        settleEvents();
        QCOMPARE(userTexts(*f.conversation), QStringList {QStringLiteral("A question")});
        f.finishReply();
        QVERIFY(website->isEnabled());
    }

    void everyWayPassesTheConsentGate()
    {
        // The plain fixture is used because Form has already allowed Claude Code, and then no
        // question would come up.
        AppFixture f;
        awaited(f.app->launch());
        settleEvents();
        AddInformationForm form(f.environment());
        form.show();
        QTest::mouseClick(form.option(QStringLiteral("addWebsite")), Qt::LeftButton);
        QVERIFY(!form.isAskingAddress());
        QTRY_VERIFY(f.claude->isAsking());
        f.allowClaude();
        f.claude->accept();
        settleEvents();
        // The click made before the consent is carried out after it: the address row opens without
        // a second click.
        QVERIFY(form.isAskingAddress());
        QVERIFY(form.addressField()->isVisible());
        QVERIFY(!form.option(QStringLiteral("addWebsite"))->isVisible());

        // Cancel keeps the typed address.
        form.addressField()->setText(QStringLiteral("acme.example"));
        QTest::keyClick(form.addressField(), Qt::Key_Escape);
        QVERIFY(!form.isAskingAddress());
        QCOMPARE(form.addressField()->text(), QStringLiteral("acme.example"));
    }

    void talkStartsAFreshConversation_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("earlierTalk");
        QTest::newRow("interview, empty conversation")
            << "getInterviewed" << Onboarding::companyInterviewTitle() << false;
        QTest::newRow("interview after a talk") << "getInterviewed" << Onboarding::companyInterviewTitle() << true;
        QTest::newRow("knowledge check") << "checkMissing" << BrainHealth::knowledgeCheckTitle() << true;
        // The makePrecise option is missing when all coverage is zero, so this row relies on the
        // app's coverage not being so.
        QTest::newRow("precision") << "makePrecise" << BrainHealth::precisionTitle() << false;
    }
    void talkStartsAFreshConversation()
    {
        QFETCH(QString, option);
        QFETCH(QString, shown);
        QFETCH(bool, earlierTalk);
        Form f;
        if (earlierTalk) {
            f.startReply(QStringLiteral("Earlier"));
            // The earlier reply has to end first, as the options are disabled while one runs.
            f.finishReply();
        }
        AddInformationForm form(f.environment());
        form.show();
        QTest::mouseClick(form.option(option), Qt::LeftButton);
        // The whole list is compared, so "Earlier" must be gone and the talk must show its title,
        // not its prompt.
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
    }

    void dropsTakeLocalFilesOnly()
    {
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        const QString file = f.localFile(QStringLiteral("prices.txt"));
        // With no local file among the URLs the drop is refused outright, and no reading starts.
        QVERIFY(!form.receiveDrop({QUrl(QStringLiteral("https://acme.example/prices.pdf"))}));
        QVERIFY(!form.isReading());

        f.startReply();
        QVERIFY(!form.receiveDrop({QUrl::fromLocalFile(file)}));
        f.finishReply();

        // A web link among the files is left out.
        QVERIFY(form.receiveDrop({QUrl(QStringLiteral("https://acme.example/x")), QUrl::fromLocalFile(file)}));
        QTRY_VERIFY(!form.isReading());
        QCOMPARE(form.error(), std::nullopt);
        // One file is spoken of as "this document", several as "these documents". "What's new" is
        // asked for because some knowledge exists, whereas with zero coverage
        // chosenFilesReadAtOnce expects a first version.
        QCOMPARE(userTexts(*f.conversation).last(), QStringLiteral("Read this document and draft what's new."));
        QCOMPARE(attachmentsShown(*f.conversation), QStringList {QStringLiteral("prices.txt")});
        QVERIFY(!form.receiveDrop({QUrl::fromLocalFile(file)})); // the reply to it runs
    }

    void chosenFilesReadAtOnce()
    {
        Form f;
        // A single type at 0 entries counts as nothing written, which changes the request to
        // "draft a first version of our knowledge".
        f.app->setCoverage({coverage(QStringLiteral("product"), 0)});
        AddInformationForm form(f.environment());
        form.show();
        QTest::mouseClick(form.option(QStringLiteral("addDocuments")), Qt::LeftButton);
        QFileDialog *dialog = form.fileDialog();
        QVERIFY(dialog);
        const QStringList files {f.localFile(QStringLiteral("a.txt")), f.localFile(QStringLiteral("b.txt"))};
        // Emitting the dialog's signal by hand stands in for a user picking two files, so the test
        // doesn't depend on how the dialog looks.
        Q_EMIT dialog->filesSelected(files);
        dialog->close();
        QTRY_VERIFY(!form.isReading());
        QVERIFY(!f.claude->isAsking());
        QCOMPARE(userTexts(*f.conversation),
            QStringList {QStringLiteral("Read these documents and draft a first version of our knowledge.")});
        QCOMPARE(attachmentsShown(*f.conversation), (QStringList {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        // Nothing chosen reads nothing.
        form.importFinished({});
        QVERIFY(!form.isReading());
    }

    void readsTheWebsite_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // The home address takes in the linked about page and is labelled with count and host,
        // without the port. A single page is labelled with its title instead.
        QTest::newRow("home address") << "/" << "2 pages from 127.0.0.1" << "Read our website and draft what's new.";
        QTest::newRow("one page by its title") << "/about" << "About Acme" << "Read this page and draft what's new.";
    }
    void readsTheWebsite()
    {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        typeAndRead(form, f.site.url(path).toString());
        QVERIFY(!form.isAskingAddress());
        // Checked without waiting, since the reading state must begin with the key press. The site
        // can't answer before the event loop runs again, so the checks up to the next wait see the
        // form in the middle of reading.
        QVERIFY(form.isReading());
        QVERIFY(form.readingIndicator()->isVisible());
        QVERIFY(!form.option(QStringLiteral("getInterviewed"))->isEnabled());
        QTRY_VERIFY(!form.isReading());
        QCOMPARE(form.error(), std::nullopt);
        QCOMPARE(userTexts(*f.conversation), QStringList {shown});
        QCOMPARE(attachmentsShown(*f.conversation), QStringList {label});
        // Success empties the field. After a failure the address stays, so that it can be
        // corrected or tried again.
        QVERIFY(form.addressField()->text().isEmpty());
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
    }

    void failedReadingsShowWhy_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << "/empty"
                                 << "Wenlo couldn't find any text on 127.0.0.1. Some websites are built in a way Wenlo "
                                    "can't read yet: add documents instead, or get interviewed.";
        // The messages are compared by their beginning, so a row may stop where the details start.
        QTest::newRow("another scheme") << "ftp://acme.example" << "Couldn't read that address: Enter a web address like";
        QTest::newRow("missing page") << "/gone" << "Couldn't read that address: ";
    }
    void failedReadingsShowWhy()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        // Rows with a leading slash are paths on the test site, whose port isn't known until the
        // fixture exists. Others are typed as they stand.
        typeAndRead(form, address.startsWith(u'/') ? f.site.url(address).toString() : address);
        QTRY_VERIFY(!form.isReading());
        QVERIFY(form.error().has_value());
        QVERIFY2(form.error()->startsWith(message), qPrintable(*form.error()));
        QVERIFY(form.errorLabel()->isVisible());
        QCOMPARE(form.errorLabel()->text(), *form.error());
        // A failed reading leaves no trace in the conversation and doesn't move the user away from
        // the form.
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.app->selection() != SidebarItem::conversation());
        QVERIFY(!form.addressField()->text().isEmpty());
    }

    // A slow site must not cut off a reply that started while it was read.
    void replyStartedDuringASlowReadIsKept()
    {
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        f.site.hold();
        typeAndRead(form, f.site.url(QStringLiteral("/")).toString());
        // The request must have reached the site before the reply starts. Otherwise the reply
        // could come first and the test would no longer cover a reply begun in the middle of a
        // reading.
        QTRY_VERIFY(f.site.held() > 0);
        f.startReply(QStringLiteral("What do we sell?"));
        f.site.release();
        QTRY_VERIFY(!form.isReading());
        QCOMPARE(form.error(), std::optional<QString>(QStringLiteral("Wenlo is still replying.")));
        QCOMPARE(userTexts(*f.conversation), QStringList {QStringLiteral("What do we sell?")});
        QVERIFY(!f.conversation->canSend()); // the reply goes on
        // The one channel is that of the running reply, so the finished reading has opened none of
        // its own.
        QCOMPARE(f.conversationEngine.channels.size(), 1);

        // Once it is done, the pages read are sent without a second reading.
        f.finishReply();
        // The failed attempt kept both the address and the pages. Reading again must therefore
        // send them with this number unchanged, in a conversation from which the earlier question
        // is gone.
        const int requests = f.site.requests;
        form.readAddress();
        QTRY_VERIFY(!form.isReading());
        QCOMPARE(form.error(), std::nullopt);
        QCOMPARE(f.site.requests, requests);
        QCOMPARE(userTexts(*f.conversation), QStringList {QStringLiteral("Read our website and draft what's new.")});
        QCOMPARE(attachmentsShown(*f.conversation), QStringList {QStringLiteral("2 pages from 127.0.0.1")});
    }

    // A read that ends after a switch of workspace sends the old site's
    // pages nowhere: the next workspace gets no conversation from it.
    void aReadEndingAfterASwitchSendsNothing()
    {
        Form f;
        AddInformationForm form(f.environment());
        form.show();
        f.site.hold();
        typeAndRead(form, f.site.url(QStringLiteral("/")).toString());
        QTRY_VERIFY(f.site.held() > 0);
        // The switch happens while the answer is held back, so the reading is certain to end in
        // another workspace than it began in.
        f.switchTo(f.other);
        f.site.release();
        QTRY_VERIFY(!form.isReading());
        // Lets a conversation that was wrongly started after the reading show up before its
        // absence is checked.
        settleEvents();
        QVERIFY(f.conversation->items().isEmpty());
        QVERIFY(f.conversationEngine.channels.isEmpty());
    }

    void sendingRefusedWhileAReplyRuns()
    {
        Form f;
        f.startReply();
        const QList<WebsiteReader::Page> pages {{f.site.url(QStringLiteral("/")), QStringLiteral("Acme"),
            QStringLiteral("We make anvils.")}};
        try {
            // Called without the form, to show that the sending step itself refuses and doesn't
            // lean on disabled buttons.
            KnowledgeReading::send(f.site.url(QStringLiteral("/")), pages, {}, false, *f.app, *f.conversation);
            QFAIL("sent while a reply ran");
        } catch (const KnowledgeReading::StillReplying &replying) {
            QCOMPARE(replying.message(), QStringLiteral("Wenlo is still replying."));
            // The exception carries the pages it was given, so a caller can keep them and send
            // them later without reading the site again.
            QCOMPARE(replying.pages().size(), 1);
        }
        QCOMPARE(userTexts(*f.conversation), QStringList {QStringLiteral("A question")});
    }

    void screenshots()
    {
        Form f;
        // Two widths in two appearances give four rounds of three pictures, with names such as
        // knowledge_addinfo_760_dark_address.
        for (const int width : {760, 520}) {
            for (const bool dark : {false, true}) {
                applyAppearance(dark ? Appearance::dark : Appearance::light);
                const QString name = QStringLiteral("knowledge_addinfo_%1_%2").arg(width).arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                AddInformationForm form(f.environment());
                screenshot(form, name + QStringLiteral("_options"), QSize(width, 60));
                form.askAddress();
                form.addressField()->setText(QStringLiteral("acme.example"));
                screenshot(form, name + QStringLiteral("_address"), QSize(width, 60));
                // The ftp address fails for its scheme, so the error can be pictured without a
                // page on the site. The picture is 20 pixels taller than the others, as the error
                // label now shows as well.
                typeAndRead(form, QStringLiteral("ftp://acme.example"));
                QTRY_VERIFY(!form.isReading());
                screenshot(form, name + QStringLiteral("_error"), QSize(width, 80));
            }
        }
        f.app->setCoverage({coverage(QStringLiteral("product"), 0)});
        AddInformationForm narrow(f.environment());
        // At 360 pixels the titles no longer fit and the options shrink to icons, so the tooltip
        // has to carry the name too.
        screenshot(narrow, QStringLiteral("knowledge_addinfo_360_icons"), QSize(360, 40));
        // An icon alone is named first in its tooltip, then helped.
        QVERIFY(narrow.option(QStringLiteral("addWebsite"))->isIconOnly());
        QCOMPARE(narrow.option(QStringLiteral("addWebsite"))->toolTip(),
            QStringLiteral("Add a website\nWenlo reads it and drafts what's new"));
        f.startReply();
        QCOMPARE(narrow.option(QStringLiteral("addWebsite"))->toolTip(),
            QStringLiteral("Add a website\nWenlo is still replying."));
        f.finishReply();
    }
};

// Supplies main. Because the Q_OBJECT class is declared in a source file, its moc output has to be
// included after the class, or its meta-object would be undefined when linking.
WENLO_WIDGET_TEST_MAIN(KnowledgeAddInfoTest)
#include "tst_knowledge_add_info.moc"
