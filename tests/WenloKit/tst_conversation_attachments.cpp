/*
 * Checks how a ConversationModel takes in attachments: it picks a name that clashes with nothing,
 * copies files, folders or pasted bytes into the conversation's own folder, and lists them in a
 * note joined to the message text. The naming and note functions are static and run from data
 * tables; the other tests build a fresh fixture and model, attach something, then compare the
 * model's list with what lies on disk, since the two have to agree. The last test covers deleting
 * the folder that holds the conversations, which needs the instance lock.
 */
#include "ConversationTesting.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Keeps the model's order, so comparing with this list also checks the order in which the files
// were attached.
QStringList names(const ConversationModel &model)
{
    QStringList result;
    for (const auto &attachment : model.attachments())
        result.append(attachment.name);
    return result;
}

QString makeFile(const QString &folder, const QString &name)
{
    // The folder must exist already, because opening a file creates no folders. The file holds its
    // own name as content, and the bytes are flushed when the QFile closes on leaving the
    // function, so callers can copy the file at once.
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(name.toUtf8());
    return path;
}

} // namespace

class TestConversationAttachments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uniqueNames_data();
    void uniqueNames();
    void notes_data();
    void notes();
    void projectConfigurationNames_data();
    void projectConfigurationNames();
    void attachCopiesIntoThePrivateFolder();
    void failedAttachStopsThere();
    void folderAttachments();
    void pastedData();
    void removeAttachment();
    void conversationsFolderNeedsTheLock();
};

void TestConversationAttachments::uniqueNames_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("free");
    QTest::newRow("free") << QStringList {} << u"report.pdf"_s << u"report.pdf"_s;
    // Numbering starts at 2, as the file already there counts as the first, and the number goes
    // before the extension.
    QTest::newRow("second") << QStringList {u"report.pdf"_s} << u"report.pdf"_s << u"report 2.pdf"_s;
    QTest::newRow("third") << QStringList {u"report.pdf"_s, u"report 2.pdf"_s} << u"report.pdf"_s
                           << u"report 3.pdf"_s;
    QTest::newRow("no extension") << QStringList {u"notes"_s} << u"notes"_s << u"notes 2"_s;
    // Only the part after the last dot counts as the extension, so the number lands between
    // "archive.tar" and ".gz".
    QTest::newRow("last extension only") << QStringList {u"archive.tar.gz"_s} << u"archive.tar.gz"_s
                                         << u"archive.tar 2.gz"_s;
    // A leading dot belongs to the name. Read as an extension, ".env" would turn into " 2.env" and
    // no longer be a hidden file.
    QTest::newRow("hidden name") << QStringList {u".env"_s} << u".env"_s << u".env 2"_s;
}

void TestConversationAttachments::uniqueNames()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, free);
    QTemporaryDir dir;
    // Clashes are looked up in the folder itself, so the taken names have to exist as files before
    // the call.
    for (const QString &file : taken)
        makeFile(dir.path(), file);
    QCOMPARE(ConversationModel::uniqueFileName(name, dir.path()), free);
}

void TestConversationAttachments::notes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("note");
    const QString head = u"I attached these files (in your current folder; read them with the Read tool):\n"_s;
    QTest::newRow("no files") << u"Hi"_s << QStringList {} << u"Hi"_s;
    // Without any text the note starts right at the heading. With text, one blank line parts the
    // two, and the last file name has no line break after it.
    QTest::newRow("files alone") << QString() << QStringList {u"a.pdf"_s, u"b.png"_s}
                                 << head + u"- a.pdf\n- b.png"_s;
    QTest::newRow("text and a file") << u"Look"_s << QStringList {u"a.pdf"_s} << u"Look\n\n"_s + head + u"- a.pdf"_s;
}

void TestConversationAttachments::notes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, files);
    QFETCH(QString, note);
    QCOMPARE(ConversationModel::attachmentNote(text, files), note);
}

void TestConversationAttachments::projectConfigurationNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // The assistant works in the folder that holds the attachments, where a file called CLAUDE.md
    // would be read as project instructions instead of as a document. The added word goes before
    // the last extension, as the numbers do.
    QTest::newRow("instructions") << u"CLAUDE.md"_s << u"CLAUDE (attached).md"_s;
    // The match ignores case, but the stored name keeps the letters as they were given.
    QTest::newRow("other case") << u"claude.MD"_s << u"claude (attached).MD"_s;
    QTest::newRow("local instructions") << u"CLAUDE.local.md"_s << u"CLAUDE.local (attached).md"_s;
    QTest::newRow("settings folder") << u".claude"_s << u".claude (attached)"_s;
    QTest::newRow("MCP servers") << u".mcp.json"_s << u".mcp (attached).json"_s;
    // The whole name has to match: this one merely begins with a reserved name and stays
    // unchanged.
    QTest::newRow("ordinary") << u"CLAUDE.md.txt"_s << u"CLAUDE.md.txt"_s;
}

void TestConversationAttachments::projectConfigurationNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(ConversationModel::attachmentFileName(name), stored);

    // Attached, the file lies under the safe name, which the message names.
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    QTemporaryDir source;
    model.attach({makeFile(source.path(), name)});
    QCOMPARE(names(model), QStringList {stored});
    QVERIFY(QFile::exists(QDir(*model.directory()).filePath(stored)));
    // For an ordinary name both sides are true. For a renamed file both are false, which rules out
    // a second copy under the original name.
    QCOMPARE(QFile::exists(QDir(*model.directory()).filePath(name)), name == stored);
}

void TestConversationAttachments::attachCopiesIntoThePrivateFolder()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    // Attaching an empty list still leaves the model with a folder, so its place and permissions
    // can be checked before it holds a file.
    model.attach({});
    QVERIFY(model.directory());
    const QString folder = *model.directory();
    QCOMPARE(QFileInfo(folder).absolutePath(), ConversationModel::conversationsFolder());
    const QFile::Permissions permissions = QFileInfo(folder).permissions();
    QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                | QFile::WriteOther | QFile::ExeOther)));
    // QUuid comes out null when the text is no UUID, so this shows that the folder is named by
    // one; the comparison after it asks for capital letters.
    QVERIFY(QUuid(QFileInfo(folder).fileName()).isNull() == false);
    QCOMPARE(QFileInfo(folder).fileName(), QFileInfo(folder).fileName().toUpper());
    QVERIFY(ConversationModel::conversationsFolder().endsWith(u"/Wenlo/Conversations"_s));

    QTemporaryDir source;
    const QString report = makeFile(source.path(), u"report.pdf"_s);
    model.attach({report});
    // The same source attached again is a second attachment with its own copy, not a duplicate to
    // be dropped.
    model.attach({report});
    QCOMPARE(names(model), (QStringList {u"report.pdf"_s, u"report 2.pdf"_s}));
    QVERIFY(QFile::exists(QDir(folder).filePath(u"report 2.pdf"_s)));
    // Attaching adds nothing to the transcript when it succeeds; only a failure leaves an item
    // there.
    QVERIFY(model.items().isEmpty());
}

void TestConversationAttachments::failedAttachStopsThere()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    QTemporaryDir source;
    // The files are taken in order: a.txt is copied before the missing one fails and is kept,
    // while c.txt is not tried any more.
    model.attach({makeFile(source.path(), u"a.txt"_s), source.filePath(u"missing.txt"_s),
        makeFile(source.path(), u"c.txt"_s)});
    QCOMPARE(names(model), QStringList {u"a.txt"_s});
    QCOMPARE(model.items().size(), 1);
    QVERIFY(transcript(model.items()).constFirst().startsWith(u"error: Couldn't attach the file: "_s));
    // A failed attachment is reported in the transcript but leaves the conversation ready for the
    // next message.
    QCOMPARE(model.status(), ConversationStatus::idle());
}

void TestConversationAttachments::folderAttachments()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    QTemporaryDir source;
    QDir(source.path()).mkpath(u"docs/inner"_s);
    makeFile(source.filePath(u"docs"_s), u"a.md"_s);
    makeFile(source.filePath(u"docs/inner"_s), u"b.md"_s);
    // A link back up would lead in a circle.
    QFile::link(source.path(), source.filePath(u"docs/inner/up"_s));
    model.attach({source.filePath(u"docs"_s)});
    QCOMPARE(names(model), QStringList {u"docs"_s});
    QVERIFY(QFile::exists(QDir(*model.directory()).filePath(u"docs/inner/b.md"_s)));
    // The link is left out altogether, neither followed nor copied. The source folder still exists
    // here, so a copied link would resolve and be found by this check.
    QVERIFY(!QFileInfo::exists(QDir(*model.directory()).filePath(u"docs/inner/up"_s)));
}

void TestConversationAttachments::pastedData()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    model.attachData("png", u"Pasted Image.png"_s);
    model.attachData("png2", u"Pasted Image.png"_s);
    QCOMPARE(names(model), (QStringList {u"Pasted Image.png"_s, u"Pasted Image 2.png"_s}));
    // Reading the second file back shows that its bytes went under the new name and did not end up
    // in the first file.
    QFile second(QDir(*model.directory()).filePath(u"Pasted Image 2.png"_s));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), QByteArray("png2"));
}

void TestConversationAttachments::removeAttachment()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    model.attachData("a", u"a.txt"_s);
    model.attachData("b", u"b.txt"_s);
    // An id that belongs to no attachment changes nothing.
    model.removeAttachment(uuid(1));
    QCOMPARE(names(model), (QStringList {u"a.txt"_s, u"b.txt"_s}));
    // Removing an attachment deletes the copy in the conversation's folder along with the list
    // entry.
    model.removeAttachment(model.attachments().constFirst().id);
    QCOMPARE(names(model), QStringList {u"b.txt"_s});
    QVERIFY(!QFile::exists(QDir(*model.directory()).filePath(u"a.txt"_s)));
}

void TestConversationAttachments::conversationsFolderNeedsTheLock()
{
    ConversationFixture fixture;
    ConversationModel model(fixture.app, fixture.engine, fixture.settings, ConversationFixture::fastTiming(), fixture.clock);
    model.attachData("a", u"a.txt"_s);
    const QString folder = ConversationModel::conversationsFolder();
    QVERIFY(QFileInfo::exists(folder));

    // Another running copy holds the lock: its folders stay.
    QLockFile other(ConversationModel::instanceLockPath());
    QVERIFY(other.tryLock(0));
    QLockFile mine(ConversationModel::instanceLockPath());
    // With a stale time of 0 a lock does not expire by age, so an app that runs for a long time
    // keeps its claim on the folders.
    mine.setStaleLockTime(0);
    QVERIFY(!mine.tryLock(0));
    // The lock is passed in without being held, and that alone has to stop the deletion.
    ConversationModel::removeConversationsFolder(mine);
    QVERIFY(QFileInfo::exists(folder));

    other.unlock();
    QVERIFY(mine.tryLock(0));
    ConversationModel::removeConversationsFolder(mine);
    QVERIFY(!QFileInfo::exists(folder));
    // Nothing there: nothing happens.
    ConversationModel::removeConversationsFolder(mine);
}

WENLO_TEST_MAIN(TestConversationAttachments)
#include "tst_conversation_attachments.moc"
